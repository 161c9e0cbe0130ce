// The orbit camera and its projection.
#pragma once

extern const float PI, PI_2, PI_10;
extern float _CENTER_X, _CENTER_Y, _CENTER_Z;
extern float _THETA, _PHI, _GAMMA;
extern float _DIST;
extern float _EYE_X, _EYE_Y, _EYE_Z;
extern float _UP_X, _UP_Y, _UP_Z;
extern float _RIGHT_X, _RIGHT_Y, _RIGHT_Z;
extern int _ORTHO;

// View width and the canvas size as last given to GLResize. Only the camera,
// the renderer and the configuration file touch them.
extern float _LARGEUR;
extern int _GLOB_W, _GLOB_H;

void rotation_phi_theta();
void ortho_perspective();
// The box ortho_perspective gives glOrtho or glFrustum (left, right, bottom,
// top, near, far); false when the canvas has no width yet (the projection
// then stays as it was).
bool ProjectionBox(double box[6]);
// Both keep the view across a change of canvas size: the extent shown along
// the canvas's smaller side stays, _LARGEUR following the new width.
void GLResize(int width, int height);
// Records the canvas size without a GL call, for a canvas that has no GL
// context yet; GLResize, once there is one, sets the projection for it.
void SetCanvasSize(int width, int height);
