// The fast drawing against the immediate-mode drawing: the same picture on
// small models in every view and switch combination, mode shapes moved by the
// shader, uploads only of what changed, detail by size on screen, fallback,
// and the caller's GL state left as it was.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "picture_png.h"
#include "readers/modal.h"
#include "view/navigation.h"

using namespace coretest;

namespace {

// A small frame: columns, beams, braces, a floor, a wall and a roof.
std::unique_ptr<PlainScene> Frame3D() {
  std::vector<Vec3> nodes = {
      {-2, -1.5, 0}, {1, -1.5, 0}, {1, 1, 0}, {-2, 1, 0},                // ground
      {-2, -1.5, 2}, {1, -1.5, 2}, {1, 1, 2}, {-2, 1, 2}, {-0.5, -0.25, 2.8},  // top, ridge
  };
  std::vector<EdgeDef> edges = {
      {0, 4, 14}, {1, 5, 14}, {2, 6, 14}, {3, 7, 14}, {4, 5, 2},  {5, 6, 2},
      {6, 7, 2},  {7, 4, 2},  {0, 5, 12}, {3, 6, 12}, {4, 8, 11}, {6, 8, 11},
  };
  std::vector<SideDef> sides = {
      {{0, 3, 2, 1}, 9},  // floor, facing down
      {{1, 2, 6, 5}, 7},  // wall at x = 1
      {{4, 5, 8}, 10},    // roof triangles
      {{5, 6, 8}, 13},
      {{6, 7, 8}, 10},
  };
  return MakeScene(nodes, edges, sides);
}

// A plate of nx x ny nodes with its grid of edges and every other cell a side.
std::unique_ptr<PlainScene> Plate(int nx, int ny, double spacing) {
  std::vector<Vec3> nodes;
  std::vector<EdgeDef> edges;
  std::vector<SideDef> sides;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      nodes.push_back({(i - 0.5 * (nx - 1)) * spacing, (j - 0.5 * (ny - 1)) * spacing, 0.0});
      const int k = j * nx + i;
      if (i + 1 < nx) edges.push_back({k, k + 1, 1 + (k % 15)});
      if (j + 1 < ny) edges.push_back({k, k + nx, 4});
      if (i + 1 < nx && j + 1 < ny && (i + j) % 2 == 0) sides.push_back({{k, k + 1, k + nx + 1, k + nx}, 2 + k % 13});
    }
  return MakeScene(nodes, edges, sides);
}

// A modal scene as the readers make one: reference, real and imaginary
// positions, animated by the shared mode-shape animation.
class ModalPlate : public def_scene {
 public:
  std::vector<double> ref, real, imag;
  double ampMax = 0.0;

  ModalPlate() {
    auto p = Plate(6, 5, 0.8);
    // Take over the plate's arrays.
    nbrNodes = p->nbrNodes;
    nbrEdges = p->nbrEdges;
    nbrSides = p->nbrSides;
    nodes = p->nodes;
    edges = p->edges;
    sides = p->sides;
    xMin = p->xMin, xMax = p->xMax, yMin = p->yMin, yMax = p->yMax, zMin = p->zMin, zMax = p->zMax;
    p->nodes = nullptr, p->edges = nullptr, p->sides = nullptr;
    p->nbrNodes = p->nbrEdges = p->nbrSides = 0;
    quadric = NewSceneQuadric();
    for (int i = 0; i < nbrNodes; ++i) {
      const double x = nodes[i].x, y = nodes[i].y, z = nodes[i].z;
      ref.insert(ref.end(), {x, y, z});
      real.insert(real.end(), {x, y, z + 3.0 * std::sin(x) * std::cos(0.7 * y)});
      imag.insert(imag.end(), {x + 0.5 * y, y, z + std::cos(x)});
    }
    SetMode();
  }
  // As a successful LoadMode leaves it: image 0 of the mode now in the arrays.
  void SetMode() {
    ampMax = 0.0;
    for (size_t j = 0; j < ref.size(); ++j)
      ampMax = std::max({ampMax, std::fabs(real[j] - ref[j]), std::fabs(imag[j] - ref[j])});
    nbrImages = 50;
    curImage = 0;
    ModalShape(*this, ref.data(), real.data(), imag.data(), ampMax, 0);
  }
  void Next() override { ModalNext(*this, ref.data(), real.data(), imag.data(), ampMax); }
  void LoadImage(int k) override { ModalLoadImage(*this, ref.data(), real.data(), imag.data(), ampMax, k); }
};

struct Difference {
  int differing = 0;   // pixels where a channel differs by more than 48
  int lit = 0;         // pixels that are not background in either picture
  double meanError = 0;  // mean of the largest channel difference over lit pixels
};

Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                   const unsigned char background[3]) {
  Difference d;
  double sum = 0;
  for (size_t k = 0; k + 3 < a.size(); k += 4) {
    const bool bgA = std::memcmp(&a[k], background, 3) == 0, bgB = std::memcmp(&b[k], background, 3) == 0;
    if (bgA && bgB) continue;
    ++d.lit;
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[k + c] - b[k + c]));
    sum += worst;
    if (worst > 48) ++d.differing;
  }
  d.meanError = d.lit > 0 ? sum / d.lit : 0.0;
  return d;
}

}  // namespace

class FastDrawing : public GLFixture {
 protected:
  int CanvasWidth() const override { return 240; }
  int CanvasHeight() const override { return 180; }

  void SetUp() override {
    GLFixture::SetUp();
    FASTDRAW = 1;
    ResetFastDrawStats();
  }

  std::vector<unsigned char> Draw(int fast) {
    FASTDRAW = fast;
    const long before = FASTDRAW_STATS.scenesDrawn;
    Frame();
    if (fast) {
      EXPECT_GT(FASTDRAW_STATS.scenesDrawn, before) << "the fast drawing did not run";
    } else {
      EXPECT_EQ(FASTDRAW_STATS.scenesDrawn, before);
    }
    return pixels_;
  }

  Difference BothWays(std::vector<unsigned char>* immediate = nullptr, std::vector<unsigned char>* fast = nullptr) {
    const std::vector<unsigned char> a = Draw(0);
    const std::vector<unsigned char> b = Draw(1);
    unsigned char bg[3];
    for (int c = 0; c < 3; ++c) bg[c] = static_cast<unsigned char>(std::lround(COULEUR[_COULEUR_FOND][c] * 255));
    if (immediate) *immediate = a;
    if (fast) *fast = b;
    return Compare(a, b, bg);
  }

  // Both pictures show the same thing at the place of every node (when shown),
  // at the middle of every edge and at the centre of every side.
  void ExpectSamePlaces(const def_scene& s, const std::vector<unsigned char>& a,
                        const std::vector<unsigned char>& b, const std::string& what) {
    auto hueIn = [&](const std::vector<unsigned char>& pic, double x, double y) {
      const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
      if (px < 1 || py < 1 || px >= gl_->width() - 1 || py >= gl_->height() - 1) return Hue::Other;
      return Classify(&pic[(static_cast<size_t>(py) * gl_->width() + px) * 4]);
    };
    auto check = [&](double x, double y, double z, const std::string& where) {
      const auto p = Project(x, y, z);
      const Hue ha = hueIn(a, p[0], p[1]), hb = hueIn(b, p[0], p[1]);
      // A place on a facet border may change class; a neighbour then agrees.
      bool near = ha == hb;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = hueIn(b, p[0] + dx, p[1] + dy) == ha;
      EXPECT_TRUE(near) << what << ": " << where << " immediate " << static_cast<int>(ha) << " fast "
                        << static_cast<int>(hb);
    };
    const def_node* n = s.nodes;
    if (SHOWNODES)
      for (int i = 0; i < s.nbrNodes; ++i) check(n[i].x, n[i].y, n[i].z, "node " + std::to_string(i));
    if (SHOWEDGES)
      for (int i = 0; i < s.nbrEdges; ++i) {
        const def_node &p = n[s.edges[i].node1], &q = n[s.edges[i].node2];
        check(0.5 * (p.x + q.x), 0.5 * (p.y + q.y), 0.5 * (p.z + q.z), "edge " + std::to_string(i));
      }
    if (SHOWSIDES)
      for (int i = 0; i < s.nbrSides; ++i) {
        double c[3] = {0, 0, 0};
        const def_side& sd = s.sides[i];
        for (int k = 0; k < sd.nbrVertices; ++k) {
          c[0] += n[sd.vertices[k]].x / sd.nbrVertices;
          c[1] += n[sd.vertices[k]].y / sd.nbrVertices;
          c[2] += n[sd.vertices[k]].z / sd.nbrVertices;
        }
        check(c[0], c[1], c[2], "side " + std::to_string(i));
      }
  }
};

TEST(FastDrawVersion, NeedsADesktopContextOf33OrLater) {
  const struct {
    const char* version;
    int ok;
  } cases[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", 1}, {"3.3 (Compatibility Profile) Mesa", 1},
      {"3.3.0 NVIDIA 535.1", 1},  {"4.6.0", 1},  {"3.2 Mesa 22.3.6", 0},
      {"3.1 Mesa", 0},  {"2.1 Mesa 22.3.6", 0},  {"1.4 (2.1 Mesa 22.3.6)", 0},
      {"OpenGL ES 3.2 Mesa 22.3.6", 0},  {"", 0},  {"garbage", 0},  {nullptr, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GLVersionAllowsFastDraw(c.version), c.ok) << (c.version ? c.version : "null");
}

TEST_F(FastDrawing, TheTestContextDrawsTheFastWayUnlessSwitchedOff) {
  EXPECT_EQ(FastDrawAvailable(), 1) << reinterpret_cast<const char*>(glGetString(GL_VERSION));
  auto s = Frame3D();
  Add_Scene(s.get());
  Draw(1);
  Draw(0);
  FASTDRAW = 0;
  EXPECT_EQ(FastDrawAvailable(), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Every view, layout and switch combination: the two ways differ only along
// facet borders, and show the same elements at the same places.
TEST_F(FastDrawing, SamePictureBothWaysInEveryViewAndSwitchCombination) {
  def_repere marker;
  s1 = &marker;
  Add_Scene(&marker);
  auto s = Frame3D();
  Add_Scene(s.get());
  struct Case {
    const char* what;
    std::function<void()> set;
    bool places;  // orthographic single view: places can be checked
  };
  const Case cases[] = {
      {"start view, all shown", [] { SetShowNodesOn(); }, true},
      {"edges only", [] { SetShowSidesOff(); }, true},
      {"sides only", [] { SetShowEdgesOff(); }, true},
      {"nodes only", [] { SetShowNodesOn(); SetShowEdgesOff(); SetShowSidesOff(); }, true},
      {"nothing but the marker", [] { SetShowEdgesOff(); SetShowSidesOff(); }, true},
      {"from +x", [] { SetShowNodesOn(); vue_selon_x_plus(); }, true},
      {"from -z", [] { SetShowNodesOn(); vue_selon_z_moins(); }, true},
      {"white background", [] { SetShowNodesOn(); Change_Couleur_Fond(15); }, true},
      {"four views", [] { SetShowNodesOn(); SetMultiView(); SetNodeRadius(0.36); SetEdgeRadius(0.24); }, false},
      {"perspective", [] { SetShowNodesOn(); _ORTHO = 0; _LARGEUR *= 0.5f; ortho_perspective(); }, false},
      {"thick nodes and edges", [] { SetShowNodesOn(); SetNodeRadius(0.35); SetEdgeRadius(0.2); }, true},
      {"turned", [] { SetShowNodesOn(); _THETA = 2.2f; _PHI = -0.4f; rotation_phi_theta(); }, true},
  };
  for (const Case& c : cases) {
    SetShowNodesOff();
    SetShowEdgesOn();
    SetShowSidesOn();
    SetOneView();
    Change_Couleur_Fond(0);
    SetNodeRadius(0.18);
    SetEdgeRadius(0.12);
    _ORTHO = 1;
    vue_depart();
    _CENTER_X = -0.5f, _CENTER_Y = -0.25f, _CENTER_Z = 1.2f;
    _LARGEUR = 6.0f;
    rotation_phi_theta();
    ortho_perspective();
    c.set();
    std::vector<unsigned char> a, b;
    const Difference d = BothWays(&a, &b);
    EXPECT_GT(d.lit, 150) << c.what;
    EXPECT_LE(d.differing, d.lit / 25 + 10) << c.what << " lit " << d.lit;
    EXPECT_LT(d.meanError, 6.0) << c.what;
    if (c.places) ExpectSamePlaces(*s, a, b, c.what);
    if (std::string(c.what) == "start view, all shown") {
      // Both pictures side by side, for a person to look at.
      const int w = gl_->width(), h = gl_->height(), W = 2 * w + 4;
      std::vector<unsigned char> out(static_cast<size_t>(W) * h * 4, 128);
      for (int y = 0; y < h; ++y) {
        std::memcpy(&out[static_cast<size_t>(y) * W * 4], &a[static_cast<size_t>(y) * w * 4], w * 4);
        std::memcpy(&out[(static_cast<size_t>(y) * W + w + 4) * 4], &b[static_cast<size_t>(y) * w * 4], w * 4);
      }
      for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
      EXPECT_TRUE(WritePng(std::string(OV_TEST_OUTPUT_DIR) + "/drawing_both_ways.png", W, h, out.data()));
    }
  }
  s1 = nullptr;
}

// A plate of 10,082 triangles: the fast drawing draws its sides in more
// than one piece, and the picture is the immediate one, every cell in its
// own colour where it belongs.
TEST_F(FastDrawing, SidesBeyondOnePieceAreDrawnAsTheImmediateWay) {
  const int n = 72;  // 71 x 71 quadrilaterals, two triangles each
  std::vector<Vec3> nodes;
  std::vector<SideDef> sides;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      nodes.push_back({0.1 * (i - 0.5 * (n - 1)), 0.1 * (j - 0.5 * (n - 1)), 0.0});
      if (i + 1 < n && j + 1 < n) sides.push_back({{j * n + i, j * n + i + 1, (j + 1) * n + i + 1, (j + 1) * n + i}, 1 + (3 * i + 5 * j) % 15});
    }
  ASSERT_GT(2 * static_cast<int>(sides.size()), 8192 + 1000);
  auto plate = MakeScene(nodes, {}, sides);
  Add_Scene(plate.get());
  SetShowEdgesOff();
  vue_selon_z_plus();
  _LARGEUR = 10.0f;
  ortho_perspective();
  std::vector<unsigned char> a, b;
  const Difference d = BothWays(&a, &b);
  EXPECT_GT(d.lit, 160 * 160) << "the plate does not fill the canvas";
  EXPECT_LE(d.differing, d.lit / 100) << "lit " << d.lit;
  EXPECT_LT(d.meanError, 3.0);
  // The last rows of cells, in the second piece, are there in both.
  const auto top = Project(0.0, 0.1 * (n - 1) / 2.0 - 0.15, 0.0);
  const int x = static_cast<int>(top[0]), y = static_cast<int>(top[1]);
  ASSERT_TRUE(x > 0 && y > 0 && x < gl_->width() && y < gl_->height());
  const size_t at = (static_cast<size_t>(y) * gl_->width() + x) * 4;
  EXPECT_NE(a[at] | a[at + 1] | a[at + 2], 0) << "immediate: the last cells are missing";
  EXPECT_NE(b[at] | b[at + 1] | b[at + 2], 0) << "fast: the last cells are missing";
}

TEST_F(FastDrawing, ModeShapesMoveInTheShaderWithoutUploads) {
  ModalPlate s;
  Add_Scene(&s);
  SetShowNodesOn();
  SetNodeRadius(0.12);
  SetEdgeRadius(0.14);
  vue_depart();
  _LARGEUR = 7.0f;
  ortho_perspective();
  Draw(1);
  EXPECT_EQ(FASTDRAW_STATS.modalShader, 1);
  EXPECT_EQ(FASTDRAW_STATS.modeUploads, 1);
  const long bytes = FASTDRAW_STATS.bytesUploaded;
  std::vector<unsigned char> previous = pixels_;
  for (int k : {1, 2, 12, 25, 37}) {
    s.LoadImage(k);
    const Difference d = BothWays();
    EXPECT_EQ(FASTDRAW_STATS.modalShader, 1) << k;
    EXPECT_LE(d.differing, d.lit / 25 + 10) << "image " << k;
    EXPECT_LT(d.meanError, 6.0) << "image " << k;
    EXPECT_NE(pixels_, previous) << "image " << k << " looks like the one before";
    previous = pixels_;
  }
  // A mode frame sends only the sides' vertices (their normals follow the
  // shape): 28 bytes each, four a side here.
  const long bytesBefore = FASTDRAW_STATS.bytesUploaded;
  s.Next();
  Draw(1);
  EXPECT_EQ(FASTDRAW_STATS.bytesUploaded - bytesBefore, 28L * 4 * s.nbrSides);
  EXPECT_EQ(FASTDRAW_STATS.positionUploads, 0);
  EXPECT_EQ(FASTDRAW_STATS.modeUploads, 1);
  SetShowSidesOff();
  s.Next();
  Draw(1);
  EXPECT_EQ(FASTDRAW_STATS.bytesUploaded - bytesBefore, 28L * 4 * s.nbrSides) << "a mode frame uploaded data";
  EXPECT_GT(bytes, 0);
  SetShowSidesOn();

  // Another mode in the same arrays, as LoadMode does: uploaded once.
  for (size_t j = 2; j < s.real.size(); j += 3) s.real[j] = s.ref[j] - 2.0 * std::cos(s.ref[j - 2]);
  s.SetMode();
  s.LoadImage(10);
  Difference d = BothWays();
  EXPECT_EQ(FASTDRAW_STATS.modeUploads, 2);
  EXPECT_LE(d.differing, d.lit / 25 + 10);

  // Positions written some other way are drawn as they are.
  s.Homothetie(1.3f);
  d = BothWays();
  EXPECT_EQ(FASTDRAW_STATS.modalShader, 0);
  EXPECT_LE(d.differing, d.lit / 25 + 10);
  s.LoadImage(20);
  for (int i = 0; i < s.nbrNodes; ++i) s.nodes[i].z += 0.4;  // written directly
  d = BothWays();
  EXPECT_EQ(FASTDRAW_STATS.modalShader, 0);
  EXPECT_LE(d.differing, d.lit / 25 + 10);
}

// The shader moves the mode only while every node stands where the mode puts
// it: positions then written at a single node, whichever it is (here nodes
// that no sample of a few nodes spread over the list would visit), are drawn
// where they now are.
TEST_F(FastDrawing, AModalSceneEditedAtOneNodeIsDrawnAsEdited) {
  ModalPlate s;  // 6 x 5 nodes: row j holds nodes 6j to 6j + 5
  Add_Scene(&s);
  SetShowNodesOn();
  SetShowSidesOff();
  SetNodeRadius(0.12);
  SetEdgeRadius(0.14);
  vue_depart();
  _LARGEUR = 7.0f;
  ortho_perspective();
  struct Case {
    int node;
    double dy;  // off the plate, out of every other element's way
  };
  const Case cases[] = {{1, -1.0}, {4, -1.0}, {26, 1.0}, {28, 1.0}};
  for (const Case& c : cases) {
    s.LoadImage(7);
    Draw(1);
    ASSERT_EQ(FASTDRAW_STATS.modalShader, 1) << c.node;
    def_node& n = s.nodes[c.node];
    n.y += c.dy;  // written directly, the motion left marked as valid
    std::vector<unsigned char> a, b;
    const Difference d = BothWays(&a, &b);
    EXPECT_EQ(FASTDRAW_STATS.modalShader, 0) << c.node;
    EXPECT_LE(d.differing, d.lit / 25 + 10) << "node " << c.node << " lit " << d.lit;
    ExpectSamePlaces(s, a, b, "node " + std::to_string(c.node) + " moved");
    const auto p = Project(n.x, n.y, n.z);
    int brightest = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const unsigned char* px = Px(static_cast<int>(p[0]) + dx, static_cast<int>(p[1]) + dy);
        brightest = std::max(brightest, px[0] + px[1] + px[2]);
      }
    EXPECT_GT(brightest, 60) << "node " << c.node << " is not drawn where it was moved";
  }
  // Back on the mode: the shader moves it again.
  s.LoadImage(8);
  Draw(1);
  EXPECT_EQ(FASTDRAW_STATS.modalShader, 1);
}

// A recorded animation writes new positions: only they are sent again.
TEST_F(FastDrawing, NewPositionsUploadOnlyThePositions) {
  auto s = Plate(5, 4, 1.0);
  Add_Scene(s.get());
  SetShowNodesOn();
  SetNodeRadius(0.15);
  vue_selon_z_plus();
  _LARGEUR = 8.0f;
  ortho_perspective();
  Draw(1);
  EXPECT_EQ(FASTDRAW_STATS.positionUploads, 1);
  EXPECT_EQ(FASTDRAW_STATS.topologyUploads, 1);
  long bytes = FASTDRAW_STATS.bytesUploaded;
  Draw(1);
  EXPECT_EQ(FASTDRAW_STATS.bytesUploaded, bytes) << "an unchanged scene was uploaded again";

  for (int i = 0; i < s->nbrNodes; ++i) s->nodes[i].x += 1.25;
  std::vector<unsigned char> a, b;
  const Difference d = BothWays(&a, &b);
  EXPECT_EQ(FASTDRAW_STATS.positionUploads, 2);
  EXPECT_EQ(FASTDRAW_STATS.topologyUploads, 1);
  // Positions (16 bytes a node) and the sides' vertices (28 bytes each).
  EXPECT_EQ(FASTDRAW_STATS.bytesUploaded - bytes, 16L * s->nbrNodes + 28L * 4 * s->nbrSides);
  EXPECT_LE(d.differing, d.lit / 25 + 10);
  ExpectSamePlaces(*s, a, b, "moved");
  // The old place of the first node is empty now, the new one is not.
  auto old = Project(s->nodes[0].x - 1.25 - 0.4, s->nodes[0].y - 0.3, 0);
  EXPECT_EQ(Classify(Px(static_cast<int>(old[0]), static_cast<int>(old[1]))), Hue::Black);
}

TEST_F(FastDrawing, EdgesAndSidesAreReadAgainWhenTheirArraysChange) {
  auto s = Plate(3, 3, 1.0);
  Add_Scene(s.get());
  vue_selon_z_plus();
  _LARGEUR = 4.0f;
  ortho_perspective();
  SetShowSidesOff();
  for (int i = 0; i < s->nbrEdges; ++i) s->edges[i].color = 2;
  s->TopologyChanged();
  Draw(1);
  EXPECT_GT(Count(Hue::Green), 50);
  EXPECT_EQ(Count(Hue::Red), 0);
  for (int i = 0; i < s->nbrEdges; ++i) s->edges[i].color = 4;
  s->TopologyChanged();
  Draw(1);
  EXPECT_EQ(Count(Hue::Green), 0);
  EXPECT_GT(Count(Hue::Red), 50);
  // Fewer edges: the count is part of what is checked at every frame.
  s->nbrEdges = 0;
  Draw(1);
  EXPECT_EQ(NonBlack(), 0);
  s->nbrEdges = 12;
}

// Edges continuing each other in a straight line are drawn as one line while
// the positions keep them straight; a run that bends or folds past its end
// is drawn edge by edge again.
TEST_F(FastDrawing, StraightRunsOfEdgesAreOneLineOnlyWhileStraight) {
  auto s = Plate(6, 5, 0.8);  // columns of 4 red edges; rows of many colours
  Add_Scene(s.get());
  SetShowSidesOff();
  SetEdgeRadius(0.14);  // full cylinders
  vue_selon_z_plus();
  _LARGEUR = 7.0f;
  ortho_perspective();
  {
    std::vector<unsigned char> a, b;
    const Difference d = BothWays(&a, &b);
    EXPECT_EQ(FASTDRAW_STATS.edgeLines, s->nbrEdges - 6 * 3);
    EXPECT_LE(d.differing, d.lit / 25 + 10) << "straight, lit " << d.lit;
    ExpectSamePlaces(*s, a, b, "straight");
  }
  const int inner = 2 * 6 + 2, last = 3 * 6 + 2;  // column 2, rows 2 and 3
  const def_node innerAt = s->nodes[inner], lastAt = s->nodes[last];
  struct Case {
    const char* what;
    int node;
    double dx, dy;
    double emptyX, emptyY;  // where the run drawn straight would be red
    double litX, litY;      // where the edges are drawn
  };
  const double x = innerAt.x;
  const Case cases[] = {
      {"bent", inner, 0.6, 0.0, x, innerAt.y - 0.4, x + 0.3, innerAt.y - 0.4},
      {"folded past its end", last, 0.0, 1.6, x + 0.8, lastAt.y + 1.2, x, lastAt.y + 1.2},
  };
  for (const Case& c : cases) {
    def_node& n = s->nodes[c.node];
    const def_node at = n;
    n.x += c.dx;
    n.y += c.dy;
    std::vector<unsigned char> a, b;
    const Difference d = BothWays(&a, &b);
    EXPECT_EQ(FASTDRAW_STATS.edgeLines, s->nbrEdges) << c.what;
    EXPECT_LE(d.differing, d.lit / 25 + 10) << c.what << " lit " << d.lit;
    ExpectSamePlaces(*s, a, b, c.what);
    if (std::string(c.what) == "bent") {
      const auto e = Project(c.emptyX, c.emptyY, 0.0);
      EXPECT_EQ(HueAt(static_cast<int>(e[0]), static_cast<int>(e[1])), Hue::Black) << c.what;
    }
    const auto l = Project(c.litX, c.litY, 0.0);
    EXPECT_EQ(HueAt(static_cast<int>(l[0]), static_cast<int>(l[1])), Hue::Red) << c.what;
    n = at;
    Draw(1);
    EXPECT_EQ(FASTDRAW_STATS.edgeLines, s->nbrEdges - 6 * 3) << c.what << ", back in place";
  }
}

// Edges drawn as lines (thinner than about three pixels) in a lattice so
// dense that the lines overlap: as bright as the cylinders make it (lines
// faded towards the background by their coverage made it a third darker).
TEST_F(FastDrawing, ADenseLatticeOfThinEdgesIsAsBrightAsTheCylinders) {
  struct Case {
    int n;
    double spacing;  // 2.4 and 1.7 pixels; edges 1.1 pixels across
  };
  const Case cases[] = {{60, 0.07}, {80, 0.05}};
  for (const Case& c : cases) {
    auto s = Plate(c.n, c.n, c.spacing);
    for (int i = 0; i < s->nbrEdges; ++i) s->edges[i].color = 2;  // green
    // Sides hidden by their count; the count comes back before the scene
    // goes, which frees each side's vertex list.
    const int sides = s->nbrSides;
    s->nbrSides = 0;
    Add_Scene(s.get());
    vue_depart();
    _LARGEUR = 7.0f;
    rotation_phi_theta();
    ortho_perspective();
    SetEdgeRadius(0.016);
    const std::vector<unsigned char> a = Draw(0);
    const std::vector<unsigned char> b = Draw(1);
    EXPECT_EQ(FASTDRAW_STATS.edgeLevel, 0) << c.n;
    long greenA = 0, greenB = 0, sumA = 0, sumB = 0;
    for (size_t k = 0; k < a.size(); k += 4) {
      greenA += a[k + 1] > 90 && a[k] < 90;
      greenB += b[k + 1] > 90 && b[k] < 90;
      sumA += a[k] + a[k + 1] + a[k + 2];
      sumB += b[k] + b[k + 1] + b[k + 2];
    }
    ASSERT_GT(greenA, 3000) << c.n;
    EXPECT_NEAR(static_cast<double>(greenB) / greenA, 1.0, 0.2) << c.n << ": green pixels " << greenA << " " << greenB;
    EXPECT_NEAR(static_cast<double>(sumB) / sumA, 1.0, 0.1) << c.n << ": brightness";
    Remove_Scene();
    s->nbrSides = sides;
  }
}

// The further away, the coarser: full meshes when large, coarse cylinders
// for a few pixels, lines below that; nodes as spheres drawn in screen space
// until they are 16 pixels in radius. Every node and edge still shows at its
// place, and the picture is the standard drawing's while edges are full
// cylinders.
TEST_F(FastDrawing, DetailFollowsTheSizeOnScreen) {
  auto s = Plate(12, 9, 1.0);
  Add_Scene(s.get());
  SetShowNodesOn();
  SetShowSidesOff();
  SetNodeRadius(0.08);
  SetEdgeRadius(0.03);
  vue_selon_z_plus();
  struct Case {
    float largeur;
    int nodeLevel, edgeLevel;
  };
  // 240 pixels across: 0.08 units of radius are 0.08 * 240 / largeur pixels,
  // 0.03 units 0.03 * 240 / largeur.
  const Case cases[] = {{1.0f, 2, 2}, {1.5f, 0, 2}, {1.8f, 0, 1}, {8.0f, 0, 0}, {40.0f, 0, 0}};
  for (const Case& c : cases) {
    _LARGEUR = c.largeur;
    ortho_perspective();
    Draw(1);
    EXPECT_EQ(FASTDRAW_STATS.nodeLevel, c.nodeLevel) << c.largeur;
    EXPECT_EQ(FASTDRAW_STATS.edgeLevel, c.edgeLevel) << c.largeur;
    for (int i = 0; i < s->nbrNodes; ++i) {
      const auto p = Project(s->nodes[i].x, s->nodes[i].y, s->nodes[i].z);
      if (p[0] < 1 || p[1] < 1 || p[0] >= 239 || p[1] >= 179) continue;
      // A one-pixel point on a pixel border lands on either side of it.
      int brightest = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const unsigned char* px = Px(static_cast<int>(p[0]) + dx, static_cast<int>(p[1]) + dy);
          brightest = std::max(brightest, px[0] + px[1] + px[2]);
        }
      EXPECT_GT(brightest, 60) << "node " << i << " at largeur " << c.largeur;
    }
    if (c.edgeLevel == 2) {
      const Difference d = BothWays();
      EXPECT_LE(d.differing, d.lit / 25 + 10) << c.largeur << " lit " << d.lit;
      EXPECT_LT(d.meanError, 6.0) << c.largeur;
    }
  }
}

// Nodes drawn as spheres in screen space show what the meshes show: the
// same facets in the same light, and the same depth where they meet the
// edges and sides (and each other), from one pixel across to around the size
// where meshes take over, in one view and in four.
TEST_F(FastDrawing, NodesInScreenSpaceLookLikeTheMeshes) {
  auto s = Frame3D();
  Add_Scene(s.get());
  struct Case {
    double radiusPx;  // in the view the nodes are drawn in
    int level;
  };
  const Case cases[] = {{0.5, 0}, {0.75, 0}, {1.0, 0}, {2.5, 0}, {5.0, 0}, {15.5, 0}, {16.5, 2}};
  for (int views : {1, 4}) {
    for (const Case& c : cases) {
      for (int nodesAlone : {1, 0}) {
        const std::string what = std::to_string(views) + " view(s), radius " + std::to_string(c.radiusPx) +
                                 (nodesAlone ? " px, nodes alone" : " px, with edges and sides");
        SetShowNodesOn();
        if (nodesAlone) {
          SetShowEdgesOff();
          SetShowSidesOff();
        } else {
          SetShowEdgesOn();
          SetShowSidesOn();
        }
        if (views == 4)
          SetMultiView();
        else
          SetOneView();
        vue_depart();
        _CENTER_X = -0.5f, _CENTER_Y = -0.25f, _CENTER_Z = 1.2f;
        _LARGEUR = 6.0f;
        rotation_phi_theta();
        ortho_perspective();
        // Pixels per unit: the view's width over _LARGEUR (a quadrant's in four views).
        const double perUnit = (views == 4 ? _GLOB_W / 2 : _GLOB_W) / static_cast<double>(_LARGEUR);
        SetNodeRadius(c.radiusPx / perUnit);
        SetEdgeRadius(0.24);  // full cylinders in every layout
        std::vector<unsigned char> a, b;
        const Difference d = BothWays(&a, &b);
        EXPECT_EQ(FASTDRAW_STATS.nodeLevel, c.level) << what;
        EXPECT_GT(d.lit, 2) << what;
        EXPECT_LE(d.differing, d.lit / 25 + 10) << what << " lit " << d.lit;
        EXPECT_LT(d.meanError, 6.0) << what;
        if (views == 1) ExpectSamePlaces(*s, a, b, what);
        // As many node pixels both ways (the nodes' blue hue).
        if (nodesAlone) {
          long na = 0, nb = 0;
          for (size_t k = 0; k < a.size(); k += 4) {
            na += a[k + 2] > a[k] + 40;
            nb += b[k + 2] > b[k] + 40;
          }
          EXPECT_NEAR(static_cast<double>(nb), static_cast<double>(na), 2.0 + 0.02 * na) << what;
        }
      }
    }
  }
}

// Whatever GL state the caller had (bindings, program, framebuffers,
// viewport, blending, depth function and writes, scissor, line width, point
// switches) is as it left it after a scene drawn
// the fast way, whichever shapes the drawing chose.
TEST_F(FastDrawing, TheCallersGLStateComesBackAfterEveryDrawing) {
  auto s = Plate(6, 5, 0.8);
  Add_Scene(s.get());
  SetShowNodesOn();
  vue_depart();
  _LARGEUR = 7.0f;
  ortho_perspective();
  Draw(1);  // the matrices of the view, and the context's programs built

  // The caller's state: a vertex array with its own element buffer, bound
  // buffers, buffer textures and 2D textures, another texture unit, a
  // program of its own, a framebuffer of its own to draw into (reading from
  // the window's), its own viewport, unusual blending and depth test, no
  // depth writes, a scissor box, wide lines and both point switches on.
  GLuint vao = 0, buffers[3] = {0, 0, 0}, textures[4] = {0, 0, 0, 0}, framebuffer = 0, renderbuffers[2] = {0, 0};
  glGenVertexArrays(1, &vao);
  glGenBuffers(3, buffers);
  glGenTextures(4, textures);
  glGenFramebuffers(1, &framebuffer);
  glGenRenderbuffers(2, renderbuffers);
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, CanvasWidth(), CanvasHeight());
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, CanvasWidth(), CanvasHeight());
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (int k = 2; k < 4; ++k) {
    glBindTexture(GL_TEXTURE_2D, textures[k]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  const char* vs = "#version 330\nvoid main() { gl_Position = vec4(0.0); }\n";
  const char* fs = "#version 330\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
  const GLuint program = glCreateProgram();
  for (const auto& [type, text] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
    const GLuint sh = glCreateShader(type);
    glShaderSource(sh, 1, &text, nullptr);
    glCompileShader(sh);
    glAttachShader(program, sh);
    glDeleteShader(sh);
  }
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  ASSERT_EQ(linked, GL_TRUE);

  struct Query {
    const char* what;
    GLenum name;
    GLint want;
  };
  const Query queries[] = {
      {"vertex array", GL_VERTEX_ARRAY_BINDING, static_cast<GLint>(vao)},
      {"element buffer", GL_ELEMENT_ARRAY_BUFFER_BINDING, static_cast<GLint>(buffers[0])},
      {"array buffer", GL_ARRAY_BUFFER_BINDING, static_cast<GLint>(buffers[1])},
      {"texture buffer", GL_TEXTURE_BUFFER_BINDING, static_cast<GLint>(buffers[2])},
      {"program", GL_CURRENT_PROGRAM, static_cast<GLint>(program)},
      {"active texture", GL_ACTIVE_TEXTURE, GL_TEXTURE2},
      {"blend source colour", GL_BLEND_SRC_RGB, GL_ONE},
      {"blend destination colour", GL_BLEND_DST_RGB, GL_ONE},
      {"blend source alpha", GL_BLEND_SRC_ALPHA, GL_ZERO},
      {"blend destination alpha", GL_BLEND_DST_ALPHA, GL_ONE},
      {"depth function", GL_DEPTH_FUNC, GL_LEQUAL},
      {"draw framebuffer", GL_DRAW_FRAMEBUFFER_BINDING, static_cast<GLint>(framebuffer)},
      {"read framebuffer", GL_READ_FRAMEBUFFER_BINDING, 0},
  };
  const struct {
    const char* what;
    double nodeRadius, edgeRadius;
    int nodeLevel, edgeLevel;
  } drawings[] = {
      {"spheres in screen space and thin blended lines", 0.02, 0.035, 0, 0},
      {"spheres in screen space and cylinders", 0.12, 0.14, 0, 2},
      {"sphere meshes and cylinders", 0.6, 0.14, 2, 2},
  };
  for (const auto& d : drawings) {
    SetNodeRadius(d.nodeRadius);
    SetEdgeRadius(d.edgeRadius);
    glBindVertexArray(vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBindBuffer(GL_TEXTURE_BUFFER, buffers[2]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, textures[0]);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_BUFFER, textures[1]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[2]);
    glActiveTexture(GL_TEXTURE5);
    glBindTexture(GL_TEXTURE_2D, textures[3]);
    glActiveTexture(GL_TEXTURE2);
    glUseProgram(program);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glViewport(3, 5, 236, 170);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, 10, 50, 50);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    glDepthFunc(GL_LEQUAL);
    glLineWidth(2.0f);
    glEnable(GL_POINT_SPRITE);
    glEnable(GL_PROGRAM_POINT_SIZE);

    ASSERT_TRUE(FastTrace(*s)) << d.what;
    EXPECT_EQ(FASTDRAW_STATS.nodeLevel, d.nodeLevel) << d.what;
    EXPECT_EQ(FASTDRAW_STATS.edgeLevel, d.edgeLevel) << d.what;

    for (const Query& q : queries) {
      GLint v = -1;
      glGetIntegerv(q.name, &v);
      EXPECT_EQ(v, q.want) << d.what << ": " << q.what;
    }
    for (const auto& [unit, texture] : {std::pair<GLenum, GLuint>{GL_TEXTURE0, 0}, {GL_TEXTURE1, textures[0]},
                                        {GL_TEXTURE3, 0}, {GL_TEXTURE4, textures[1]}}) {
      glActiveTexture(unit);
      GLint v = -1;
      glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &v);
      EXPECT_EQ(v, static_cast<GLint>(texture)) << d.what << ": buffer texture of unit " << unit - GL_TEXTURE0;
    }
    for (const auto& [unit, texture] : {std::pair<GLenum, GLuint>{GL_TEXTURE0, textures[2]}, {GL_TEXTURE1, 0},
                                        {GL_TEXTURE5, textures[3]}}) {
      glActiveTexture(unit);
      GLint v = -1;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &v);
      EXPECT_EQ(v, static_cast<GLint>(texture)) << d.what << ": 2D texture of unit " << unit - GL_TEXTURE0;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{3, 5, 236, 170})) << d.what;
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask) << d.what;
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST)) << d.what;
    glActiveTexture(GL_TEXTURE2);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f) << d.what;
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << d.what;
    EXPECT_TRUE(glIsEnabled(GL_POINT_SPRITE)) << d.what;
    EXPECT_TRUE(glIsEnabled(GL_PROGRAM_POINT_SIZE)) << d.what;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << d.what;
  }

  glUseProgram(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, CanvasWidth(), CanvasHeight());
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE5);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteProgram(program);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(2, renderbuffers);
  glDeleteTextures(4, textures);
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &vao);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
  glLineWidth(1.0f);
  glDisable(GL_POINT_SPRITE);
  glDisable(GL_PROGRAM_POINT_SIZE);
}

// Scenes drawn in one context and then in a new one (set up again): the
// buffers of the first are not used in the second.
TEST_F(FastDrawing, ANewContextGetsItsOwnBuffers) {
  auto s = Frame3D();
  Add_Scene(s.get());
  vue_depart();
  _CENTER_Z = 1.2f;
  _LARGEUR = 6.0f;
  rotation_phi_theta();
  ortho_perspective();
  const std::vector<unsigned char> first = Draw(1);
  {
    OffscreenGL other(CanvasWidth(), CanvasHeight());
    ASSERT_TRUE(other.ok());
    GLSetupRC();
    GLResize(CanvasWidth(), CanvasHeight());
    GLRenderScene();
    EXPECT_EQ(other.readPixels(), first);
    Remove_Scene();
    s.reset();  // released while its context is current
  }
  ASSERT_TRUE(gl_->makeCurrent());
  GLSetupRC();
  GLResize(CanvasWidth(), CanvasHeight());
}
