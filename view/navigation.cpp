// Navigation operations of the command bars: zoom, screen moves, rotations,
// standard views and centring.
#include "view/navigation.h"

#include <cmath>

#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"

namespace {

// Moves eye and centre together by step × (vx, vy, vz): the line of sight keeps its direction.
void MoveEyeAndCentre(float step, float vx, float vy, float vz) {
  const float dx = step * vx, dy = step * vy, dz = step * vz;
  _EYE_X += dx;
  _EYE_Y += dy;
  _EYE_Z += dz;
  _CENTER_X += dx;
  _CENTER_Y += dy;
  _CENTER_Z += dz;
  GLRenderScene();
}

void SetAngles(float theta, float phi, float gamma) {
  _THETA = theta;
  _PHI = phi;
  _GAMMA = gamma;
  rotation_phi_theta();
}

}  // namespace

void zoom_moins() {
  _LARGEUR = static_cast<float>(_LARGEUR / 1.1);
  ortho_perspective();
}

void zoom_plus() {
  _LARGEUR = static_cast<float>(_LARGEUR * 1.1);
  ortho_perspective();
}

void depl_haut() { MoveEyeAndCentre(-0.02f * _LARGEUR, _UP_X, _UP_Y, _UP_Z); }
void depl_bas() { MoveEyeAndCentre(0.02f * _LARGEUR, _UP_X, _UP_Y, _UP_Z); }
void depl_gauche() { MoveEyeAndCentre(0.02f * _LARGEUR, _RIGHT_X, _RIGHT_Y, _RIGHT_Z); }
void depl_droite() { MoveEyeAndCentre(-0.02f * _LARGEUR, _RIGHT_X, _RIGHT_Y, _RIGHT_Z); }

void phi_plus() {
  _PHI += PI_10;
  rotation_phi_theta();
}
void phi_moins() {
  _PHI -= PI_10;
  rotation_phi_theta();
}
void theta_plus() {
  _THETA += PI_10;
  rotation_phi_theta();
}
void theta_moins() {
  _THETA -= PI_10;
  rotation_phi_theta();
}
void gamma_plus() {
  _GAMMA += PI_10;
  rotation_phi_theta();
}
void gamma_moins() {
  _GAMMA -= PI_10;
  rotation_phi_theta();
}

void vue_depart() { SetAngles(0.785398f, 0.6154797f, 0.0f); }
void vue_selon_x_plus() { SetAngles(0.0f, 0.0f, 0.0f); }
void vue_selon_x_moins() { SetAngles(PI, 0.0f, 0.0f); }
void vue_selon_y_plus() { SetAngles(PI_2, 0.0f, 0.0f); }
void vue_selon_y_moins() { SetAngles(-PI_2, 0.0f, 0.0f); }
void vue_selon_z_plus() { SetAngles(0.0f, PI_2, -PI_2); }
void vue_selon_z_moins() { SetAngles(0.0f, -PI_2, -PI_2); }

void vue_centre() {
  const int count = n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene;
  if (count <= 0 || SCENE[0] == nullptr) return;

  // Every scene counts, the marker and hidden scenes included.
  float xmin, xmax, ymin, ymax, zmin, zmax;
  SCENE[0]->GetDim(xmin, xmax, ymin, ymax, zmin, zmax);
  for (int j = 1; j < count; ++j) {
    if (SCENE[j] == nullptr) continue;
    float a, b, c, d, e, f;
    SCENE[j]->GetDim(a, b, c, d, e, f);
    if (a < xmin) xmin = a;
    if (b > xmax) xmax = b;
    if (c < ymin) ymin = c;
    if (d > ymax) ymax = d;
    if (e < zmin) zmin = e;
    if (f > zmax) zmax = f;
  }

  const float dx = xmax - xmin, dy = ymax - ymin, dz = zmax - zmin;
  _LARGEUR = std::sqrt(dx * dx + dy * dy + dz * dz);
  ortho_perspective();
  _CENTER_X = (xmin + xmax) * 0.5f;
  _CENTER_Y = (ymin + ymax) * 0.5f;
  _CENTER_Z = (zmin + zmax) * 0.5f;
  rotation_phi_theta();
  GLRenderScene();
}
