// Scene model: the def_scene base and the scene list.
#include "scene/scene.h"

#include "scene/fastdraw.h"
#include "scene/shape.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

def_scene* SCENE[SCENE_SLOTS];
int n_scene = 0;

// Name -> index of the last node with that name; answers exactly what a scan
// of every node keeping the last match would answer. An open-addressing table
// of node numbers (4 bytes a slot, at least two slots a node) whose names are
// read from the nodes themselves: a hundred thousand nodes take 1 MB.
struct NodeNameIndex {
  int builtFor = -1;  // nbrNodes when built
  const def_node* builtFrom = nullptr;
  std::vector<int> slots;  // node number, or -1 for an empty slot
};

namespace {

constexpr size_t kNameBytes = sizeof(def_node::name);

// FNV-1a of the name's characters.
uint64_t NameHash(const char* name, size_t length) {
  uint64_t h = 1469598103934665603ULL;
  for (size_t k = 0; k < length; ++k) {
    h ^= static_cast<unsigned char>(name[k]);
    h *= 1099511628211ULL;
  }
  return h;
}

// A node's name: its characters up to the first NUL within its 44 bytes.
size_t NameLength(const def_node& n) { return strnlen(n.name, kNameBytes); }

bool SameName(const def_node& n, const char* name, size_t length) {
  return NameLength(n) == length && std::memcmp(n.name, name, length) == 0;
}

}  // namespace

def_scene::def_scene()
    : nbrNodes(0), nbrEdges(0), nbrSides(0), hidden(0), nbrImages(0), curImage(0),
      nodes(nullptr), edges(nullptr), sides(nullptr),
      xMin(0.0f), xMax(0.0f), yMin(0.0f), yMax(0.0f), zMin(0.0f), zMax(0.0f),
      quadric(nullptr), nameIndex(nullptr), drawCache(nullptr) {}

def_scene::~def_scene() {
  // Arrays are released exactly when they exist: pointers start null, so a
  // scene left partial by a reader frees only what it obtained.
  delete[] nodes;
  delete[] edges;
  if (sides != nullptr) {
    for (int i = 0; i < nbrSides; ++i) delete[] sides[i].vertices;
    delete[] sides;
  }
  nodes = nullptr;
  edges = nullptr;
  sides = nullptr;
  nbrNodes = nbrEdges = nbrSides = 0;
  if (quadric != nullptr) gluDeleteQuadric(quadric);
  quadric = nullptr;
  delete nameIndex;
  ReleaseSceneDrawCache(drawCache);
  drawCache = nullptr;
  ReleaseSceneShapeCache(shapeCache);
  shapeCache = nullptr;
  ForgetPickedScene(this);
}

void def_scene::GetDim(float& xmin, float& xmax, float& ymin, float& ymax, float& zmin,
                       float& zmax) const {
  xmin = xMin;
  xmax = xMax;
  ymin = yMin;
  ymax = yMax;
  zmin = zMin;
  zmax = zMax;
}

void def_scene::Homothetie(float k) {
  // Only finite positive factors scale: 0, negatives, NaN and infinity are ignored.
  if (!(k > 0.0f) || !std::isfinite(k)) return;
  for (int i = 0; i < nbrNodes && nodes != nullptr; ++i) {
    nodes[i].x *= k;
    nodes[i].y *= k;
    nodes[i].z *= k;
  }
  modalMotion.valid = 0;
  xMin *= k;
  xMax *= k;
  yMin *= k;
  yMax *= k;
  zMin *= k;
  zMax *= k;
}

int def_scene::GetNumNodeOfName(const char* name) {
  if (name == nullptr || nodes == nullptr || nbrNodes <= 0) return -1;
  if (nameIndex == nullptr) nameIndex = new NodeNameIndex;
  std::vector<int>& slots = nameIndex->slots;
  if (nameIndex->builtFor != nbrNodes || nameIndex->builtFrom != nodes) {
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(nbrNodes)) size *= 2;
    std::vector<int>(size, -1).swap(slots);
    for (int i = 0; i < nbrNodes; ++i) {
      const size_t length = NameLength(nodes[i]);
      size_t at = NameHash(nodes[i].name, length) & (size - 1);
      // A later node of the same name takes the earlier one's slot.
      while (slots[at] >= 0 && !SameName(nodes[slots[at]], nodes[i].name, length)) at = (at + 1) & (size - 1);
      slots[at] = i;
    }
    nameIndex->builtFor = nbrNodes;
    nameIndex->builtFrom = nodes;
  }
  const size_t length = strnlen(name, kNameBytes + 1);
  if (length > kNameBytes) return -1;  // longer than any node's name
  const size_t mask = slots.size() - 1;
  for (size_t at = NameHash(name, length) & mask; slots[at] >= 0; at = (at + 1) & mask)
    if (SameName(nodes[slots[at]], name, length)) return slots[at];
  return -1;
}

void def_scene::InvalidateNameIndex() {
  if (nameIndex != nullptr) nameIndex->builtFor = -1;
}

void def_scene::TopologyChanged() { ForgetSceneTopology(drawCache); }

int Add_Scene(def_scene* s) {
  if (n_scene < 0 || n_scene >= SCENE_SLOTS) return -1;
  SCENE[n_scene] = s;
  ++n_scene;
  return 0;
}

void Remove_Scene() {
  if (n_scene > 0) --n_scene;
}
