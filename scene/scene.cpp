// Scene model: the def_scene base and the scene list.
#include "scene/scene.h"

#include "scene/fastdraw.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

def_scene* SCENE[SCENE_SLOTS];
int n_scene = 0;

// Name -> index of the last node with that name; answers exactly what a scan
// of every node keeping the last match would answer.
struct NodeNameIndex {
  int builtFor = -1;  // nbrNodes when built
  const def_node* builtFrom = nullptr;
  std::unordered_map<std::string, int> last;
};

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
  if (nameIndex->builtFor != nbrNodes || nameIndex->builtFrom != nodes) {
    nameIndex->last.clear();
    nameIndex->last.reserve(static_cast<size_t>(nbrNodes));
    for (int i = 0; i < nbrNodes; ++i) {
      // Names are NUL-terminated within their 44 bytes.
      nameIndex->last[std::string(nodes[i].name, strnlen(nodes[i].name, sizeof nodes[i].name))] = i;
    }
    nameIndex->builtFor = nbrNodes;
    nameIndex->builtFrom = nodes;
  }
  auto it = nameIndex->last.find(name);
  return it == nameIndex->last.end() ? -1 : it->second;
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
