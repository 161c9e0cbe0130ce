// Mode-shape animation shared by every modal scene: image k shows the phase
// 2*pi*k/nbrImages of the current mode, scaled so that the largest component
// of the mode is drawn as 5 % of the bounding-box diagonal.
#pragma once

#include "scene/scene.h"

// Writes the shape of image k into s.nodes (every node, three axes).
void ModalShape(def_scene& s, const double* refPos, const double* realPos,
                const double* imagPos, double ampMax, int k);
// LoadImage(k) and Next() of a modal scene.
void ModalLoadImage(def_scene& s, const double* refPos, const double* realPos,
                    const double* imagPos, double ampMax, int k);
void ModalNext(def_scene& s, const double* refPos, const double* realPos,
               const double* imagPos, double ampMax);

// True when every image of the mode puts every node at finite coordinates
// (a mode that would not is faulty). The bound used holds for every phase.
bool ModeShapesFinite(const def_scene& s, const double* refPos, const double* realPos,
                      const double* imagPos, double ampMax);
