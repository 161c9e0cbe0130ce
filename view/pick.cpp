// Picking: every node of the shown model scenes projected into the view
// under the pointer, the nearest to the viewer among those the pointer
// touches.
#include "view/pick.h"

#include <cmath>

#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/views.h"

NodePick PickNode(int x, int y) {
  NodePick best;
  ViewTransform views[4];
  const int count = FrameViews(views);
  const int k = ViewAt(views, count, x, y);
  if (k < 0) return best;
  const ViewTransform& v = views[k];
  const double px = x + 0.5, py = (_GLOB_H - 1 - y) + 0.5;  // GL rows
  const double upp = UnitsPerPixel(v, 1.0);
  const bool perspective = v.projection[11] != 0.0;
  const double radius = SHOWNODES != 0 && std::isfinite(NodeRadius) ? std::fabs(NodeRadius) : 0.0;
  bool bestOn = false;
  double bestFront = 0.0;
  const int scenes = n_scene < 0 ? 0 : (n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene);
  for (int j = 0; j < scenes; ++j) {
    def_scene* s = SCENE[j];
    if (s == nullptr || s == s1 || s->Hidden() != 0 || s->nodes == nullptr) continue;
    for (int i = 0; i < s->nbrNodes; ++i) {
      const def_node& n = s->nodes[i];
      double w[3];
      if (!ProjectToWindow(v, n.x, n.y, n.z, w)) continue;
      const double dx = w[0] - px, dy = w[1] - py;
      const double tolerance = PICK_TOLERANCE_PIXELS;
      if (std::fabs(dx) > 1e6 || std::fabs(dy) > 1e6) continue;
      const double pixels = std::sqrt(dx * dx + dy * dy);
      const double unitsPerPixel = perspective ? upp * w[2] : upp;
      const double r = unitsPerPixel > 0.0 ? radius / unitsPerPixel : 0.0;
      if (!(pixels <= r + tolerance)) continue;
      // Right on the sphere (or its pixel): the depth of its surface there.
      const bool on = pixels <= r + 0.5;
      const double under = on && r > 0.0 ? std::sqrt(std::fmax(r * r - pixels * pixels, 0.0)) * unitsPerPixel : 0.0;
      const double front = w[2] - under;
      const bool better = best.scene == nullptr || (on && !bestOn) ||
                          (on == bestOn && (front < bestFront || (front == bestFront && pixels < best.pixels)));
      if (!better) continue;
      best.scene = s;
      best.node = i;
      best.view = k;
      best.pixels = pixels;
      bestOn = on;
      bestFront = front;
    }
  }
  return best;
}
