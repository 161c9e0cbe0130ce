// The orbit camera: its globals, the eye and screen axes, and the projection.
#include "view/camera.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>

#include "scene/render.h"
#include "scene/scene.h"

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

namespace {

// Distance, along a line of sight, from the eye to the nearest and farthest
// points of every scene drawn: each scene's bounding sphere, widened by the
// node and edge radii so that spheres and cylinders drawn on the box's edge
// count too. Hidden scenes and scenes without a usable box are left out.
struct DepthSpan {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  bool any() const { return lo <= hi; }
};

void AddSceneDepths(DepthSpan& span, double ex, double ey, double ez, double dx, double dy, double dz) {
  double pad = 0.0;
  if (SHOWNODES != 0 && std::isfinite(NodeRadius)) pad = std::fmax(pad, std::fabs(NodeRadius));
  if (SHOWEDGES != 0 && std::isfinite(EdgeRadius)) pad = std::fmax(pad, std::fabs(EdgeRadius));
  const int count = n_scene < 0 ? 0 : (n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene);
  for (int j = 0; j < count; ++j) {
    const def_scene* s = SCENE[j];
    if (s == nullptr || s->Hidden() != 0) continue;
    float x0, x1, y0, y1, z0, z1;
    s->GetDim(x0, x1, y0, y1, z0, z1);
    if (!(x0 <= x1 && y0 <= y1 && z0 <= z1)) continue;  // no node, or not a number
    const double cx = 0.5 * ((double)x0 + x1), cy = 0.5 * ((double)y0 + y1), cz = 0.5 * ((double)z0 + z1);
    const double hx = 0.5 * ((double)x1 - x0), hy = 0.5 * ((double)y1 - y0), hz = 0.5 * ((double)z1 - z0);
    const double r = 1.02 * std::sqrt(hx * hx + hy * hy + hz * hz) + pad;
    const double t = (cx - ex) * dx + (cy - ey) * dy + (cz - ez) * dz;
    if (!std::isfinite(t) || !std::isfinite(r)) continue;
    span.lo = std::fmin(span.lo, t - r);
    span.hi = std::fmax(span.hi, t + r);
  }
}

// Depths of the shown scenes for every view the renderer draws: the camera's
// own, and in the four-view layout the three views along +X, +Y and +Z at
// the same distance from the centre.
DepthSpan SceneDepths() {
  DepthSpan span;
  const double cx = _CENTER_X, cy = _CENTER_Y, cz = _CENTER_Z;
  double dx = cx - _EYE_X, dy = cy - _EYE_Y, dz = cz - _EYE_Z;
  const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (len > 0.0 && std::isfinite(len)) AddSceneDepths(span, _EYE_X, _EYE_Y, _EYE_Z, dx / len, dy / len, dz / len);
  if (_MULTI != 0) {
    const double d = _DIST;
    AddSceneDepths(span, cx + d, cy, cz, -1, 0, 0);
    AddSceneDepths(span, cx, cy + d, cz, 0, -1, 0);
    AddSceneDepths(span, cx, cy, cz + d, 0, 0, -1);
  }
  return span;
}

}  // namespace

bool ProjectionBox(double box[6]) {
  // A canvas not yet laid out can report a width of 0: the projection keeps
  // its last value until a real size arrives.
  if (_GLOB_W <= 0) return false;

  // Worked in double: a very wide view must not overflow on the way.
  double left = -0.5f * _LARGEUR;
  double right = 0.5f * _LARGEUR;
  const float topf = (_GLOB_H * _LARGEUR) / static_cast<float>(2 * _GLOB_W);
  double top = std::isfinite(topf)
                   ? topf
                   : (static_cast<double>(_GLOB_H) * _LARGEUR) / static_cast<double>(2 * _GLOB_W);
  double bottom = -top;
  double znear = 0.5f * _DIST;
  double zfar = 1.5f * _DIST;

  // The planes at D/2 and 3D/2 stand wherever they hold every shown scene;
  // otherwise they move out just far enough, so that nothing is cut whatever
  // the model's units or its distance from the centre.
  if (_DIST > 0.0f && std::isfinite(_DIST)) {
    const DepthSpan span = SceneDepths();
    if (span.any()) {
      double n = znear, f = zfar;
      if (span.lo < n) n = span.lo;
      if (span.hi > f) f = span.hi;
      if (_ORTHO == 0) {
        // In perspective the near plane must stay in front of the eye; the
        // frustum's sides scale with it so the picture keeps its size.
        const double minNear = f * 1e-4;
        if (n < minNear) n = minNear;
        const double k = n / znear;
        left *= k;
        right *= k;
        top *= k;
        bottom *= k;
      }
      znear = n;
      zfar = f;
    }
  }
  box[0] = left;
  box[1] = right;
  box[2] = bottom;
  box[3] = top;
  box[4] = znear;
  box[5] = zfar;
  return true;
}

void ortho_perspective() {
  double b[6];
  if (!ProjectionBox(b)) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (_ORTHO != 0)
    glOrtho(b[0], b[1], b[2], b[3], b[4], b[5]);
  else
    glFrustum(b[0], b[1], b[2], b[3], b[4], b[5]);
  glMatrixMode(GL_MODELVIEW);
}

void GLResize(int width, int height) {
  SetCanvasSize(width, height);
  ortho_perspective();
}

void SetCanvasSize(int width, int height) {
  // What was in view stays in view: the canvas's smaller side keeps showing
  // the same extent, so widening a wide window adds room at the sides and a
  // tall one shows the model across its width. _LARGEUR stays the width of
  // the view in the canvas it is shown in (a view file is written and read
  // with that meaning), so it is rescaled here. A size of 0 has no view to
  // keep: the next real size takes _LARGEUR as it stands.
  if (_GLOB_W > 0 && _GLOB_H > 0 && width > 0 && height > 0 && (width != _GLOB_W || height != _GLOB_H)) {
    const double before = _GLOB_W < _GLOB_H ? _GLOB_W : _GLOB_H;
    const double after = width < height ? width : height;
    const double largeur = static_cast<double>(_LARGEUR) * (before / _GLOB_W) * (width / after);
    if (std::isfinite(largeur) && largeur <= FLT_MAX) _LARGEUR = static_cast<float>(largeur);
  }
  _GLOB_W = width;
  _GLOB_H = height;
}
