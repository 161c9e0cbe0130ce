// The per-scene GL cache of the fast drawing: node data, edges, straight
// runs and sides, each sent again only when what it was made from changed.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw_cache.h"

#include <GL/glext.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "scene/fastdraw.h"
#include "scene/fastdraw_context.h"
#include "scene/render.h"
#include "scene/deformation.h"
#include "scene/render_shape.h"
#include "scene/shape.h"

void SceneDrawCache::Forget() {
  nodes = NodeCache();
  values = ValueCache();
  undeformed = UndeformedCache();
  topologyValid = false;
  edges = EdgeCache();
  sides = SideCache();
}

void SceneDrawCache::Delete() {
  glDeleteTextures(kNodeArrays, nodes.textures);
  glDeleteBuffers(kNodeArrays, nodes.buffers);
  const GLuint b[4] = {edges.lineBuffer, sides.vertexBuffer, sides.indexBuffer, edges.runBuffer};
  glDeleteBuffers(4, b);
  const GLuint t[3] = {edges.lineTexture, edges.runTexture, values.texture};
  glDeleteTextures(3, t);
  const GLuint more[3] = {values.buffer, undeformed.buffer, undeformed.indexBuffer};
  glDeleteBuffers(3, more);
  Forget();
}

SceneDrawCache& DrawCacheOf(def_scene& s) {
  if (s.drawCache == nullptr) s.drawCache = new SceneDrawCache;
  SceneDrawCache& c = *s.drawCache;
  if (c.epoch != FastContext().epoch) {
    c.Forget();
    c.epoch = FastContext().epoch;
  }
  return c;
}

void ReleaseSceneDrawCache(SceneDrawCache* cache) {
  if (cache == nullptr) return;
  // Names of a context set up since then are not ours to delete.
  if (cache->epoch == FastContext().epoch && FastContext().available) cache->Delete();
  delete cache;
}

void ForgetSceneTopology(SceneDrawCache* cache) {
  if (cache != nullptr) cache->topologyValid = false;
}

namespace {

void Upload(GLuint buffer, const std::vector<float>& data) {
  glBindBuffer(GL_TEXTURE_BUFFER, buffer);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
  glBufferData(GL_TEXTURE_BUFFER, bytes, data.empty() ? nullptr : data.data(), GL_DYNAMIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += bytes;
}

void EnsureNodeBuffers(NodeCache& c, int nodes) {
  if (c.buffers[0] == 0) {
    glGenBuffers(kNodeArrays, c.buffers);
    glGenTextures(kNodeArrays, c.textures);
  }
  if (c.count != nodes) {
    c.count = nodes;
    c.content = NodeCache::kNothing;
  }
}

// The largest |ref| and the largest |real - ref| + |imag - ref| over every
// coordinate of the mode, found again only for another mode.
void MeasureMode(const def_scene& s, NodeCache& c) {
  const def_modal_motion& m = s.modalMotion;
  if (c.scaleSerial == m.modeSerial && c.scaleNodes == s.nbrNodes && c.scaleArrays[0] == m.refPos &&
      c.scaleArrays[1] == m.realPos && c.scaleArrays[2] == m.imagPos)
    return;
  double ref = 0.0, motion = 0.0;
  for (long j = 0; j < 3L * s.nbrNodes; ++j) {
    const double r = m.refPos[j];
    ref = std::fmax(ref, std::fabs(r));
    motion = std::fmax(motion, std::fabs(m.realPos[j] - r) + std::fabs(m.imagPos[j] - r));
  }
  c.scaleSerial = m.modeSerial;
  c.scaleNodes = s.nbrNodes;
  c.scaleArrays[0] = m.refPos;
  c.scaleArrays[1] = m.realPos;
  c.scaleArrays[2] = m.imagPos;
  c.refScale = ref;
  c.motionScale = motion;
}

// Whether every node stands where the recorded mode motion puts it. Every
// node is checked: whatever wrote the positions another way, at one node or
// all, is drawn as written. The tolerance, a billionth of the mode's size,
// lies far above the rounding of the animation's own formula and far below
// what single-precision drawing can show.
bool ModalMotionHolds(const def_scene& s, NodeCache& c) {
  const def_modal_motion& m = s.modalMotion;
  if (!m.valid || s.nbrImages == 0 || m.refPos == nullptr || m.realPos == nullptr ||
      m.imagPos == nullptr)
    return false;
  MeasureMode(s, c);
  const double tol = 1e-9 * (c.refScale + std::fabs(m.factor) * c.motionScale);
  const double fc = m.factor * m.cosT, fs = m.factor * m.sinT;
  const double* r = m.refPos;
  const double* a = m.realPos;
  const double* b = m.imagPos;
  for (int i = 0; i < s.nbrNodes; ++i, r += 3, a += 3, b += 3) {
    const def_node& p = s.nodes[i];
    const double ex = p.x - (r[0] + fc * (a[0] - r[0]) + fs * (b[0] - r[0]));
    const double ey = p.y - (r[1] + fc * (a[1] - r[1]) + fs * (b[1] - r[1]));
    const double ez = p.z - (r[2] + fc * (a[2] - r[2]) + fs * (b[2] - r[2]));
    if (!(std::fabs(ex) <= tol && std::fabs(ey) <= tol && std::fabs(ez) <= tol)) return false;
  }
  return true;
}

// The mode's arrays into the node buffers, once a mode.
void UploadMode(const def_scene& s, NodeCache& c) {
  const def_modal_motion& m = s.modalMotion;
  const int n = s.nbrNodes;
  const double* arrays[3] = {m.refPos, m.realPos, m.imagPos};
  std::vector<float> texels;
  for (int k = 0; k < kNodeArrays; ++k) {
    texels.assign(static_cast<size_t>(n) * 4, 0.0f);
    for (int i = 0; i < n; ++i)
      for (int a = 0; a < 3; ++a) {
        const long j = 3L * i + a;
        const double v = k == 0 ? m.refPos[j] : arrays[k][j] - m.refPos[j];
        texels[4 * static_cast<size_t>(i) + a] = static_cast<float>(v);
      }
    Upload(c.buffers[k], texels);
  }
  c.content = NodeCache::kMode;
  c.modeSerial = m.modeSerial;
  for (int k = 0; k < 3; ++k) c.modeArrays[k] = arrays[k];
  c.last.clear();
  c.lastCos = 2.0;  // a new mode: the drawn positions change
  ++FASTDRAW_STATS.modeUploads;
}

// Positions as stored: uploaded again only when one of them changed; false
// when they are the ones last uploaded.
bool UploadPositions(const def_scene& s, NodeCache& c) {
  const int n = s.nbrNodes;
  bool same = c.content == NodeCache::kPositions && c.last.size() == static_cast<size_t>(n) * 4;
  if (same) {
    const float* l = c.last.data();
    for (int i = 0; i < n && same; ++i) {
      const float p[3] = {static_cast<float>(s.nodes[i].x), static_cast<float>(s.nodes[i].y),
                          static_cast<float>(s.nodes[i].z)};
      same = std::memcmp(p, l + 4 * static_cast<size_t>(i), sizeof p) == 0;
    }
  }
  if (same) return false;
  // Kept in the buffer's own layout: compared next time, uploaded as it is.
  c.last.resize(static_cast<size_t>(n) * 4);
  for (int i = 0; i < n; ++i) {
    float* l = &c.last[4 * static_cast<size_t>(i)];
    l[0] = static_cast<float>(s.nodes[i].x);
    l[1] = static_cast<float>(s.nodes[i].y);
    l[2] = static_cast<float>(s.nodes[i].z);
    l[3] = 0.0f;
  }
  Upload(c.buffers[0], c.last);
  if (c.content != NodeCache::kPositions) {
    // The other two stay empty-sized but valid for the buffer textures.
    const std::vector<float> empty(4, 0.0f);
    Upload(c.buffers[1], empty);
    Upload(c.buffers[2], empty);
  }
  c.content = NodeCache::kPositions;
  c.lastCos = c.lastSin = 2.0;
  ++FASTDRAW_STATS.positionUploads;
  return true;
}

}  // namespace

void UpdateNodes(const def_scene& s, SceneDrawCache& c, float modal[2]) {
  NodeCache& nc = c.nodes;
  EnsureNodeBuffers(nc, s.nbrNodes);
  modal[0] = modal[1] = 0.0f;
  FASTDRAW_STATS.modalShader = 0;
  if (ModalMotionHolds(s, nc)) {
    const def_modal_motion& m = s.modalMotion;
    if (nc.content != NodeCache::kMode || nc.modeSerial != m.modeSerial || nc.modeArrays[0] != m.refPos ||
        nc.modeArrays[1] != m.realPos || nc.modeArrays[2] != m.imagPos)
      UploadMode(s, nc);
    if (nc.lastCos != m.cosT || nc.lastSin != m.sinT || nc.lastFactor != m.factor) {
      ++c.positionsGeneration;
      nc.lastCos = m.cosT;
      nc.lastSin = m.sinT;
      nc.lastFactor = m.factor;
    }
    modal[0] = static_cast<float>(m.factor * m.cosT);
    modal[1] = static_cast<float>(m.factor * m.sinT);
    FASTDRAW_STATS.modalShader = 1;
    return;
  }
  if (UploadPositions(s, nc)) ++c.positionsGeneration;
}

namespace {

bool ValidNode(const def_scene& s, int i) { return i >= 0 && i < s.nbrNodes; }

// The edges naming nodes of the scene: node, other node, colour index.
std::vector<int> EdgeList(const def_scene& s) {
  std::vector<int> list;
  list.reserve(static_cast<size_t>(s.nbrEdges > 0 ? s.nbrEdges : 0) * 3);
  for (int i = 0; i < s.nbrEdges && s.edges != nullptr; ++i) {
    const def_edge& e = s.edges[i];
    if (!ValidNode(s, e.node1) || !ValidNode(s, e.node2)) continue;
    list.insert(list.end(), {e.node1, e.node2, SafeColourIndex(e.color)});
  }
  return list;
}

// Lines (node, other node, colour; 3 ints each) into a buffer of two
// vertices a line, (node, other node, colour) and (other node, node,
// colour); returns the number of lines.
GLsizei UploadLines(GLuint buffer, const std::vector<int>& lines) {
  std::vector<GLint> vertices;
  vertices.reserve(2 * lines.size());
  for (size_t k = 0; k + 2 < lines.size(); k += 3) {
    const GLint v[6] = {lines[k], lines[k + 1], lines[k + 2], lines[k + 1], lines[k], lines[k + 2]};
    vertices.insert(vertices.end(), v, v + 6);
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLint)),
               vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += static_cast<long>(vertices.size() * sizeof(GLint));
  return static_cast<GLsizei>(vertices.size() / 6);
}

// Sides: their vertices fanning out from the first; positions and normals
// are written by UpdateSides.
void ReadSides(const def_scene& s, SideCache& c) {
  c.nodes.clear();
  c.starts.clear();
  c.colours.clear();
  std::vector<GLuint> indices;
  for (int i = 0; i < s.nbrSides && s.sides != nullptr; ++i) {
    const def_side& sd = s.sides[i];
    if (sd.nbrVertices < 3 || sd.vertices == nullptr) continue;
    bool valid = true;
    for (int k = 0; k < sd.nbrVertices && valid; ++k) valid = ValidNode(s, sd.vertices[k]);
    if (!valid) continue;
    const GLuint base = static_cast<GLuint>(c.nodes.size());
    c.starts.push_back(static_cast<GLint>(base));
    c.colours.push_back(SafeColourIndex(sd.color));
    for (int k = 0; k < sd.nbrVertices; ++k) c.nodes.push_back(sd.vertices[k]);
    for (int k = 1; k + 1 < sd.nbrVertices; ++k) {
      indices.push_back(base);
      indices.push_back(base + k);
      indices.push_back(base + k + 1);
    }
  }
  c.starts.push_back(static_cast<GLint>(c.nodes.size()));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
               indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += static_cast<long>(indices.size() * sizeof(GLuint));
  c.indexCount = static_cast<GLsizei>(indices.size());
  c.builtFor = 0;
}

}  // namespace

void UpdateTopology(const def_scene& s, SceneDrawCache& c) {
  if (c.topologyValid && c.edgesFrom == s.edges && c.edgesCount == s.nbrEdges &&
      c.sidesFrom == s.sides && c.sidesCount == s.nbrSides && c.topologyNodes == s.nbrNodes)
    return;
  EdgeCache& e = c.edges;
  SideCache& sd = c.sides;
  if (e.lineBuffer == 0) {
    glGenBuffers(1, &e.lineBuffer);
    glGenTextures(1, &e.lineTexture);
    glGenBuffers(1, &sd.vertexBuffer);
    glGenBuffers(1, &sd.indexBuffer);
  }
  e.edgeCount = UploadLines(e.lineBuffer, EdgeList(s));
  // Straight runs are looked for when positions are drawn as stored.
  e.runsFound = false;
  e.runLineCount = 0;
  e.runs = EdgeRuns();
  ReadSides(s, sd);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  c.topologyValid = true;
  c.edgesFrom = s.edges;
  c.sidesFrom = s.sides;
  c.edgesCount = s.nbrEdges;
  c.sidesCount = s.nbrSides;
  c.topologyNodes = s.nbrNodes;
  ++FASTDRAW_STATS.topologyUploads;
}

EdgeLines UpdateEdgeLines(const def_scene& s, SceneDrawCache& c) {
  EdgeCache& e = c.edges;
  const bool asStored = c.nodes.content == NodeCache::kPositions;
  if (asStored && !e.runsFound) {
    FindEdgeRuns(EdgeList(s), s.nodes, s.nbrNodes, e.runs);
    if (e.runs.edgesInRuns > 0) {
      if (e.runBuffer == 0) {
        glGenBuffers(1, &e.runBuffer);
        glGenTextures(1, &e.runTexture);
      }
      e.runLineCount = UploadLines(e.runBuffer, e.runs.lines);
    }
    // Only the runs' nodes are needed from now on.
    std::vector<int>().swap(e.runs.lines);
    e.runs.runNodes.shrink_to_fit();
    e.runs.runStarts.shrink_to_fit();
    // Found at the positions drawn now.
    e.runsFound = true;
    e.runsStraight = true;
    e.runsCheckedFor = c.positionsGeneration;
  } else if (e.runLineCount > 0 && asStored && e.runsCheckedFor != c.positionsGeneration) {
    e.runsStraight = EdgeRunsStraight(e.runs, s.nodes);
    e.runsCheckedFor = c.positionsGeneration;
  }
  // A mode moved by the shader bends the runs: edge by edge then.
  EdgeLines lines;
  if (e.runLineCount > 0 && asStored && e.runsStraight) {
    lines.buffer = e.runBuffer;
    lines.texture = e.runTexture;
    lines.count = e.runLineCount;
  } else {
    lines.buffer = e.lineBuffer;
    lines.texture = e.lineTexture;
    lines.count = e.edgeCount;
  }
  return lines;
}

void UpdateSides(const def_scene& s, SceneDrawCache& c) {
  SideCache& sd = c.sides;
  if (sd.builtFor == c.positionsGeneration || sd.indexCount == 0) return;
  sd.vertices.resize(sd.nodes.size());
  const size_t sides = sd.colours.size();
  for (size_t f = 0; f < sides; ++f) {
    const GLint first = sd.starts[f], end = sd.starts[f + 1];
    float v[3][3];
    for (int k = 0; k < 3; ++k) {
      const def_node& p = s.nodes[sd.nodes[first + k]];
      v[k][0] = static_cast<float>(p.x);
      v[k][1] = static_cast<float>(p.y);
      v[k][2] = static_cast<float>(p.z);
    }
    float n[3];
    calcNormal(v, n);
    for (GLint k = first; k < end; ++k) {
      const def_node& p = s.nodes[sd.nodes[k]];
      SideVertex& out = sd.vertices[k];
      out.p[0] = static_cast<float>(p.x);
      out.p[1] = static_cast<float>(p.y);
      out.p[2] = static_cast<float>(p.z);
      std::memcpy(out.n, n, sizeof n);
      out.colourAndNode = (sd.nodes[k] << 4) | sd.colours[f];
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, sd.vertexBuffer);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(sd.vertices.size() * sizeof(SideVertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, sd.vertices.data(), GL_DYNAMIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += bytes;
  sd.builtFor = c.positionsGeneration;
}

bool UpdateValues(def_scene& s, SceneDrawCache& c) {
  const ShapeField* f = SceneField(s);
  if (f == nullptr || f->position.size() != static_cast<size_t>(s.nbrNodes)) return false;
  ValueCache& v = c.values;
  if (v.buffer == 0) {
    glGenBuffers(1, &v.buffer);
    glGenTextures(1, &v.texture);
  }
  if (v.generation != f->generation) {
    glBindBuffer(GL_TEXTURE_BUFFER, v.buffer);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(f->position.size() * sizeof(float));
    glBufferData(GL_TEXTURE_BUFFER, bytes, f->position.data(), GL_STREAM_DRAW);
    FASTDRAW_STATS.bytesUploaded += bytes;
    v.generation = f->generation;
  }
  v.quantity = f->quantity;
  return true;
}

const UndeformedCache* UpdateUndeformed(def_scene& s, SceneDrawCache& c) {
  const UndeformedLines* lines = SceneUndeformed(s);
  if (lines == nullptr || lines->nodes.empty()) return nullptr;
  UndeformedCache& u = c.undeformed;
  if (u.valid && u.serial == s.shape.serial && u.linesGeneration == lines->generation) return &u;
  if (u.buffer == 0) {
    glGenBuffers(1, &u.buffer);
    glGenBuffers(1, &u.indexBuffer);
  }
  // Every node once and the lines as pairs of nodes: a node shared by
  // several lines is transformed once. The reference shape does not move: a
  // chain of its lines (a row of a mesh) is drawn as the fewest lines within
  // UNDEFORMED_TOLERANCE of the model's size of its every node.
  const double* ref = s.shape.refPos;
  std::vector<float> positions(3 * static_cast<size_t>(s.nbrNodes));
  std::vector<def_node> at(static_cast<size_t>(s.nbrNodes));
  for (int i = 0; i < s.nbrNodes; ++i) {
    def_node& n = at[static_cast<size_t>(i)];
    n.x = ref[3L * i], n.y = ref[3L * i + 1], n.z = ref[3L * i + 2];
    for (int a = 0; a < 3; ++a) positions[3 * static_cast<size_t>(i) + a] = static_cast<float>(ref[3L * i + a]);
  }
  glBindBuffer(GL_ARRAY_BUFFER, u.buffer);
  GLsizeiptr bytes = static_cast<GLsizeiptr>(positions.size() * sizeof(float));
  glBufferData(GL_ARRAY_BUFFER, bytes, positions.data(), GL_STATIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += bytes;
  std::vector<int> segments;
  segments.reserve(lines->nodes.size() / 2 * 3);
  for (size_t k = 0; k + 1 < lines->nodes.size(); k += 2)
    segments.insert(segments.end(),
                    {lines->nodes[k], lines->nodes[k + 1], static_cast<int>(k / 2) < lines->edgePairs ? 0 : 1});
  std::vector<int> simplified;
  SimplifiedEdgeLines(segments, at.data(), s.nbrNodes, UNDEFORMED_TOLERANCE * SceneDiagonal(s), simplified);
  std::vector<GLuint> indices;
  indices.reserve(simplified.size());
  GLsizei edgeVertices = 0;
  for (int kind = 0; kind < 2; ++kind)
    for (size_t k = 0; k + 2 < simplified.size(); k += 3) {
      if (simplified[k + 2] != kind) continue;
      indices.push_back(static_cast<GLuint>(simplified[k]));
      indices.push_back(static_cast<GLuint>(simplified[k + 1]));
      if (kind == 0) edgeVertices += 2;
    }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.indexBuffer);
  bytes = static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint));
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, indices.data(), GL_STATIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += bytes;
  u.edgeVertices = edgeVertices;
  u.vertices = static_cast<GLsizei>(indices.size());
  u.serial = s.shape.serial;
  u.linesGeneration = lines->generation;
  u.valid = true;
  return &u;
}
