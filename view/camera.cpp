// The orbit camera: its globals, the eye and screen axes, and the projection.
#include "view/camera.h"

#include <GL/gl.h>

#include <cmath>

namespace {
constexpr float kPi = 3.1415927f;
}

extern const float PI = kPi;
extern const float PI_2 = 1.5707964f;
extern const float PI_10 = 0.31415927f;

float _CENTER_X = 0.0f, _CENTER_Y = 0.0f, _CENTER_Z = 0.0f;
float _THETA = kPi * 0.25f;
float _PHI = 0.6154797f;
float _GAMMA = 0.0f;
float _DIST = 5000.0f;
float _EYE_X = 2886.75f, _EYE_Y = 2886.75f, _EYE_Z = 2886.75f;
float _UP_X = -0.408f, _UP_Y = -0.408f, _UP_Z = 0.577f;
float _RIGHT_X = -0.707f, _RIGHT_Y = 0.707f, _RIGHT_Z = 0.0f;
int _ORTHO = 1;

float _LARGEUR = 10.0f;
int _GLOB_W = 0, _GLOB_H = 0;

void rotation_phi_theta() {
  const float cT = std::cos(_THETA), sT = std::sin(_THETA);
  const float cP = std::cos(_PHI), sP = std::sin(_PHI);
  const float cG = std::cos(_GAMMA), sG = std::sin(_GAMMA);

  _EYE_X = _CENTER_X + _DIST * (cT * cP);
  _EYE_Y = _CENTER_Y + _DIST * (sT * cP);
  _EYE_Z = _CENTER_Z + _DIST * sP;

  _UP_X = sT * sG - cT * sP * cG;
  _UP_Y = -cT * sG - sT * sP * cG;
  _UP_Z = cP * cG;

  _RIGHT_X = -sT * cG - cT * sP * sG;
  _RIGHT_Y = cT * cG - sT * sP * sG;
  _RIGHT_Z = cP * sG;
}

void ortho_perspective() {
  // A canvas not yet laid out can report a width of 0: the projection keeps
  // its last value until a real size arrives.
  if (_GLOB_W <= 0) return;

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const float left = -0.5f * _LARGEUR;
  const float right = 0.5f * _LARGEUR;
  const float top = (_GLOB_H * _LARGEUR) / static_cast<float>(2 * _GLOB_W);
  const float bottom = -top;
  const float znear = 0.5f * _DIST;
  const float zfar = 1.5f * _DIST;
  if (_ORTHO != 0)
    glOrtho(left, right, bottom, top, znear, zfar);
  else
    glFrustum(left, right, bottom, top, znear, zfar);
  glMatrixMode(GL_MODELVIEW);
}

void GLResize(int width, int height) {
  _GLOB_W = width;
  _GLOB_H = height;
  ortho_perspective();
}
