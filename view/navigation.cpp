// Navigation operations of the command bars: zoom, screen moves, rotations,
// standard views and centring.
#include "view/navigation.h"

#include <cfloat>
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
  // The width stays a number: past the largest float it no longer grows.
  const float wider = static_cast<float>(_LARGEUR * 1.1);
  if (std::isfinite(wider)) _LARGEUR = wider;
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

namespace {

struct Box {
  double x0, x1, y0, y1, z0, z1;
  bool set = false;
  // A scene without nodes (its box turned inside out) adds nothing, unless first.
  void Add(const def_scene& s, bool first = false) {
    float a, b, c, d, e, f;
    s.GetDim(a, b, c, d, e, f);
    if (!first && !(a <= b && c <= d && e <= f)) return;
    if (!set) {
      x0 = a, x1 = b, y0 = c, y1 = d, z0 = e, z1 = f;
      set = true;
      return;
    }
    if (a < x0) x0 = a;
    if (b > x1) x1 = b;
    if (c < y0) y0 = c;
    if (d > y1) y1 = d;
    if (e < z0) z0 = e;
    if (f > z1) z1 = f;
  }
  // Worked in double: the diagonal of a box of floats always has a value.
  double Diagonal() const {
    const double dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
};

// Largest view width or distance centring sets: zooming out ten times more
// still gives a float.
constexpr double kLargestView = FLT_MAX / 4.0;
// Room left around the bounding sphere of what is framed.
constexpr double kMargin = 1.05;

// Whether the models, framed with the marker, would sit off the picture's
// centre along one of the axes the standard views look across by more than
// four times their own extent along it, and by more than a quarter of the
// framed radius: a beam or a plate beside the marker would show as a thin
// line far from the middle, the marker taking the middle, in every view that
// shows that axis. A flat model through the marker's origin, off the middle
// by a little, keeps the marker in the picture.
bool ThinBesideTheMarker(const Box& models, const Box& all) {
  const double extent[3] = {models.x1 - models.x0, models.y1 - models.y0, models.z1 - models.z0};
  const double offset[3] = {0.5 * ((all.x0 + all.x1) - (models.x0 + models.x1)),
                            0.5 * ((all.y0 + all.y1) - (models.y0 + models.y1)),
                            0.5 * ((all.z0 + all.z1) - (models.z0 + models.z1))};
  const double radius = 0.5 * all.Diagonal();
  for (int a = 0; a < 3; ++a) {
    const double off = std::fabs(offset[a]);
    if (off > 4.0 * extent[a] && off > 0.25 * radius) return true;
  }
  return false;
}

double FiniteView(double v) {
  if (!(v == v)) return 0.0;
  return v > kLargestView ? kLargestView : v;
}

}  // namespace

void vue_centre() {
  const int count = n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene;
  if (count <= 0 || SCENE[0] == nullptr) return;

  // Every scene counts, the marker and hidden scenes included ...
  Box all, models;
  all.Add(*SCENE[0], true);
  for (int j = 1; j < count; ++j) {
    if (SCENE[j] == nullptr) continue;
    all.Add(*SCENE[j]);
    models.Add(*SCENE[j]);
  }
  // ... unless the models lie far from the marker (their box with it more
  // than twice their own size), or are thin beside it: then the models are
  // framed alone.
  const Box* framed = &all;
  if (models.set && models.Diagonal() > 0.0 &&
      (all.Diagonal() > 2.0 * models.Diagonal() || ThinBesideTheMarker(models, all)))
    framed = &models;

  // The bounding sphere of what is framed fits the canvas in both
  // directions, with a small margin.
  const double radius = 0.5 * framed->Diagonal();
  const double aspect = (_GLOB_W > 0 && _GLOB_H > 0) ? static_cast<double>(_GLOB_W) / _GLOB_H : 1.0;
  const double widest = aspect > 1.0 ? aspect : 1.0;
  double width;
  if (_ORTHO != 0) {
    // The view is _LARGEUR wide at every depth.
    width = 2.0 * radius * kMargin * widest;
  } else {
    // The eye stays out of the sphere, far enough for the planes at D/2 and
    // 3D/2 to hold it; _LARGEUR is the width at D/2, so the plane of the
    // centre shows twice that, and the sphere's outline there is widened by
    // the perspective.
    double dist = _DIST;
    if (!(dist >= 2.2 * radius)) dist = FiniteView(2.2 * radius);
    if (dist > 0.0) _DIST = static_cast<float>(dist);
    const double d = _DIST;
    const double outline = (d > radius) ? radius * d / std::sqrt(d * d - radius * radius) : radius;
    width = outline * kMargin * widest;
  }
  _LARGEUR = static_cast<float>(FiniteView(width));
  ortho_perspective();
  _CENTER_X = static_cast<float>((framed->x0 + framed->x1) * 0.5);
  _CENTER_Y = static_cast<float>((framed->y0 + framed->y1) * 0.5);
  _CENTER_Z = static_cast<float>((framed->z0 + framed->z1) * 0.5);
  rotation_phi_theta();
  GLRenderScene();
}
