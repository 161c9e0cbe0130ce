// Level of detail of the fast drawing (see the header).
#include "scene/fastdraw_detail.h"

#include <cmath>

namespace {

// Sizes on screen (radius in pixels) below which a coarser shape is drawn.
// Points and lines as wide as the shape they stand for.
constexpr float kNodePointBelow = 1.5f;   // round point of the sphere's size
constexpr float kNodeCoarseBelow = 3.0f;  // 6 x 4 sphere
constexpr float kEdgeLineBelow = 3.0f;    // line of the cylinder's width
constexpr float kEdgeCoarseBelow = 4.5f;  // 4-sided cylinder

}  // namespace

NodeLevel NodeLevelFor(float radiusPixels) {
  const float r = std::fabs(radiusPixels);
  if (r < kNodePointBelow) return kNodePoint;
  return r < kNodeCoarseBelow ? kNodeCoarseSphere : kNodeFullSphere;
}

EdgeLevel EdgeLevelFor(float radiusPixels) {
  const float r = std::fabs(radiusPixels);
  if (r < kEdgeLineBelow) return kEdgeLine;
  return r < kEdgeCoarseBelow ? kEdgeCoarseCylinder : kEdgeFullCylinder;
}

float ModelViewScale(const float mv[16]) { return std::sqrt(mv[0] * mv[0] + mv[1] * mv[1] + mv[2] * mv[2]); }

float PixelsPerUnit(const def_scene& s, const float mv[16], const float pr[16], const GLint vp[4]) {
  const float sx = std::fabs(pr[0]) * 0.5f * static_cast<float>(vp[2]);
  const float sy = std::fabs(pr[5]) * 0.5f * static_cast<float>(vp[3]);
  const float scale = (sx > sy ? sx : sy) * ModelViewScale(mv);
  if (pr[11] == 0.0f) return scale;  // orthographic: the same everywhere
  // Perspective: the nearest corner of the box, widened by a tenth of its
  // diagonal for the motion of the nodes.
  const float dx = s.xMax - s.xMin, dy = s.yMax - s.yMin, dz = s.zMax - s.zMin;
  const float m = 0.1f * std::sqrt(dx * dx + dy * dy + dz * dz);
  float nearest = 1e30f;
  for (int k = 0; k < 8; ++k) {
    const float x = (k & 1) ? s.xMax + m : s.xMin - m;
    const float y = (k & 2) ? s.yMax + m : s.yMin - m;
    const float z = (k & 4) ? s.zMax + m : s.zMin - m;
    const float depth = -(mv[2] * x + mv[6] * y + mv[10] * z + mv[14]);
    if (depth < nearest) nearest = depth;
  }
  if (!(nearest > 0.0f)) return 1e30f;
  return scale / nearest;
}
