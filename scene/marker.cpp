// The coordinate marker: its node and edge tables, its drawing and its scaling.
#include "scene/marker.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "scene/render.h"

// The marker that repere_plus and repere_moins pass their factors to; while it is null, both
// return without doing anything.
def_repere* s1 = nullptr;

namespace {

// Float positions, copied into the scene's nodes by the constructor; the table's comment explains
// how they end up stored.
struct MarkerNode {
  float x, y, z;
};

// Positions are single-precision constants widened to double, as stored.
const MarkerNode kNodes[40] = {
    {0.0f, 0.0f, 0.0f},     {1.0f, 0.0f, 0.0f},                                      // 0-1
    {0.8f, 0.1f, 0.0f},     {0.8f, 0.0f, 0.1f},   {0.8f, -0.1f, 0.0f}, {0.8f, 0.0f, -0.1f},  // 2-5
    {1.0f, -0.3f, 0.0f},    {0.8f, -0.2f, 0.0f},  {0.8f, -0.3f, 0.0f}, {1.0f, -0.2f, 0.0f},  // 6-9
    {1.0f, 0.0f, -0.2f},    {0.8f, 0.0f, -0.3f},  {0.8f, 0.0f, -0.2f}, {1.0f, 0.0f, -0.3f},  // 10-13
    {0.0f, 1.0f, 0.0f},                                                                // 14
    {0.1f, 0.8f, 0.0f},     {0.0f, 0.8f, 0.1f},   {-0.1f, 0.8f, 0.0f}, {0.0f, 0.8f, -0.1f},  // 15-18
    {-0.25f, 0.8f, 0.0f},   {-0.2f, 1.0f, 0.0f},  {-0.3f, 1.0f, 0.0f}, {-0.25f, 0.9f, 0.0f}, // 19-22
    {0.0f, 1.0f, -0.2f},    {0.0f, 1.0f, -0.3f},  {0.0f, 0.8f, -0.25f}, {0.0f, 0.9f, -0.25f}, // 23-26
    {0.0f, 0.0f, 1.0f},                                                                // 27
    {0.0f, -0.1f, 0.8f},    {-0.1f, 0.0f, 0.8f},  {0.0f, 0.1f, 0.8f},  {0.1f, 0.0f, 0.8f},   // 28-31
    {0.0f, -0.2f, 0.8f},    {0.0f, -0.3f, 0.8f},  {0.0f, -0.2f, 1.0f}, {0.0f, -0.3f, 1.0f},  // 32-35
    {-0.2f, 0.0f, 0.8f},    {-0.3f, 0.0f, 0.8f},  {-0.2f, 0.0f, 1.0f}, {-0.3f, 0.0f, 1.0f},  // 36-39
};

// Rows of COULEUR as Init_Couleur fills it: 1 is {0, 0, 1}, 4 is {1, 0, 0} and 5 is {1, 0, 1}.
constexpr int kBlue = 1, kRed = 4, kMagenta = 5;

// Each row holds the first node, the second node and a colour index. Node 0 is the origin that all
// three axes start from, and every index falls within the 40 rows of kNodes.
const int kEdges[31][3] = {
    // x axis, arrow head, letter X in the xy and xz planes
    {0, 1, kBlue}, {1, 2, kBlue}, {1, 3, kBlue}, {1, 4, kBlue}, {1, 5, kBlue},
    {6, 7, kBlue}, {8, 9, kBlue}, {10, 11, kBlue}, {12, 13, kBlue},
    // y axis, arrow head, letter Y in the xy and yz planes
    {0, 14, kRed}, {14, 15, kRed}, {14, 16, kRed}, {14, 17, kRed}, {14, 18, kRed},
    {19, 22, kRed}, {22, 20, kRed}, {22, 21, kRed}, {25, 26, kRed}, {26, 23, kRed}, {26, 24, kRed},
    // z axis, arrow head, letter Z in the yz and xz planes
    {0, 27, kMagenta}, {27, 28, kMagenta}, {27, 29, kMagenta}, {27, 30, kMagenta},
    {27, 31, kMagenta}, {32, 33, kMagenta}, {33, 34, kMagenta}, {34, 35, kMagenta},
    {36, 37, kMagenta}, {37, 38, kMagenta}, {38, 39, kMagenta},
};

}  // namespace

void ErreurMessage(int flag, const char* msg) {
  if (flag == 0) return;
  std::fputs("\n !!! ERREUR FATALE !!!\n", stdout);
  // A null message prints as an empty line, so the banner is still followed by a newline before
  // exit.
  std::fputs(msg != nullptr ? msg : "", stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  std::exit(1);
}

def_repere::def_repere() {
  // With nothrow, a failed allocation returns null and reaches ErreurMessage, which exits, instead
  // of throwing. The counts set below therefore never describe a missing array.
  nodes = new (std::nothrow) def_node[40];
  edges = new (std::nothrow) def_edge[31];
  if (nodes == nullptr || edges == nullptr) ErreurMessage(1, "Memory allocation problem");

  nbrNodes = 40;
  nbrEdges = 31;
  nbrSides = 0;
  nbrImages = 0;
  curImage = 0;
  hidden = 0;
  // The box spans -0.3, the lowest coordinate in kNodes (the letters), to 1.0, the axis tips.
  xMin = yMin = zMin = -0.3f;
  xMax = yMax = zMax = 1.0f;

  for (int i = 0; i < 40; ++i) {
    nodes[i].x = kNodes[i].x;
    nodes[i].y = kNodes[i].y;
    nodes[i].z = kNodes[i].z;
    nodes[i].name[0] = '\0';
  }
  for (int i = 0; i < 31; ++i) {
    edges[i].node1 = kEdges[i][0];
    edges[i].node2 = kEdges[i][1];
    edges[i].color = kEdges[i][2];
    edges[i].name[0] = '\0';
  }
}

void def_repere::Trace() {
  if (hidden != 0) return;
  static const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glBegin(GL_LINES);
  for (int i = 0; i < nbrEdges; ++i) {
    const def_edge& e = edges[i];
    // SafeColourIndex keeps the lookup inside the 16 rows even if an edge's colour is changed
    // after construction.
    const float* c = COULEUR[SafeColourIndex(e.color)];
    // Only the ambient term: each line shows its table colour whatever the light direction.
    const float ambient[4] = {c[0], c[1], c[2], 1.0f};
    // glMaterial is allowed between glBegin and glEnd, so each line's two vertices take the
    // material set just before them.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    // Unlike def_scene::Trace, the indices are not range-checked here; the constructor's table
    // keeps them in 0..39.
    const def_node& a = nodes[e.node1];
    const def_node& b = nodes[e.node2];
    glVertex3f(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z));
    glVertex3f(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z));
  }
  glEnd();
  glFlush();
}

void repere_plus() {
  // The factors 1.25 and 0.8 multiply to 1.0, so one call of each cancels out.
  if (s1 != nullptr) s1->Homothetie(1.25f);
}

void repere_moins() {
  if (s1 != nullptr) s1->Homothetie(0.8f);
}
