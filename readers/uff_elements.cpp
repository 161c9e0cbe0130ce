// Lines and elements of universal files: the trace line of dataset 82 in
// its counting and reading passes or read whole, and the elements of dataset
// 2412 turned into edges and sides.
#include "readers/uff_elements.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "readers/status.h"
#include "readers/uff_nodes.h"
#include "readers/uff_progress.h"
#include "readers/uff_text.h"

namespace {

constexpr long kMaxElementNodes = 4096;

// --- Trace lines ---------------------------------------------------------------

// The segments of a trace line's n entries, read from after its record 2.
// segment(previous, current, follows) is called for each, `follows` telling
// that the pair before was a segment too (ending at `previous`); it returns
// 0 to go on or a status to stop with. Returns 0, 3 when the entries end
// early, or the status a segment gave.
template <typename Segment>
int ForEachSegment(std::istream& in, long n, Segment segment) {
  // Entries keep up to 29 characters, like the node labels, so an entry
  // matches the label written the same way in dataset 15.
  char previous[UFF_WORD_SIZE] = "";
  char current[UFF_WORD_SIZE] = "";
  if (n >= 1 && ReadUffToken(in, current, sizeof current) != 0) return UFF_BLOCK82_CORRUPTED;
  bool follows = false;
  for (long i = 1; i < n; ++i) {
    std::memcpy(previous, current, sizeof previous);
    if (ReadUffToken(in, current, sizeof current) != 0) return UFF_BLOCK82_CORRUPTED;
    if (IsWord(previous, "0") || IsWord(current, "0")) {
      follows = false;
      continue;
    }
    const int r = segment(previous, current, follows);
    if (r != UFF_OK) return r;
    follows = true;
  }
  return UFF_OK;
}

// The reading pass over the n entries: each segment's edge is written where
// slot() says (null when there is no room for it: status 3), its entries and
// node indices printed; then the count of edges and the closing "-1".
template <typename Slot>
int ReadSegments(def_scene& s, const std::vector<char>& lastOfName, std::istream& in, char** words, long n,
                 Slot slot) {
  UffProgress& out = UffOut();
  long long added = 0;
  int lastEnd = -1;  // the node the segment before ended at
  int nextNode = 0;  // the node an entry in node order would name next
  auto segment = [&](const char* previous, const char* current, bool follows) {
    def_edge* edge = slot();
    if (edge == nullptr) return UFF_BLOCK82_CORRUPTED;
    ++added;
    // An entry shared by two segments is looked up once.
    const int a = follows ? lastEnd : NodeOfLabel(s, lastOfName, previous, nextNode);
    const int b = NodeOfLabel(s, lastOfName, current, a + 1);
    lastEnd = b;
    nextNode = b + 1;
    edge->node1 = a;
    edge->node2 = b;
    edge->color = 1;
    edge->name[0] = '\0';
    if (a == -1 || b == -1) return UFF_BLOCK82_NOT_FOUND;
    out << previous << ' ' << current << '\n' << a << ' ' << b << '\n';
    return UFF_OK;
  };
  const int r = ForEachSegment(in, n, segment);
  if (r != UFF_OK) return r;
  out << "NbrEdges=" << added << '\n';
  return FindNextMinusOne(in, words) != 0 ? UFF_BLOCK82_CORRUPTED : UFF_OK;
}

// --- Elements ------------------------------------------------------------------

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

int AddElement(const def_scene& s, Mesh& mesh, const Shape& shape, const std::vector<int>& idx, int color) {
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
int ReadElements(def_scene& s, const std::vector<char>& lastOfName, const char* path, char** words, Mesh& mesh,
                 long& elementCount) {
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  static const long kNumbers[1] = {2412};
  std::vector<std::string> labels;
  std::vector<int> idx;
  int count = 0;
  int next = 0;  // the node an element's next label most likely names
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
        const int k = NodeOfLabel(s, lastOfName, l.c_str(), next);
        if (k < 0) return UFF_BLOCK82_NOT_FOUND;
        idx.push_back(k);
        next = k + 1;
      }
      const int c = color < -1000000 || color > 1000000 ? -1 : static_cast<int>(color);
      AddElement(s, mesh, shape, idx, c);
      ++elementCount;
    }
  }
  return UFF_OK;
}

// The first dataset 82 of the file, read whole into `edges`; `found` tells
// whether the file has one.
int ReadTrace(def_scene& s, const std::vector<char>& lastOfName, const char* path, char** words,
              std::vector<def_edge>& edges, bool& found) {
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  long n = 0;
  const int r = ReadUffTraceHeader(in, words, n);
  found = r != UFF_BLOCK82_NOT_FOUND;
  if (r != UFF_OK) return found ? r : UFF_OK;
  return ReadSegments(s, lastOfName, in, words, n, [&edges]() {
    edges.emplace_back();
    return &edges.back();
  });
}

}  // namespace

int ReadUffTraceHeader(InFile& in, char** words, long& n, long long at, long long* found) {
  int count = 0;
  if (at >= 0) {
    if (!in.seek(at)) return UFF_BLOCK82_NOT_FOUND;
  } else {
    if (FindNextUff(in, 82, words) != 0) return UFF_BLOCK82_NOT_FOUND;
    if (found != nullptr && in.good()) *found = in.tell();
  }
  if (GetWordsInLine(in, count, words) != 0 || count < 2) return UFF_BLOCK82_CORRUPTED;
  n = UffToLong(words[1]);
  if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK82_CORRUPTED;
  return UFF_OK;
}

int CountUffSegments(std::istream& in, char** words, long n, long long& segments) {
  segments = 0;
  const int r = ForEachSegment(in, n, [&segments](const char*, const char*, bool) {
    return ++segments > UFF_MAX_EDGES ? UFF_NO_MEMORY : UFF_OK;
  });
  if (r != UFF_OK) return r;
  UffOut() << "NbrEdges=" << segments << '\n';
  return FindNextMinusOne(in, words) != 0 ? UFF_BLOCK82_CORRUPTED : UFF_OK;
}

int AllocateUffEdges(def_scene& s, long long count) {
  const std::size_t n = static_cast<std::size_t>(count);
  s.edges = new (std::nothrow) def_edge[n];
  if (s.edges == nullptr) return UFF_NO_MEMORY;
  // Zeroed once advised: the advice must come before the first touch.
  AdviseLargeArray(s.edges, n * sizeof(def_edge));
  std::memset(static_cast<void*>(s.edges), 0, n * sizeof(def_edge));
  return UFF_OK;
}

int ReadUffSegments(def_scene& s, const std::vector<char>& lastOfName, std::istream& in, char** words, long n,
                    long long capacity) {
  s.nbrEdges = 0;
  // A file changed since it was counted must never write past the array.
  return ReadSegments(s, lastOfName, in, words, n,
                      [&s, capacity]() { return s.nbrEdges < capacity ? &s.edges[s.nbrEdges++] : nullptr; });
}

int ReadUffLines(def_scene& s, const std::vector<char>& lastOfName, const char* path, char** words) {
  Mesh mesh;
  bool trace = false;
  int r = ReadTrace(s, lastOfName, path, words, mesh.edges, trace);
  if (r != UFF_OK) return r;
  if (!trace) {
    if (!UffFileHasDataset(path, 2412, words)) return UFF_BLOCK82_NOT_FOUND;
    long elements = 0;
    r = ReadElements(s, lastOfName, path, words, mesh, elements);
    if (r != UFF_OK) return r;
    UffProgress& out = UffOut();
    out << "Number of elements:" << elements << '\n';
    // Solid faces met once lie on the outside; with their outlines.
    for (const Face& f : mesh.solidFaces) {
      if (mesh.solidFaceIndex[KeyOf(f)].first != 1) continue;
      mesh.sides.push_back(f);
      for (int i = 0; i < f.n; ++i) mesh.AddEdge(f.v[i], f.v[(i + 1) % f.n], f.color);
    }
    out << "NbrEdges=" << static_cast<long long>(mesh.edges.size()) << '\n';
    out << "NbrSides=" << static_cast<long long>(mesh.sides.size()) << '\n';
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
  return UFF_OK;
}
