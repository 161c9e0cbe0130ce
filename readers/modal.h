// Mode-shape animation shared by every modal scene: image k shows the phase
// 2*pi*k/nbrImages of the current mode, scaled so that the largest component
// of the mode is drawn as 5 % of the bounding-box diagonal.
#pragma once

#include <string>
#include <vector>

#include "readers/file_reader.h"
#include "readers/mode_list.h"
#include "scene/scene.h"

// Writes the shape of image k into s.nodes (every node, three axes).
void ModalShape(def_scene& s, const double* refPos, const double* realPos,
                const double* imagPos, double ampMax, int k);
// The same at the phase theta (radians) whatever the image count, for
// scenes whose images are not one period (a sweep over lines); newData: the
// real and imaginary positions changed since the last shape written.
void ModalShapeAtPhase(def_scene& s, const double* refPos, const double* realPos,
                       const double* imagPos, double ampMax, double theta, bool newData);
// LoadImage(k) and Next() of a modal scene.
void ModalLoadImage(def_scene& s, const double* refPos, const double* realPos,
                    const double* imagPos, double ampMax, int k);
void ModalNext(def_scene& s, const double* refPos, const double* realPos,
               const double* imagPos, double ampMax);

// True when every image of the mode puts every node at finite coordinates
// (a mode that would not is faulty). The bound used holds for every phase.
bool ModeShapesFinite(const def_scene& s, const double* refPos, const double* realPos,
                      const double* imagPos, double ampMax);

// Base of the modal scenes (mode file and universal file): the reference
// shape, the current mode's real and imaginary shapes, its values, and the
// animation of that mode. A modal scene is destroyed through its own final
// class, never through this one (no virtual destructor).
class def_modal : public def_scene {
 public:
  char fileName[200];
  std::string fullName;  // see the concrete class: the path it reads its modes from is derived from it
  double* refPos = nullptr;
  double* realPos = nullptr;
  double* imagPos = nullptr;
  double ampMax = 1e-9;
  float modeValue1 = 0.0f;
  float modeValue2 = 0.0f;
  float frequency = 0.0f;
  float damping = 0.0f;
  // The modal file the offsets of its modes were found in.
  FileIdentity modeIdentity;

  // MODE_LOADED, MODE_NOT_FOUND, MODE_UNREADABLE or (universal) MODE_INCONSISTENT.
  virtual int LoadMode(int n) = 0;
  // The modes of the scene's modal file, listed without loading any.
  virtual std::vector<ModeSummary> ListModes() const = 0;
  void LoadImage(int k) override;
  void Next() override;
  void ApplyScale() override;
  // The reference shape without images (what a failed LoadMode leaves);
  // the mode's values are kept.
  void ShowReference();
  // No mode: its values 0, the reference shape, no images.
  void ClearMode();

 protected:
  def_modal();
  ~def_modal();
};

// The modal phase collinearity of a mode shape phi = R + i I (R = real - ref,
// I = imag - ref over every node and direction): with Sxx = R.R, Syy = I.I
// and Sxy = R.I,
//   MPC = ((Sxx - Syy)^2 + 4 Sxy^2) / (Sxx + Syy)^2,
// the squared difference over the squared sum of the two eigenvalues of
// [[Sxx, Sxy], [Sxy, Syy]]: 1 when every component moves in phase or in
// opposition (a real mode, or one turned by a constant phase), down to 0
// when the real and imaginary parts are orthogonal and of equal size. 1 for
// a mode without displacement.
double ModalPhaseCollinearity(int nodes, const double* refPos, const double* realPos, const double* imagPos);
// Of the mode a modal scene shows (1 without one).
double ModalPhaseCollinearity(const def_modal& m);
