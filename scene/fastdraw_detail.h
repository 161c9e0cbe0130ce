// Level of detail of the fast drawing: how large a node or edge is on screen
// and, from that, which shape stands for it (meshes when large, coarser
// meshes for a few pixels, lines below that; nodes as spheres drawn in
// screen space until their facets would show).
#pragma once

#include <GL/gl.h>

#include "scene/scene.h"

// The values are those FastDrawStats reports.
enum NodeLevel { kNodeScreenSphere = 0, kNodeFullSphere = 2 };
enum EdgeLevel { kEdgeLine = 0, kEdgeCoarseCylinder = 1, kEdgeFullCylinder = 2 };

// From the radius on screen in pixels (its size, whatever its sign).
NodeLevel NodeLevelFor(float radiusPixels);
EdgeLevel EdgeLevelFor(float radiusPixels);

// Eye units per model unit (the model-view's scale).
float ModelViewScale(const float mv[16]);

// Pixels per model unit at the nearest point of the scene, for these
// matrices and viewport; infinite when the scene reaches the eye.
float PixelsPerUnit(const def_scene& s, const float mv[16], const float pr[16], const GLint vp[4]);
