// What the fast drawing keeps of each scene on the GL side, and when each
// part is sent again: node data (positions as stored, or a mode's arrays that
// the shader moves), the edges as lines (straight runs as one line while
// they stay straight), the sides' vertices with their normals. A cache made
// in a context that has since been set up again is forgotten, not deleted.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "scene/edge_runs.h"
#include "scene/fastdraw_shaders.h"
#include "scene/scene.h"

// One vertex of a side as the side program reads it: position, the side's
// normal, and in one int its colour index (the low 4 bits) and its node (the
// bits above, for the colour by displacement): 28 bytes.
struct SideVertex {
  float p[3];
  float n[3];
  GLint colourAndNode;
};
// Nodes a side vertex can name beside its colour.
constexpr int kSideVertexNodes = 1 << 27;

// The node arrays: positions as stored (kPositions), or a mode's reference,
// real part less it and imaginary part less it (kMode), four floats a node.
struct NodeCache {
  GLuint buffers[kNodeArrays] = {0, 0, 0};
  GLuint textures[kNodeArrays] = {0, 0, 0};
  int count = -1;
  enum Content { kNothing, kPositions, kMode } content = kNothing;
  std::vector<float> last;  // positions last uploaded, four floats a node (kPositions)
  unsigned modeSerial = 0;
  const double* modeArrays[3] = {nullptr, nullptr, nullptr};
  double lastCos = 2.0, lastSin = 2.0, lastFactor = 0.0;
  // The size of the mode the positions are checked against (see
  // ModalMotionHolds), found once a mode.
  unsigned scaleSerial = 0;
  const double* scaleArrays[3] = {nullptr, nullptr, nullptr};
  int scaleNodes = -1;
  double refScale = 0.0, motionScale = 0.0;
};

// Edges as lines of two vertices (node, other node, colour), and the
// straight runs among them as single lines while the positions drawn keep
// them straight (checked whenever new positions come).
struct EdgeCache {
  GLuint lineBuffer = 0;   // per edge two vertices
  GLuint lineTexture = 0;  // the same ints, read by the cylinders
  GLsizei edgeCount = 0;
  GLuint runBuffer = 0, runTexture = 0;  // as lineBuffer, a run per line
  GLsizei runLineCount = 0;              // 0: no run of two edges or more
  bool runsFound = false;                // looked for since the edges were read
  EdgeRuns runs;  // their nodes (the lines themselves are on the GL side)
  bool runsStraight = false;
  unsigned runsCheckedFor = 0;
};

// Sides fanned into triangles from their first vertex; their vertices are
// written again whenever the positions drawn change.
struct SideCache {
  GLuint vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  std::vector<GLint> nodes;    // node of every side vertex
  std::vector<GLint> starts;   // first side vertex of every side drawn, and the end
  std::vector<GLint> colours;
  std::vector<SideVertex> vertices;  // what was last written, kept for the next writing
  unsigned builtFor = 0;
};

// The colour by displacement: each node's place on the map, sent when the
// scene's field has been computed again; and the undeformed shape's lines.
struct ValueCache {
  GLuint buffer = 0, texture = 0;
  unsigned long generation = 0;  // of the field last sent (0: none)
  int quantity = 0;
};
struct UndeformedCache {
  GLuint buffer = 0;       // the reference position of every node
  GLuint indexBuffer = 0;  // two nodes a line: edges, then outlines
  GLsizei edgeVertices = 0, vertices = 0;
  unsigned serial = 0;  // the shape's serial it was made for
  unsigned long linesGeneration = 0;  // and the lines' generation
  bool valid = false;
};

struct SceneDrawCache {
  unsigned epoch = 0;
  NodeCache nodes;
  ValueCache values;
  UndeformedCache undeformed;
  // The arrays and counts the edges and sides were read from.
  bool topologyValid = false;
  const def_edge* edgesFrom = nullptr;
  const def_side* sidesFrom = nullptr;
  int edgesCount = -1, sidesCount = -1, topologyNodes = -1;
  EdgeCache edges;
  SideCache sides;
  unsigned positionsGeneration = 1;  // changes whenever the drawn positions change

  // Forgets every GL name (of a context gone or set up again).
  void Forget();
  // Deletes the GL objects (the context that made them current), then forgets them.
  void Delete();
};

// The scene's cache, made at its first fast drawing; emptied when the
// context has been set up again since it was last used.
SceneDrawCache& DrawCacheOf(def_scene& s);

// Brings the node buffers up to date and gives the shader's mode factors
// (factor x cos, factor x sin), or (0, 0) when positions are drawn as stored.
void UpdateNodes(const def_scene& s, SceneDrawCache& c, float modal[2]);

// Reads the edges and sides again when their arrays or counts have changed
// (or the scene said they did).
void UpdateTopology(const def_scene& s, SceneDrawCache& c);

// The lines to draw the edges with: the straight runs while the positions
// drawn keep them straight (found at the first positions drawn as stored),
// otherwise one line an edge.
struct EdgeLines {
  GLuint buffer = 0, texture = 0;
  GLsizei count = 0;
};
EdgeLines UpdateEdgeLines(const def_scene& s, SceneDrawCache& c);

// Writes the sides' vertices again when the positions drawn have changed.
void UpdateSides(const def_scene& s, SceneDrawCache& c);

// Sends the nodes' places on the map of the scene's field when it has
// changed; false when the scene is not coloured this frame.
bool UpdateValues(def_scene& s, SceneDrawCache& c);

// The undeformed shape's lines in a buffer (reference positions, two
// vertices a line), made again when the shape or the topology changes; null
// when there is nothing to draw.
const UndeformedCache* UpdateUndeformed(def_scene& s, SceneDrawCache& c);
