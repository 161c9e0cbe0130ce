// The frame's views worked out as the drawing gives them to GL: viewports,
// gluLookAt's matrix and the projection of ortho_perspective.
#include "view/views.h"

#include <cmath>

#include "scene/render.h"
#include "view/camera.h"

namespace {

void LookAt(ViewTransform& v, double ex, double ey, double ez, double cx, double cy, double cz, double ux,
            double uy, double uz) {
  v.eye[0] = ex, v.eye[1] = ey, v.eye[2] = ez;
  v.centre[0] = cx, v.centre[1] = cy, v.centre[2] = cz;
  v.up[0] = ux, v.up[1] = uy, v.up[2] = uz;
  double f[3] = {cx - ex, cy - ey, cz - ez};
  const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (fl > 0.0)
    for (double& c : f) c /= fl;
  double s[3] = {f[1] * uz - f[2] * uy, f[2] * ux - f[0] * uz, f[0] * uy - f[1] * ux};
  const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  if (sl > 0.0)
    for (double& c : s) c /= sl;
  const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  double* m = v.modelView;
  for (int k = 0; k < 16; ++k) m[k] = 0.0;
  for (int c = 0; c < 3; ++c) {
    m[4 * c + 0] = s[c];
    m[4 * c + 1] = u[c];
    m[4 * c + 2] = -f[c];
  }
  m[15] = 1.0;
  for (int r = 0; r < 3; ++r) m[12 + r] = -(m[r] * ex + m[4 + r] * ey + m[8 + r] * ez);
}

void Projection(double p[16], const double b[6], bool ortho) {
  for (int k = 0; k < 16; ++k) p[k] = 0.0;
  const double l = b[0], r = b[1], bo = b[2], t = b[3], n = b[4], f = b[5];
  if (ortho) {
    p[0] = 2.0 / (r - l);
    p[5] = 2.0 / (t - bo);
    p[10] = -2.0 / (f - n);
    p[12] = -(r + l) / (r - l);
    p[13] = -(t + bo) / (t - bo);
    p[14] = -(f + n) / (f - n);
    p[15] = 1.0;
  } else {
    p[0] = 2.0 * n / (r - l);
    p[5] = 2.0 * n / (t - bo);
    p[8] = (r + l) / (r - l);
    p[9] = (t + bo) / (t - bo);
    p[10] = -(f + n) / (f - n);
    p[11] = -1.0;
    p[14] = -2.0 * f * n / (f - n);
  }
}

}  // namespace

int FrameViews(ViewTransform views[4]) {
  double box[6];
  if (!ProjectionBox(box) || _GLOB_H <= 0) return 0;
  const bool ortho = _ORTHO != 0;
  if (_MULTI == 0) {
    ViewTransform& v = views[0];
    v.viewport[0] = 0, v.viewport[1] = 0, v.viewport[2] = _GLOB_W, v.viewport[3] = _GLOB_H;
    LookAt(v, _EYE_X, _EYE_Y, _EYE_Z, _CENTER_X, _CENTER_Y, _CENTER_Z, _UP_X, _UP_Y, _UP_Z);
    Projection(v.projection, box, ortho);
    return 1;
  }
  const int w2 = _GLOB_W / 2, h2 = _GLOB_H / 2;
  const double cx = _CENTER_X, cy = _CENTER_Y, cz = _CENTER_Z, d = _DIST;
  const int places[4][2] = {{0, 0}, {0, h2}, {w2, h2}, {w2, 0}};
  for (int k = 0; k < 4; ++k) {
    ViewTransform& v = views[k];
    v.viewport[0] = places[k][0], v.viewport[1] = places[k][1], v.viewport[2] = w2, v.viewport[3] = h2;
    Projection(v.projection, box, ortho);
  }
  LookAt(views[0], _EYE_X, _EYE_Y, _EYE_Z, _CENTER_X, _CENTER_Y, _CENTER_Z, _UP_X, _UP_Y, _UP_Z);
  LookAt(views[1], cx + d, cy, cz, cx, cy, cz, 0.0, 0.0, 1.0);
  LookAt(views[2], cx, cy + d, cz, cx, cy, cz, 0.0, 0.0, 1.0);
  LookAt(views[3], cx, cy, cz + d, cx, cy, cz, 0.0, 1.0, 0.0);
  return 4;
}

bool ProjectToWindow(const ViewTransform& v, double x, double y, double z, double win[3]) {
  const double* m = v.modelView;
  const double ex = m[0] * x + m[4] * y + m[8] * z + m[12];
  const double ey = m[1] * x + m[5] * y + m[9] * z + m[13];
  const double ez = m[2] * x + m[6] * y + m[10] * z + m[14];
  const double* p = v.projection;
  const double cx = p[0] * ex + p[4] * ey + p[8] * ez + p[12];
  const double cy = p[1] * ex + p[5] * ey + p[9] * ez + p[13];
  const double cw = p[3] * ex + p[7] * ey + p[11] * ez + p[15];
  if (!(cw > 0.0) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
  win[0] = v.viewport[0] + (cx / cw + 1.0) * 0.5 * v.viewport[2];
  win[1] = v.viewport[1] + (cy / cw + 1.0) * 0.5 * v.viewport[3];
  win[2] = -ez;
  return std::isfinite(win[0]) && std::isfinite(win[1]) && std::isfinite(win[2]);
}

double UnitsPerPixel(const ViewTransform& v, double depth) {
  if (v.viewport[2] <= 0) return 0.0;
  // The projection's x scale: 2 / width in orthographic, 2 n / width at the
  // near plane in perspective (the width then grows with the depth).
  const double* p = v.projection;
  if (!(p[0] != 0.0)) return 0.0;
  const double width = p[11] == 0.0 ? 2.0 / p[0] : 2.0 * depth / p[0];
  return std::fabs(width) / v.viewport[2];
}

int ViewAt(const ViewTransform* views, int count, int x, int y) {
  if (count <= 0) return -1;
  const int gy = _GLOB_H - 1 - y;  // rows from the bottom
  for (int k = 0; k < count; ++k) {
    const int* vp = views[k].viewport;
    if (x >= vp[0] && x < vp[0] + vp[2] && gy >= vp[1] && gy < vp[1] + vp[3]) return k;
  }
  return -1;
}
