// Nodes of dataset 2411, elements of dataset 2412 (beams as edges, shells as
// sides with their outlines, solids by their outer faces), results of
// dataset 2414 as mode shapes, and local coordinate systems applied to
// positions and displacements.
#include "readers/file_reader.h"
#include "readers/uff_fe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "readers/mode_list.h"
#include "readers/uff.h"
#include "readers/uff_csys.h"
#include "readers/uff_scan.h"
#include "readers/uff_text.h"
#include "scene/render.h"

namespace {

bool IsWord(const char* word, const char* text) { return std::strcmp(word, text) == 0; }
bool IsMinusOne(int count, char** words) { return count == 1 && IsWord(words[0], "-1"); }
bool IsCoordinate(double v) { return std::isfinite(v) && std::isfinite(static_cast<float>(v)); }

constexpr long kMaxNodes = 0x7fffffff / 4;
constexpr long kMaxElementNodes = 4096;

struct NodeRecord {
  char label[UFF_WORD_SIZE];
  long defSystem;
  long dispSystem;
  double xyz[3];
};

void PrintCount(const char* text, long long n) {
  char line[96];
  std::snprintf(line, sizeof line, "%s%lld", text, n);
  UffPrint(line);
}

// Dataset 15 as the node pass reads it, except that lines of blanks are
// skipped: label, definition system, displacement system, colour, x, y, z.
int ReadNodes15(std::istream& in, char** words, std::vector<NodeRecord>& nodes) {
  int count = 0;
  for (;;) {
    if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK15_CORRUPTED;
    if (IsMinusOne(count, words)) return UFF_OK;
    if (count == 0) continue;
    if (count < 7) return UFF_BLOCK15_CORRUPTED;
    NodeRecord r;
    std::snprintf(r.label, sizeof r.label, "%s", words[0]);
    r.defSystem = UffToLong(words[1]);
    r.dispSystem = UffToLong(words[2]);
    for (int a = 0; a < 3; ++a) r.xyz[a] = UffToDouble(words[4 + a]);
    if (static_cast<long>(nodes.size()) >= kMaxNodes) return UFF_NO_MEMORY;
    nodes.push_back(r);
  }
}

// Dataset 2411: record 1 label, export system, displacement system, colour;
// record 2 x, y, z in double precision (D exponents).
int ReadNodes2411(std::istream& in, char** words, std::vector<NodeRecord>& nodes) {
  int count = 0;
  for (;;) {
    if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK15_CORRUPTED;
    if (IsMinusOne(count, words)) return UFF_OK;
    if (count == 0) continue;
    if (count < 3) return UFF_BLOCK15_CORRUPTED;
    NodeRecord r;
    std::snprintf(r.label, sizeof r.label, "%s", words[0]);
    r.defSystem = UffToLong(words[1]);
    r.dispSystem = UffToLong(words[2]);
    if (ReadUffValues(in, 3, r.xyz, words) != 0) return UFF_BLOCK15_CORRUPTED;
    if (static_cast<long>(nodes.size()) >= kMaxNodes) return UFF_NO_MEMORY;
    nodes.push_back(r);
  }
}

// Reads `want` blank- or line-separated words (node labels) into labels.
int ReadLabels(std::istream& in, long want, std::vector<std::string>& labels, char** words) {
  labels.clear();
  int count = 0;
  while (static_cast<long>(labels.size()) < want) {
    if (GetWordsInLine(in, count, words) != 0) return 1;
    if (IsMinusOne(count, words)) return 1;
    if (count > want - static_cast<long>(labels.size()) || count > UFF_MAX_WORDS) return 1;
    for (int i = 0; i < count; ++i) labels.emplace_back(words[i]);
  }
  return 0;
}

// Element kinds by FE descriptor.
enum class Kind { Skip, Beam, Line, Spider, Shell, Solid };

struct Shape {
  Kind kind = Kind::Skip;
  int corners = 0;            // shells: 3 or 4; solids: 4, 6 or 8
  const int* cornerAt = nullptr;  // solids: positions of the corners in the node list
  int stride = 1;             // shells: corner every stride nodes
  long nodes = 0;             // node count the descriptor needs (0: any)
};

const int kTet4[4] = {0, 1, 2, 3};
const int kTet10[4] = {0, 2, 4, 9};
const int kWedge6[6] = {0, 1, 2, 3, 4, 5};
const int kWedge15[6] = {0, 2, 4, 9, 11, 13};
const int kWedge24[6] = {0, 3, 6, 15, 18, 21};
const int kHex8[8] = {0, 1, 2, 3, 4, 5, 6, 7};
const int kHex20[8] = {0, 2, 4, 6, 12, 14, 16, 18};
const int kHex32[8] = {0, 3, 6, 9, 20, 23, 26, 29};

Shape ShapeOf(long descriptor) {
  Shape s;
  switch (descriptor) {
    case 11: case 21: case 22: case 23: case 24: case 31: case 32:
      s.kind = Kind::Beam;
      return s;
    case 111: s.kind = Kind::Solid; s.corners = 4; s.cornerAt = kTet4; s.nodes = 4; return s;
    case 118: s.kind = Kind::Solid; s.corners = 4; s.cornerAt = kTet10; s.nodes = 10; return s;
    case 101: case 112: s.kind = Kind::Solid; s.corners = 6; s.cornerAt = kWedge6; s.nodes = 6; return s;
    case 102: case 113: s.kind = Kind::Solid; s.corners = 6; s.cornerAt = kWedge15; s.nodes = 15; return s;
    case 103: case 114: s.kind = Kind::Solid; s.corners = 6; s.cornerAt = kWedge24; s.nodes = 24; return s;
    case 104: case 115: s.kind = Kind::Solid; s.corners = 8; s.cornerAt = kHex8; s.nodes = 8; return s;
    case 105: case 116: s.kind = Kind::Solid; s.corners = 8; s.cornerAt = kHex20; s.nodes = 20; return s;
    case 106: case 117: s.kind = Kind::Solid; s.corners = 8; s.cornerAt = kHex32; s.nodes = 32; return s;
    case 122: s.kind = Kind::Spider; return s;
    default: break;
  }
  // Plane stress, plane strain, plates, membranes, axisymmetric solids and
  // thin shells: 41-46 ... 91-96; the last digit gives the shape and order.
  const long family = descriptor / 10, d = descriptor % 10;
  if (family >= 4 && family <= 9 && d >= 1 && d <= 6) {
    s.kind = Kind::Shell;
    s.corners = d <= 3 ? 3 : 4;
    s.stride = (d - 1) % 3 + 1;
    s.nodes = s.corners * s.stride;
    return s;
  }
  // Two-node elements (rigid bars, springs, dampers, gaps, axisymmetric
  // shells) are drawn as lines; single-node ones (masses) are not drawn.
  s.kind = Kind::Line;
  return s;
}

// The faces of the solids, by corner positions (0-based), any orientation:
// each is turned to face away from its element's centre.
const int kTetFaces[4][4] = {{0, 1, 2, -1}, {0, 1, 3, -1}, {1, 2, 3, -1}, {0, 2, 3, -1}};
const int kWedgeFaces[5][4] = {{0, 1, 2, -1}, {3, 4, 5, -1}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
const int kHexFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

struct Face {
  int v[4];
  int n;
  int color;
};

using FaceKey = std::array<int, 4>;

FaceKey KeyOf(const Face& f) {
  FaceKey k = {-1, -1, -1, -1};
  const int n = f.n < 4 ? f.n : 4;
  for (int i = 0; i < n; ++i) {
    int j = i;
    for (; j > 0 && k[j - 1] > f.v[i]; --j) k[j] = k[j - 1];
    k[j] = f.v[i];
  }
  return k;
}

struct Mesh {
  std::vector<def_edge> edges;
  std::set<std::pair<int, int>> edgeSet;
  std::vector<Face> sides;
  // Solid faces: key -> (count, face); order of first appearance kept.
  std::map<FaceKey, std::pair<int, std::size_t>> solidFaceIndex;
  std::vector<Face> solidFaces;

  void AddEdge(int a, int b, int color) {
    if (a == b) return;
    std::pair<int, int> key(std::min(a, b), std::max(a, b));
    if (!edgeSet.insert(key).second) return;
    def_edge e;
    e.node1 = a;
    e.node2 = b;
    e.color = color;
    e.name[0] = '\0';
    edges.push_back(e);
  }
};

// Drops repeated corners of collapsed elements; a face of fewer than three
// distinct corners is no face.
bool Clean(Face& f) {
  int n = 0;
  for (int i = 0; i < f.n; ++i) {
    bool seen = false;
    for (int j = 0; j < n; ++j)
      if (f.v[j] == f.v[i]) seen = true;
    if (!seen) f.v[n++] = f.v[i];
  }
  f.n = n;
  return n >= 3;
}

void Orient(Face& f, const def_node* nodes, const double centre[3]) {
  const def_node& a = nodes[f.v[0]];
  const def_node& b = nodes[f.v[1]];
  const def_node& c = nodes[f.v[2]];
  const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  const double out[3] = {a.x - centre[0], a.y - centre[1], a.z - centre[2]};
  if (n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0.0) std::reverse(f.v, f.v + f.n);
}

int AddElement(def_uff& s, Mesh& mesh, const Shape& shape, const std::vector<int>& idx, int color) {
  const int n = static_cast<int>(idx.size());
  switch (shape.kind) {
    case Kind::Skip:
      return 0;
    case Kind::Beam:
    case Kind::Line:
      for (int i = 0; i + 1 < n; ++i) mesh.AddEdge(idx[i], idx[i + 1], color);
      return 0;
    case Kind::Spider:
      for (int i = 1; i < n; ++i) mesh.AddEdge(idx[0], idx[i], color);
      return 0;
    case Kind::Shell: {
      if (n != shape.nodes) return 0;
      Face f;
      f.n = shape.corners;
      f.color = color;
      for (int i = 0; i < shape.corners; ++i) f.v[i] = idx[i * shape.stride];
      // The outline follows every node, mid-side nodes included.
      for (int i = 0; i < n; ++i) mesh.AddEdge(idx[i], idx[(i + 1) % n], color);
      if (Clean(f)) mesh.sides.push_back(f);
      return 0;
    }
    case Kind::Solid: {
      if (n != shape.nodes) return 0;
      int corner[8];
      double centre[3] = {0, 0, 0};
      for (int i = 0; i < shape.corners; ++i) {
        corner[i] = idx[shape.cornerAt[i]];
        centre[0] += s.nodes[corner[i]].x / shape.corners;
        centre[1] += s.nodes[corner[i]].y / shape.corners;
        centre[2] += s.nodes[corner[i]].z / shape.corners;
      }
      const int(*faces)[4] = shape.corners == 4 ? kTetFaces : shape.corners == 6 ? kWedgeFaces : kHexFaces;
      const int nFaces = shape.corners == 4 ? 4 : shape.corners == 6 ? 5 : 6;
      for (int k = 0; k < nFaces; ++k) {
        Face f;
        f.n = faces[k][3] < 0 ? 3 : 4;
        f.color = color;
        for (int i = 0; i < f.n; ++i) f.v[i] = corner[faces[k][i]];
        if (!Clean(f)) continue;
        Orient(f, s.nodes, centre);
        const FaceKey key = KeyOf(f);
        auto it = mesh.solidFaceIndex.find(key);
        if (it == mesh.solidFaceIndex.end()) {
          mesh.solidFaceIndex.emplace(key, std::make_pair(1, mesh.solidFaces.size()));
          mesh.solidFaces.push_back(f);
        } else {
          ++it->second.first;
        }
      }
      return 0;
    }
  }
  return 0;
}

// Every dataset 2412 of the file. Returns 0, 3 for a damaged record, 4 for
// an element naming a node the scene lacks.
int ReadElements(def_uff& s, const char* path, char** words, Mesh& mesh, long& elementCount) {
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  static const long kNumbers[1] = {2412};
  std::vector<std::string> labels;
  std::vector<int> idx;
  int count = 0;
  elementCount = 0;
  while (FindNextUffOf(in, kNumbers, 1, words) == 2412) {
    for (;;) {
      if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK82_CORRUPTED;
      if (IsMinusOne(count, words)) break;
      if (count == 0) continue;
      long label = 0, descriptor = 0, color = 0, nodeCount = 0;
      if (count < 6 || !UffWordToLong(words[0], label) || !UffWordToLong(words[1], descriptor) ||
          !UffWordToLong(words[4], color) || !UffWordToLong(words[5], nodeCount))
        return UFF_BLOCK82_CORRUPTED;
      if (nodeCount < 1 || nodeCount > kMaxElementNodes) return UFF_BLOCK82_CORRUPTED;
      const Shape shape = ShapeOf(descriptor);
      // Beams carry a record of orientation node and cross sections first.
      if (shape.kind == Kind::Beam && GetWordsInLine(in, count, words) != 0) return UFF_BLOCK82_CORRUPTED;
      if (ReadLabels(in, nodeCount, labels, words) != 0) return UFF_BLOCK82_CORRUPTED;
      idx.clear();
      for (const std::string& l : labels) {
        const int k = s.GetNumNodeOfName(l.c_str());
        if (k < 0) return UFF_BLOCK82_NOT_FOUND;
        idx.push_back(k);
      }
      const int c = color < -1000000 || color > 1000000 ? -1 : static_cast<int>(color);
      AddElement(s, mesh, shape, idx, c);
      ++elementCount;
    }
  }
  return UFF_OK;
}

// The first dataset 82, as the universal reader reads it.
int ReadTrace(def_uff& s, const char* path, char** words, Mesh& mesh, bool& found) {
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  found = false;
  if (FindNextUff(in, 82, words) != 0) return UFF_OK;
  found = true;
  int count = 0;
  if (GetWordsInLine(in, count, words) != 0 || count < 2) return UFF_BLOCK82_CORRUPTED;
  const long n = UffToLong(words[1]);
  if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK82_CORRUPTED;
  char previous[UFF_WORD_SIZE] = "";
  char current[UFF_WORD_SIZE] = "";
  if (n >= 1 && ReadUffToken(in, current, sizeof current) != 0) return UFF_BLOCK82_CORRUPTED;
  for (long i = 1; i < n; ++i) {
    std::memcpy(previous, current, sizeof previous);
    if (ReadUffToken(in, current, sizeof current) != 0) return UFF_BLOCK82_CORRUPTED;
    if (IsWord(previous, "0") || IsWord(current, "0")) continue;
    const int a = s.GetNumNodeOfName(previous);
    const int b = s.GetNumNodeOfName(current);
    if (a == -1 || b == -1) return UFF_BLOCK82_NOT_FOUND;
    def_edge e;
    e.node1 = a;
    e.node2 = b;
    e.color = 1;
    e.name[0] = '\0';
    mesh.edges.push_back(e);
    char line[160];
    std::snprintf(line, sizeof line, "%s %s\n%d %d", previous, current, a, b);
    UffPrint(line);
  }
  PrintCount("NbrEdges=", static_cast<long long>(mesh.edges.size()));
  if (FindNextMinusOne(in, words) != 0) return UFF_BLOCK82_CORRUPTED;
  return UFF_OK;
}

void SetBoundingBox(def_uff& s) {
  s.xMin = s.yMin = s.zMin = 1e10f;
  s.xMax = s.yMax = s.zMax = -1e10f;
  for (int i = 0; i < s.nbrNodes; ++i) {
    const float x = static_cast<float>(s.refPos[3 * i]);
    const float y = static_cast<float>(s.refPos[3 * i + 1]);
    const float z = static_cast<float>(s.refPos[3 * i + 2]);
    if (x < s.xMin) s.xMin = x;
    if (x > s.xMax) s.xMax = x;
    if (y < s.yMin) s.yMin = y;
    if (y > s.yMax) s.yMax = y;
    if (z < s.zMin) s.zMin = z;
    if (z > s.zMax) s.zMax = z;
  }
}

// Positions made global and displacement axes kept, for the nodes whose
// systems the file defines. Returns 0, or 7 for a position that leaves the
// range of coordinates.
int ApplyFrames(def_uff& s, const UffFrames& frames, const std::vector<long>& defSystem,
                const std::vector<long>& dispSystem) {
  if (frames.Empty()) return UFF_OK;
  for (int i = 0; i < s.nbrNodes; ++i) {
    if (frames.Find(defSystem[i]) == nullptr) continue;
    double g[3];
    frames.ToGlobal(defSystem[i], s.refPos + 3 * i, g);
    for (int a = 0; a < 3; ++a) {
      if (!IsCoordinate(g[a])) return UFF_BLOCK15_CORRUPTED;
      s.refPos[3 * i + a] = g[a];
    }
    s.nodes[i].x = g[0];
    s.nodes[i].y = g[1];
    s.nodes[i].z = g[2];
  }
  bool any = false;
  for (int i = 0; i < s.nbrNodes && !any; ++i) any = frames.Find(dispSystem[i]) != nullptr;
  if (any) {
    s.dispAxes = new double[9 * static_cast<std::size_t>(s.nbrNodes)];
    for (int i = 0; i < s.nbrNodes; ++i) frames.AxesAt(dispSystem[i], s.refPos + 3 * i, s.dispAxes + 9 * i);
  }
  SetBoundingBox(s);
  PrintCount("Number of coordinate systems:", frames.Count());
  return UFF_OK;
}

int ReadFrames(const char* path, char** words, UffFrames& frames) {
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  frames.Read(in, words);
  return UFF_OK;
}

}  // namespace

int ReadUffOtherGeometry(def_uff& s, const char* path, char** words, bool nodesAnnounced) {
  // Nodes: the first dataset 15, else every dataset 2411.
  std::vector<NodeRecord> records;
  {
    InFile in(path);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    if (FindNextUff(in, 15, words) == 0) {
      const int r = ReadNodes15(in, words, records);
      if (r != 0) return r;
    } else {
      in.clear();
      in.seekg(0);
      static const long kNumbers[1] = {2411};
      bool found = false;
      while (FindNextUffOf(in, kNumbers, 1, words) == 2411) {
        found = true;
        const int r = ReadNodes2411(in, words, records);
        if (r != 0) return r;
      }
      if (!found) return UFF_BLOCK15_NOT_FOUND;
    }
  }
  if (!nodesAnnounced) PrintCount("Number of nodes:", static_cast<long long>(records.size()));
  if (records.empty()) return UFF_BLOCK15_CORRUPTED;
  for (const NodeRecord& r : records)
    for (int a = 0; a < 3; ++a)
      if (!IsCoordinate(r.xyz[a])) return UFF_BLOCK15_CORRUPTED;

  const std::size_t n = records.size();
  s.nodes = new (std::nothrow) def_node[n];
  s.refPos = new (std::nothrow) double[3 * n];
  s.realPos = new (std::nothrow) double[3 * n];
  s.imagPos = new (std::nothrow) double[3 * n];
  if (s.nodes == nullptr || s.refPos == nullptr || s.realPos == nullptr || s.imagPos == nullptr) return UFF_NO_MEMORY;
  s.quadric = NewSceneQuadric();
  if (s.quadric == nullptr) return UFF_NO_MEMORY;
  std::vector<long> defSystem(n), dispSystem(n);
  for (std::size_t i = 0; i < n; ++i) {
    def_node& node = s.nodes[i];
    std::snprintf(node.name, sizeof node.name, "%s", records[i].label);
    node.x = records[i].xyz[0];
    node.y = records[i].xyz[1];
    node.z = records[i].xyz[2];
    for (int a = 0; a < 3; ++a) {
      s.refPos[3 * i + a] = records[i].xyz[a];
      s.realPos[3 * i + a] = s.imagPos[3 * i + a] = 0.0;
    }
    defSystem[i] = records[i].defSystem;
    dispSystem[i] = records[i].dispSystem;
  }
  s.nbrNodes = static_cast<int>(n);
  records.clear();
  records.shrink_to_fit();
  SetBoundingBox(s);

  UffFrames frames;
  int r = ReadFrames(path, words, frames);
  if (r != 0) return r;
  r = ApplyFrames(s, frames, defSystem, dispSystem);
  if (r != 0) return r;

  // Lines: the first dataset 82, else the elements of every dataset 2412.
  Mesh mesh;
  bool trace = false;
  r = ReadTrace(s, path, words, mesh, trace);
  if (r != 0) return r;
  if (!trace) {
    if (!UffFileHasDataset(path, 2412, words)) return UFF_BLOCK82_NOT_FOUND;
    long elements = 0;
    r = ReadElements(s, path, words, mesh, elements);
    if (r != 0) return r;
    PrintCount("Number of elements:", elements);
    // Solid faces met once lie on the outside; with their outlines.
    for (const Face& f : mesh.solidFaces) {
      if (mesh.solidFaceIndex[KeyOf(f)].first != 1) continue;
      mesh.sides.push_back(f);
      for (int i = 0; i < f.n; ++i) mesh.AddEdge(f.v[i], f.v[(i + 1) % f.n], f.color);
    }
    PrintCount("NbrEdges=", static_cast<long long>(mesh.edges.size()));
    PrintCount("NbrSides=", static_cast<long long>(mesh.sides.size()));
  }

  if (!mesh.edges.empty()) {
    s.edges = new (std::nothrow) def_edge[mesh.edges.size()];
    if (s.edges == nullptr) return UFF_NO_MEMORY;
    std::copy(mesh.edges.begin(), mesh.edges.end(), s.edges);
    s.nbrEdges = static_cast<int>(mesh.edges.size());
  }
  if (!mesh.sides.empty()) {
    s.sides = new (std::nothrow) def_side[mesh.sides.size()]();
    if (s.sides == nullptr) return UFF_NO_MEMORY;
    for (const Face& f : mesh.sides) {
      def_side& side = s.sides[s.nbrSides];
      side.vertices = new (std::nothrow) int[f.n];
      if (side.vertices == nullptr) return UFF_NO_MEMORY;
      std::copy(f.v, f.v + f.n, side.vertices);
      side.nbrVertices = f.n;
      side.color = f.color;
      side.name[0] = '\0';
      ++s.nbrSides;
    }
  }
  PrintCount("Number of nodes:", s.nbrNodes);
  PrintCount("Number of edges:", s.nbrEdges);
  if (s.nbrSides > 0) PrintCount("Number of sides:", s.nbrSides);
  return UFF_OK;
}

int ApplyUffFrames(def_uff& s, const char* path, char** words) {
  UffFrames frames;
  const int r = ReadFrames(path, words, frames);
  if (r != 0 || frames.Empty()) return UFF_OK;
  // The systems of each node, in the order of the node pass.
  std::vector<long> defSystem, dispSystem;
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  if (FindNextUff(in, 15, words) != 0) return UFF_BLOCK15_NOT_FOUND;
  int count = 0;
  while (static_cast<int>(defSystem.size()) < s.nbrNodes) {
    if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK15_CORRUPTED;
    if (count == 0) continue;
    if (count < 7) return UFF_BLOCK15_CORRUPTED;
    defSystem.push_back(UffToLong(words[1]));
    dispSystem.push_back(UffToLong(words[2]));
  }
  return ApplyFrames(s, frames, defSystem, dispSystem);
}

// --- Modes in dataset 2414 ---------------------------------------------------

namespace {

enum class Header { Mode, Other, Closed };

// Records 1 to 9 of a dataset 2414, from its first record: Mode when it
// holds displacements at nodes of a normal or complex mode, Other when not,
// Closed when the dataset (or the file) ended inside them.
Header ReadModeHeader(std::istream& in, char** words, UffModeHeader& h) {
  int count = 0;
  long v = 0;
  auto next = [&]() {
    return GetWordsInLine(in, count, words) == 0 && !(count == 1 && IsWord(words[0], "-1"));
  };
  // Record 1 label, record 2 name, record 3 location (1: data at nodes).
  if (!next() || !next() || !next()) return Header::Closed;
  if (count != 1 || !UffWordToLong(words[0], v) || v != 1) return Header::Other;
  // Records 4 to 8 are five identification lines (any text, empty lines
  // merged into the line before); record 9 is the first line of six integers.
  long f[6] = {};
  bool found = false;
  for (int i = 0; i < 6 && !found; ++i) {
    if (!next()) return Header::Closed;
    if (count != 6) continue;
    found = true;
    for (int k = 0; k < 6 && found; ++k) found = UffWordToLong(words[k], f[k]);
  }
  if (!found) return Header::Other;
  // Model type (0 unknown, 1 structural), analysis type, data characteristic
  // (2 translations, 3 with rotations), result type 8 (displacement), data
  // type (2, 4 real; 5, 6 complex), values per node.
  if (f[0] != 0 && f[0] != 1) return Header::Other;
  if (f[1] != 2 && f[1] != 3 && f[1] != 7) return Header::Other;
  if (f[2] != 2 && f[2] != 3) return Header::Other;
  if (f[3] != 8) return Header::Other;
  if (f[4] != 2 && f[4] != 4 && f[4] != 5 && f[4] != 6) return Header::Other;
  if (f[5] != (f[2] == 3 ? 6 : 3)) return Header::Other;
  h.analysis = static_cast<int>(f[1]);
  h.complexValues = f[4] == 5 || f[4] == 6;
  h.valuesPerNode = static_cast<int>(f[5]);
  return Header::Mode;
}

}  // namespace

int FindModeDataset(std::istream& in, int n, char** words, UffModeHeader& header) {
  int seen = 0;
  for (int i = 1; i <= n; ++i) {
    if (FindNextUff(in, 55, words) != 0) break;
    ++seen;
    if (i == n) return 55;
    if (FindNextMinusOne(in, words) != 0) return 0;
  }
  if (seen > 0) return 0;
  // No dataset 55 in the file: the results of datasets 2414 that are mode
  // shapes at nodes, in file order.
  in.clear();
  in.seekg(0);
  static const long kNumbers[1] = {2414};
  int rank = 0;
  while (FindNextUffOf(in, kNumbers, 1, words) == 2414) {
    UffModeHeader h;
    const Header kind = ReadModeHeader(in, words, h);
    if (kind == Header::Mode && ++rank == n) {
      header = h;
      return 2414;
    }
    if (kind != Header::Closed && FindNextMinusOne(in, words) != 0) return 0;
    if (!in.good()) return 0;
  }
  return 0;
}

namespace {

// Records 10 to 13 of a dataset 2414: records 10 and 11 integers (the mode
// number among them), records 12 and 13 twelve reals (time, frequency,
// eigenvalue, modal mass, viscous and hysteretic damping ratios; complex
// eigenvalue, modal A and B). Returns 0 with the mode's frequency and
// damping, 1 when the dataset or file ended inside them, 2 when they do not
// give a finite frequency and damping.
int ReadModeValues(std::istream& in, char** words, const UffModeHeader& h, float& frequency, float& damping) {
  int count = 0;
  for (int record = 10; record <= 11; ++record) {
    if (GetWordsInLine(in, count, words) != 0 || IsMinusOne(count, words)) return 1;
  }
  double r[12];
  const int got = ReadUffValues(in, 12, r, words);
  if (got != 0) return got == 2 ? 2 : 1;
  if (h.analysis == 2) {
    frequency = static_cast<float>(r[1]);
    damping = static_cast<float>(r[4]);
  } else {
    const double re = r[6], im = r[7];
    frequency = static_cast<float>(std::sqrt(re * re + im * im) / 6.2831853);
    damping = frequency == 0.0f ? 0.0f : static_cast<float>(re / (frequency * -6.2831853));
  }
  return std::isfinite(frequency) && std::isfinite(damping) ? 0 : 2;
}

}  // namespace

std::vector<ModeSummary> ListUffFeModes(const char* path) {
  std::vector<ModeSummary> modes;
  InFile in(path);
  if (!in.is_open()) return modes;
  char** words = NewWordTable();
  if (words == nullptr) return modes;
  static const long kNumbers[1] = {2414};
  int rank = 0;
  try {
    while (rank < MODE_LIST_LIMIT && FindNextUffOf(in, kNumbers, 1, words) == 2414) {
      UffModeHeader h;
      Header kind = ReadModeHeader(in, words, h);
      if (kind == Header::Mode) {
        ModeSummary m;
        m.number = ++rank;
        m.complex = h.complexValues;
        const int r = ReadModeValues(in, words, h, m.frequency, m.damping);
        if (r == 0) modes.push_back(m);
        if (r == 1) kind = Header::Closed;
      }
      if (kind != Header::Closed && FindNextMinusOne(in, words) != 0) break;
      if (!in.good()) break;
    }
  } catch (const std::bad_alloc&) {
  }
  DeleteWordTable(words);
  return modes;
}

int ReadUffFeMode(def_uff& s, std::istream& in, char** words, const UffModeHeader& h) {
  if (ReadModeValues(in, words, h, s.frequency, s.damping) != 0) return MODE_UNREADABLE;
  UffPrintFrequency(s.frequency, s.damping);
  int count = 0;

  s.ampMax = 1e-9;
  bool faulty = false;
  const int want = h.valuesPerNode * (h.complexValues ? 2 : 1);
  double v[12];
  long nodes = 0;
  for (;;) {
    if (GetWordsInLine(in, count, words) != 0) return MODE_UNREADABLE;
    if (IsMinusOne(count, words)) break;
    if (count == 0) continue;
    const int k = s.GetNumNodeOfName(words[0]);
    if (k < 0) faulty = true;
    if (ReadUffValues(in, want, v, words) != 0) return MODE_UNREADABLE;
    if (k < 0) continue;
    double re[3], im[3] = {0.0, 0.0, 0.0};
    for (int a = 0; a < 3; ++a) {
      re[a] = v[h.complexValues ? 2 * a : a];
      if (h.complexValues) im[a] = v[2 * a + 1];
    }
    UffToGlobalDisplacement(s, k, re);
    UffToGlobalDisplacement(s, k, im);
    for (int a = 0; a < 3; ++a) {
      const double ref = s.refPos[3 * k + a];
      if (!std::isfinite(ref + re[a]) || !std::isfinite(ref + im[a])) return MODE_UNREADABLE;
      s.realPos[3 * k + a] = ref + re[a];
      s.imagPos[3 * k + a] = ref + im[a];
      const double dr = std::fabs(re[a]), di = std::fabs(im[a]);
      if (dr > s.ampMax) s.ampMax = dr;
      if (di > s.ampMax) s.ampMax = di;
    }
    ++nodes;
  }
  PrintCount("Number of nodes with values:", nodes);
  return faulty ? 2 : 0;
}

void UffToGlobalDisplacement(const def_uff& s, int node, double v[3]) {
  if (s.dispAxes == nullptr) return;
  double g[3];
  UffRotate(s.dispAxes + 9 * static_cast<std::size_t>(node), v, g);
  for (int a = 0; a < 3; ++a) v[a] = g[a];
}
