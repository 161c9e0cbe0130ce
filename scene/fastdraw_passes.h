// The fast drawing's passes over one scene: nodes, edges and sides, each
// from the scene's cache, in the view the current matrices give, with the
// shape its size on screen calls for.
#pragma once

#include <GL/gl.h>

#include "scene/fastdraw_cache.h"
#include "scene/scene.h"

// What every pass over a scene shares: the current matrices and the view's
// scale, and which positions the node arrays give (the mode's factors, or
// zero for positions as stored).
struct PassView {
  float modelView[16];
  float projection[16];
  float viewport[4];
  float normalMatrix[9];  // the inverse transpose of the model-view's 3 x 3 part
  float modal[2];
  float pixelsPerUnit;  // at the scene's nearest point
  int coloured = 0;     // 1: colours from the map at each node's value (scene/shape.h)
};

// The view from the current matrices and viewport.
PassView CurrentView(const def_scene& s, const float modal[2]);

// Binds the scene's node arrays and the mesh corners to their texture units,
// and when coloured the nodes' values and the map.
void BindNodeData(const SceneDrawCache& c, int coloured);

// The undeformed shape's lines, grey, without the programs (the fixed
// pipeline draws them), a hair behind the model.
void DrawUndeformed(const UndeformedCache& u);
void DrawNodes(const PassView& v, int nodeCount, const SceneDrawCache& c);
void DrawEdges(const PassView& v, const EdgeLines& lines);
void DrawSides(const PassView& v, const SceneDrawCache& c);
