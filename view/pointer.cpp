// Pointer navigation: orbit, pan and zoom toward the pointer, worked out from
// the camera as it was when the drag began.
#include "view/pointer.h"

#include <cfloat>
#include <cmath>

#include "view/camera.h"

namespace {

struct DragStart {
  int x = 0, y = 0;
  float theta = 0, phi = 0, largeur = 0;
  float cx = 0, cy = 0, cz = 0;
  float ex = 0, ey = 0, ez = 0;
  float rx = 0, ry = 0, rz = 0;
  float ux = 0, uy = 0, uz = 0;
  double pixel = 0;
};
DragStart start;

// Moves eye and centre of the drag's start by a screen vector (sx right,
// sy up, in model units).
void ShiftFromStart(double sx, double sy) {
  const double dx = sx * start.rx + sy * start.ux;
  const double dy = sx * start.ry + sy * start.uy;
  const double dz = sx * start.rz + sy * start.uz;
  if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(dz)) return;
  _CENTER_X = static_cast<float>(start.cx + dx);
  _CENTER_Y = static_cast<float>(start.cy + dy);
  _CENTER_Z = static_cast<float>(start.cz + dz);
  _EYE_X = static_cast<float>(start.ex + dx);
  _EYE_Y = static_cast<float>(start.ey + dy);
  _EYE_Z = static_cast<float>(start.ez + dz);
}

// Zooms the start's view by factor (> 1: in), keeping the point under (px, py) there.
void ZoomFromStart(double factor, int px, int py) {
  const double width = start.largeur / factor;
  if (!(width > 0.0) || width > FLT_MAX / 4.0) return;
  const double ox = px - 0.5 * _GLOB_W, oy = 0.5 * _GLOB_H - py;
  const double kept = start.pixel - start.pixel / factor;
  ShiftFromStart(ox * kept, oy * kept);
  _LARGEUR = static_cast<float>(width);
  ortho_perspective();
}

}  // namespace

double pixel_size() {
  if (_GLOB_W <= 0) return 0.0;
  // In perspective _LARGEUR is the width at D/2: the centre's plane shows twice it.
  const double width = _ORTHO != 0 ? _LARGEUR : 2.0 * _LARGEUR;
  return width / _GLOB_W;
}

void drag_begin(int x, int y) {
  start.x = x;
  start.y = y;
  start.theta = _THETA;
  start.phi = _PHI;
  start.largeur = _LARGEUR;
  start.cx = _CENTER_X, start.cy = _CENTER_Y, start.cz = _CENTER_Z;
  start.ex = _EYE_X, start.ey = _EYE_Y, start.ez = _EYE_Z;
  start.rx = _RIGHT_X, start.ry = _RIGHT_Y, start.rz = _RIGHT_Z;
  start.ux = _UP_X, start.uy = _UP_Y, start.uz = _UP_Z;
  start.pixel = pixel_size();
}

void drag_orbit(int x, int y) {
  const int h = _GLOB_H > 0 ? _GLOB_H : 1;
  const double perPixel = PI / h;
  // Dragging right turns the model to the right (the eye goes the other
  // way); dragging down brings its top toward the viewer.
  _THETA = static_cast<float>(start.theta - (x - start.x) * perPixel);
  _PHI = static_cast<float>(start.phi + (y - start.y) * perPixel);
  _CENTER_X = start.cx, _CENTER_Y = start.cy, _CENTER_Z = start.cz;
  rotation_phi_theta();
}

void drag_pan(int x, int y) {
  ShiftFromStart(-(x - start.x) * start.pixel, (y - start.y) * start.pixel);
}

void drag_zoom(int x, int y) {
  // Forty pixels up zoom in by the buttons' step.
  ZoomFromStart(std::pow(1.1, (start.y - y) / 40.0), start.x, start.y);
  (void)x;
}

void zoom_toward(int x, int y, int steps) {
  drag_begin(x, y);
  ZoomFromStart(std::pow(1.1, steps), x, y);
}
