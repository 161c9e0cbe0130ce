// Picking: the node under the pointer, in whichever view of the frame the
// pointer is (one view, or any of the four-view layout's).
//
//   NodePick p = PickNode(x, y);          // canvas pixels, (0, 0) top left
//   if (p.scene) { SetPickedNode(p.scene, p.node);          // scene/shape.h
//                  NodeReport r; ReportNode(*p.scene, p.node, r);
//                  status = NodeReportText(r); }
//   else ClearPickedNode();
//
// A node is under the pointer when the pointer lies on its drawn sphere (or
// its point, when nodes are not shown) or within PICK_TOLERANCE_PIXELS of
// it. Of several, one the pointer lies right on wins over near misses, and
// then the front one. Works from the camera globals alone: no GL call.
#pragma once

class def_scene;

constexpr double PICK_TOLERANCE_PIXELS = 4.0;

struct NodePick {
  def_scene* scene = nullptr;  // null: no node there
  int node = -1;
  int view = -1;               // the view the pointer is in (0: the user's view)
  double pixels = 0.0;         // distance from the pointer to the node's centre on screen
};

NodePick PickNode(int x, int y);
