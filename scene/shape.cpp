// Reading a shape: the settings, displacements and their maxima, the colour
// field of a frame, the legend's values, the picked node and its report, and
// the undeformed shape's lines. The overlays drawn over a frame are in
// shape_overlay.cpp.
#include "scene/shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "scene/colour_maps.h"
#include "scene/render.h"
#include "scene/text.h"
#include "view/camera.h"

// Keeps the settings and the picked node as globals, and gives each scene a lazily made
// SceneShapeCache holding two results: the colour field and the undeformed line pairs. SceneField
// reuses its field only while every input it recorded, the frame counter included, still matches,
// so the field is computed at most once a frame. SceneUndeformed reuses its lines until the edge
// or side arrays, their counts or the node count change, since positions do not enter them. Both
// bump one shared generation counter, so a reader can tell a new result from an old one.
// CurrentLegend reads the field of the first shown scene that has one.
int SHOWUNDEFORMED = 0;
int COLOUR_BY = COLOUR_OFF;
int COLOUR_MAP = MAP_UNIFORM;
int COLOUR_RANGE = RANGE_CYCLE;
int SHOWLABELS = 0;
def_scene* PICKED_SCENE = nullptr;
int PICKED_NODE = -1;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fields and lines computed so far: their generations.
unsigned long gGenerations = 0;

std::string& Unit() {
  static std::string unit;
  return unit;
}

}  // namespace

// Each key records an input the field or the lines were computed from; any mismatch in SceneField
// or SceneUndeformed forces a new computation.
struct SceneShapeCache {
  // The field and what it was computed for.
  ShapeField field;
  bool fieldValid = false;
  unsigned long frame = 0;
  int quantity = -1, map = -1, range = -1, image = 0, nodes = -1;
  unsigned serial = 0;
  double cosT = 0.0, sinT = 0.0, factor = 0.0;
  const def_node* nodesFrom = nullptr;
  // The undeformed lines and the topology they were made from.
  UndeformedLines lines;
  bool linesValid = false;
  const def_edge* edgesFrom = nullptr;
  const def_side* sidesFrom = nullptr;
  int edgesCount = -1, sidesCount = -1, linesNodes = -1;
};

// Null becomes empty, line breaks and tabs become spaces, and anything past 24 bytes is dropped.
void SetLengthUnit(const char* unit) {
  // Kept short and on one line: it is drawn in the legend's title.
  std::string u = unit != nullptr ? unit : "";
  for (char& c : u)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  if (u.size() > 24) u.resize(24);
  Unit() = u;
}

const std::string& GetLengthUnit() { return Unit(); }

// Worked example: a node with R = (3, 0, 0) and I = (0, 4, 0) gives A = 9, B = 16, C = 0, half =
// -3.5 and square = 12.5 + 3.5 = 16, so |d| is 4, and the x and y maxima are 3 and 4. The outputs
// are zeroed first, so missing arrays or no nodes leave all four at 0.
void CycleMaxima(int nodes, const double* refPos, const double* realPos, const double* imagPos,
                 double out[4]) {
  for (int k = 0; k < 4; ++k) out[k] = 0.0;
  if (nodes <= 0 || refPos == nullptr || realPos == nullptr || imagPos == nullptr) return;
  double largestSquare = 0.0;
  for (int i = 0; i < nodes; ++i) {
    double A = 0.0, B = 0.0, C = 0.0;
    for (int a = 0; a < 3; ++a) {
      const long j = 3L * i + a;
      const double r = realPos[j] - refPos[j], m = imagPos[j] - refPos[j];
      A += r * r;
      B += m * m;
      C += r * m;
      const double component = std::hypot(r, m);
      if (component > out[a + 1]) out[a + 1] = component;
    }
    const double half = 0.5 * (A - B);
    const double square = 0.5 * (A + B) + std::sqrt(half * half + C * C);
    if (square > largestSquare) largestSquare = square;
  }
  out[0] = std::sqrt(largestSquare);
}

namespace {

// A scene with both parts but no images does not count as a mode.
bool HasMode(const def_scene& s) {
  return s.shape.realPos != nullptr && s.shape.imagPos != nullptr && s.nbrImages > 0;
}

bool Eligible(const def_scene& s) { return s.shape.refPos != nullptr && s.nodes != nullptr && s.nbrNodes > 0; }

// The displacement of node i of an eligible scene.
void Displacement(const def_scene& s, int i, bool mode, double d[3]) {
  const def_shape& sh = s.shape;
  const double* r = sh.refPos + 3L * i;
  // For a mode the displacement comes from its parts and phase, not from the drawn positions, so
  // the deformation factor does not enter it.
  if (mode) {
    const double* a = sh.realPos + 3L * i;
    const double* b = sh.imagPos + 3L * i;
    for (int k = 0; k < 3; ++k) d[k] = (a[k] - r[k]) * sh.cosT + (b[k] - r[k]) * sh.sinT;
    return;
  }
  // Otherwise it is read back from the drawn position, with a zero or non-finite factor taken as
  // 1. For example, reference x 10, drawn x 12 and factor 100 give dx = 0.02.
  const def_node& n = s.nodes[i];
  const double k = sh.factor != 0.0 && std::isfinite(sh.factor) ? sh.factor : 1.0;
  d[0] = (n.x - r[0]) / k;
  d[1] = (n.y - r[1]) / k;
  d[2] = (n.z - r[2]) / k;
}

// The phase of a node's largest complex component, degrees.
double NodePhase(const def_scene& s, int i) {
  const def_shape& sh = s.shape;
  double best = -1.0, phase = 0.0;
  for (int a = 0; a < 3; ++a) {
    const long j = 3L * i + a;
    const double r = sh.realPos[j] - sh.refPos[j], m = sh.imagPos[j] - sh.refPos[j];
    const double amplitude = r * r + m * m;
    if (amplitude > best) {
      best = amplitude;
      phase = amplitude > 0.0 ? std::atan2(m, r) * 180.0 / kPi : 0.0;
    }
  }
  return phase;
}

ColourMapShape ShapeOf(int quantity) {
  if (quantity == COLOUR_PHASE) return MAP_CYCLIC;
  return quantity == COLOUR_MAGNITUDE ? MAP_SEQUENTIAL : MAP_DIVERGING;
}

SceneShapeCache& CacheOf(def_scene& s) {
  if (s.shapeCache == nullptr) s.shapeCache = new SceneShapeCache;
  return *s.shapeCache;
}

// Fills every node's value and then its place on the map. The phase quantity keeps its fixed
// range; the others take the cycle's known maximum or the frame's own.
void ComputeField(def_scene& s, ShapeField& f) {
  const int n = s.nbrNodes;
  const bool mode = HasMode(s);
  const int q = COLOUR_BY;
  f.quantity = q;
  f.value.resize(static_cast<size_t>(n));
  f.position.resize(static_cast<size_t>(n));
  double frameMax[4] = {0.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < n; ++i) {
    double v = 0.0;
    if (q == COLOUR_PHASE) {
      v = NodePhase(s, i);
    } else {
      double d[3];
      Displacement(s, i, mode, d);
      const double m = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // A non-finite magnitude stays out of the frame maxima but is still stored as the node's
      // value.
      if (std::isfinite(m)) {
        frameMax[0] = std::fmax(frameMax[0], m);
        for (int a = 0; a < 3; ++a) frameMax[a + 1] = std::fmax(frameMax[a + 1], std::fabs(d[a]));
      }
      v = q == COLOUR_MAGNITUDE ? m : d[q - COLOUR_X];
    }
    f.value[static_cast<size_t>(i)] = static_cast<float>(v);
  }
  // Index into the maxima: 0 for |d|, 1 to 3 for x, y and z. Only quantities other than phase read
  // it.
  const int slot = q == COLOUR_MAGNITUDE ? 0 : q - COLOUR_X + 1;
  if (q == COLOUR_PHASE) {
    f.lo = -180.0;
    f.hi = 180.0;
  } else {
    const bool cycle = COLOUR_RANGE == RANGE_CYCLE && s.shape.maxKnown;
    const double top = cycle ? s.shape.maxDisplacement[slot] : frameMax[slot];
    f.hi = std::isfinite(top) ? top : 0.0;
    // The ranges are symmetric, so zero displacement always sits at 0.5 on a diverging map. For
    // example, hi 2 and dx -1 give (-1 + 2) / 4 = 0.25.
    f.lo = q == COLOUR_MAGNITUDE ? 0.0 : -f.hi;
  }
  for (int i = 0; i < n; ++i) {
    const double t = FieldPosition(f, f.value[static_cast<size_t>(i)]);
    // Clamped because a value can fall outside the span, for instance beyond a cycle maximum that
    // is not kept up to date.
    f.position[static_cast<size_t>(i)] = static_cast<float>(t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
  }
}

std::string ValueText(double v) {
  // A tiny negative value would otherwise print as "-0".
  if (std::fabs(v) < 1e-300) v = 0.0;  // no "-0"
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

}  // namespace

bool NodeDisplacement(const def_scene& s, int i, double d[3]) {
  if (!Eligible(s) || i < 0 || i >= s.nbrNodes) return false;
  Displacement(s, i, HasMode(s), d);
  return true;
}

// A non-finite value maps to 0. With an empty span, a magnitude maps to the bottom and a signed or
// phase value to the middle. For example, phase 90 on -180..180 gives 0.75.
double FieldPosition(const ShapeField& f, double value) {
  if (!std::isfinite(value)) return 0.0;
  const double span = f.hi - f.lo;
  if (!(span > 0.0)) return f.quantity == COLOUR_MAGNITUDE ? 0.0 : 0.5;
  return (value - f.lo) / span;
}

void FieldColour(const ShapeField& f, int i, float rgb[3]) {
  // An index outside the field is coloured as position 0.
  const double t = i >= 0 && static_cast<size_t>(i) < f.position.size() ? f.position[static_cast<size_t>(i)] : 0.0;
  MapColour(COLOUR_MAP, ShapeOf(f.quantity), t, rgb);
}

// The pointer stays valid until this scene's field is next recomputed or the scene is destroyed.
const ShapeField* SceneField(def_scene& s) {
  const int q = COLOUR_BY;
  if (q <= COLOUR_OFF || q > COLOUR_PHASE || !Eligible(s)) return nullptr;
  if (q == COLOUR_PHASE && !HasMode(s)) return nullptr;
  SceneShapeCache& c = CacheOf(s);
  const def_shape& sh = s.shape;
  if (c.fieldValid && c.frame == FRAMES_DRAWN && c.quantity == q && c.map == COLOUR_MAP &&
      c.range == COLOUR_RANGE && c.image == s.curImage && c.nodes == s.nbrNodes && c.nodesFrom == s.nodes &&
      c.serial == sh.serial && c.cosT == sh.cosT && c.sinT == sh.sinT && c.factor == sh.factor)
    return &c.field;
  ComputeField(s, c.field);
  c.field.generation = ++gGenerations;
  c.fieldValid = true;
  c.frame = FRAMES_DRAWN;
  c.quantity = q;
  c.map = COLOUR_MAP;
  c.range = COLOUR_RANGE;
  c.image = s.curImage;
  c.nodes = s.nbrNodes;
  c.nodesFrom = s.nodes;
  c.serial = sh.serial;
  c.cosT = sh.cosT;
  c.sinT = sh.sinT;
  c.factor = sh.factor;
  return &c.field;
}

bool CurrentLegend(Legend& out) {
  // The scene count is clamped to the slot range before the list is scanned.
  const int count = n_scene < 0 ? 0 : (n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene);
  const ShapeField* f = nullptr;
  for (int j = 0; j < count && f == nullptr; ++j)
    if (SCENE[j] != nullptr && SCENE[j]->Hidden() == 0) f = SceneField(*SCENE[j]);
  if (f == nullptr) return false;
  out = Legend();
  out.quantity = f->quantity;
  out.lo = f->lo;
  out.hi = f->hi;
  static const char* const names[] = {"", "|d|", "dx", "dy", "dz", "phase"};
  // Indexed by quantity; a field's quantity is always 1 to 5, so the empty first entry is never
  // read.
  out.title = names[f->quantity];
  if (f->quantity == COLOUR_PHASE) out.title += " (deg)";
  else if (!GetLengthUnit().empty()) out.title += " (" + GetLengthUnit() + ")";
  constexpr int kTicks = 5;
  for (int k = 0; k < kTicks; ++k) {
    // The top tick is hi itself rather than a computed step, so no rounding shifts it. For
    // example, lo -2 and hi 2 give -2, -1, 0, 1, 2.
    const double v = k + 1 == kTicks ? f->hi : f->lo + (f->hi - f->lo) * k / (kTicks - 1);
    out.values.push_back(v);
    out.texts.push_back(ValueText(v));
  }
  // Top right of the canvas: the title, then the bar with its values on its left.
  const int margin = 8, width = 14;
  const int line = TextReady() ? TextLineHeight() : 12;
  // Half the canvas height, clamped to 40..160 pixels: a 600-pixel canvas gives 160. The bar
  // starts 22 pixels from the right edge.
  int height = _GLOB_H / 2;
  if (height > 160) height = 160;
  if (height < 40) height = 40;
  out.bar[0] = _GLOB_W - margin - width;
  out.bar[1] = margin + line + 4;
  out.bar[2] = width;
  out.bar[3] = height;
  return true;
}

void SetPickedNode(def_scene* s, int node) {
  // A null scene or a node outside the scene clears the pick rather than keeping the old one.
  if (s == nullptr || node < 0 || node >= s->nbrNodes) {
    ClearPickedNode();
    return;
  }
  PICKED_SCENE = s;
  PICKED_NODE = node;
}

void ClearPickedNode() {
  PICKED_SCENE = nullptr;
  PICKED_NODE = -1;
}

void ForgetPickedScene(const def_scene* s) {
  if (PICKED_SCENE == s) ClearPickedNode();
}

bool ReportNode(const def_scene& s, int node, NodeReport& out) {
  if (node < 0 || node >= s.nbrNodes || s.nodes == nullptr) return false;
  out = NodeReport();
  const def_node& n = s.nodes[node];
  std::memcpy(out.name, n.name, sizeof n.name);
  // A node name may fill all 44 bytes without a NUL, so the report's 45th byte terminates it.
  out.name[sizeof n.name] = '\0';
  out.position[0] = n.x, out.position[1] = n.y, out.position[2] = n.z;
  for (int a = 0; a < 3; ++a) out.reference[a] = out.position[a];
  // Without a reference shape the reference stays equal to the position, and no displacement is
  // reported.
  if (!Eligible(s)) return true;
  for (int a = 0; a < 3; ++a) out.reference[a] = s.shape.refPos[3L * node + a];
  out.hasDisplacement = NodeDisplacement(s, node, out.displacement);
  if (HasMode(s)) {
    out.modal = true;
    for (int a = 0; a < 3; ++a) {
      const long j = 3L * node + a;
      const double r = s.shape.realPos[j] - s.shape.refPos[j], m = s.shape.imagPos[j] - s.shape.refPos[j];
      out.amplitude[a] = std::hypot(r, m);
      out.phase[a] = out.amplitude[a] > 0.0 ? std::atan2(m, r) * 180.0 / kPi : 0.0;
    }
  }
  return true;
}

std::string NodeReportText(const NodeReport& r) {
  char text[512];
  int at = std::snprintf(text, sizeof text, "Node %s (%.6g, %.6g, %.6g)", r.name[0] ? r.name : "?", r.reference[0],
                         r.reference[1], r.reference[2]);
  // snprintf returns the length it wanted, so once the text is truncated, at reaches the buffer
  // size and later parts are skipped.
  if (r.hasDisplacement && at > 0 && at < static_cast<int>(sizeof text))
    at += std::snprintf(text + at, sizeof text - at, " d=(%.4g, %.4g, %.4g)", r.displacement[0], r.displacement[1],
                        r.displacement[2]);
  if (r.modal && at > 0 && at < static_cast<int>(sizeof text))
    std::snprintf(text + at, sizeof text - at, " amp/phase x %.4g/%.0f y %.4g/%.0f z %.4g/%.0f", r.amplitude[0],
                  r.phase[0], r.amplitude[1], r.phase[1], r.amplitude[2], r.phase[2]);
  return text;
}

// Topology changes rebuild the lines, but moving nodes never does, because the lines hold node
// numbers only.
const UndeformedLines* SceneUndeformed(def_scene& s) {
  if (!Eligible(s)) return nullptr;
  SceneShapeCache& c = CacheOf(s);
  if (c.linesValid && c.edgesFrom == s.edges && c.edgesCount == s.nbrEdges && c.sidesFrom == s.sides &&
      c.sidesCount == s.nbrSides && c.linesNodes == s.nbrNodes)
    return &c.lines;
  const int n = s.nbrNodes;
  auto valid = [n](int i) { return i >= 0 && i < n; };
  // Packs the smaller node number high, so a-b and b-a give one key and sorting plus unique keeps
  // each pair once.
  auto key = [](int a, int b) {
    const uint32_t lo = static_cast<uint32_t>(a < b ? a : b), hi = static_cast<uint32_t>(a < b ? b : a);
    return (static_cast<uint64_t>(lo) << 32) | hi;
  };
  std::vector<uint64_t> edges, outlines;
  for (int i = 0; i < s.nbrEdges && s.edges != nullptr; ++i) {
    const def_edge& e = s.edges[i];
    if (valid(e.node1) && valid(e.node2) && e.node1 != e.node2) edges.push_back(key(e.node1, e.node2));
  }
  for (int i = 0; i < s.nbrSides && s.sides != nullptr; ++i) {
    const def_side& sd = s.sides[i];
    if (sd.nbrVertices < 2 || sd.vertices == nullptr) continue;
    for (int k = 0; k < sd.nbrVertices; ++k) {
      // The modulo closes each outline from the last vertex back to the first. A two-vertex side
      // yields its pair twice, and the duplicate is removed below.
      const int a = sd.vertices[k], b = sd.vertices[(k + 1) % sd.nbrVertices];
      if (valid(a) && valid(b) && a != b) outlines.push_back(key(a, b));
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::sort(outlines.begin(), outlines.end());
  outlines.erase(std::unique(outlines.begin(), outlines.end()), outlines.end());
  UndeformedLines& l = c.lines;
  l.nodes.clear();
  l.nodes.reserve(2 * (edges.size() + outlines.size()));
  for (uint64_t k : edges) l.nodes.insert(l.nodes.end(), {static_cast<int>(k >> 32), static_cast<int>(k & 0xffffffffu)});
  l.edgePairs = static_cast<int>(edges.size());
  // Outline pairs already drawn as edges are dropped. For example, an edge 0-1 and a side 0, 1, 2
  // give 0-1 as an edge, then 1-2 and 0-2 as outlines, with edgePairs 1.
  for (uint64_t k : outlines)
    if (!std::binary_search(edges.begin(), edges.end(), k))
      l.nodes.insert(l.nodes.end(), {static_cast<int>(k >> 32), static_cast<int>(k & 0xffffffffu)});
  l.generation = ++gGenerations;
  c.linesValid = true;
  c.edgesFrom = s.edges;
  c.edgesCount = s.nbrEdges;
  c.sidesFrom = s.sides;
  c.sidesCount = s.nbrSides;
  c.linesNodes = s.nbrNodes;
  return &l;
}

// Edges are a fixed 0.6 grey; outlines lie 45 % of the way from the background to that grey, so
// 0.27 on black and 0.82 on white.
void UndeformedColours(float edge[3], float outline[3]) {
  const float* bg = COULEUR[SafeColourIndex(_COULEUR_FOND)];
  for (int k = 0; k < 3; ++k) {
    edge[k] = 0.6f;
    outline[k] = bg[k] + 0.45f * (0.6f - bg[k]);
  }
}

void ReleaseSceneShapeCache(SceneShapeCache* c) { delete c; }
