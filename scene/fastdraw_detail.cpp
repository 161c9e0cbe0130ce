// Level of detail of the fast drawing (see the header).
#include "scene/fastdraw_detail.h"

#include <cmath>

namespace {

// Sizes on screen (radius in pixels) below which a coarser shape is drawn.
// Lines as wide as the cylinders they stand for. Spheres drawn in screen
// space show the mesh's own picture (a texel of the sphere table is at most
// an eighth of a pixel below 16 pixels) and cost a few times less than the
// meshes up to that size; larger ones are few on screen.
constexpr float kNodeScreenBelow = 16.0f;  // sphere drawn in screen space
constexpr float kEdgeLineBelow = 3.0f;    // line of the cylinder's width
constexpr float kEdgeCoarseBelow = 4.5f;  // 4-sided cylinder

}  // namespace

NodeLevel NodeLevelFor(float radiusPixels) {
  const float r = std::fabs(radiusPixels);
  return r < kNodeScreenBelow ? kNodeScreenSphere : kNodeFullSphere;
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
