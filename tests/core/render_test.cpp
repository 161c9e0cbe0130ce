// Rendering context, colour table, display switches and the standard drawing
// of nodes, edges and sides, read back from a real Mesa context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core_fixture.h"
#include "view/navigation.h"

using namespace coretest;

// The comparison is exact float equality, so Init_Couleur must store exactly these sixteen values,
// in this order.
TEST(Colours, TableHoldsTheSixteenNamedColours) {
  Init_Couleur();
  const float expected[16][3] = {{0, 0, 0},       {0, 0, 1},      {0, 1, 0},     {0, 1, 1},
                                 {1, 0, 0},       {1, 0, 1},      {0.5f, 0.2f, 0}, {0.8f, 0.8f, 0.8f},
                                 {0.25f, 0.25f, 0.25f}, {0, 0.5f, 1}, {0, 1, 0.5f}, {0.5f, 1, 1},
                                 {1, 0.5f, 0.5f}, {1, 0.5f, 1},   {1, 1, 0},     {1, 1, 1}};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(COULEUR[i][c], expected[i][c]) << i << "," << c;
}

TEST(Colours, IndicesOutsideTheTableUseLightGray) {
  // Indices 0 and 15 are the table's bounds and keep their own value. Anything outside falls back
  // to 7, including INT_MIN, which is written as −2147483647 − 1 because 2147483648 does not fit
  // in an int literal.
  const int cases[][2] = {{0, 0}, {7, 7}, {15, 15}, {16, 7}, {-1, 7}, {1000000, 7}, {-2147483647 - 1, 7}};
  for (const auto& c : cases) EXPECT_EQ(SafeColourIndex(c[0]), c[1]) << c[0];
}

TEST(Switches, StartValuesAndSetters) {
  // After a reset, nodes are hidden and edges and sides are shown.
  ResetCoreGlobals();
  EXPECT_EQ(GetShowNodes(), 0);
  EXPECT_EQ(GetShowEdges(), 1);
  EXPECT_EQ(GetShowSides(), 1);
  SetShowNodesOn();
  SetShowEdgesOff();
  SetShowSidesOff();
  EXPECT_EQ(GetShowNodes(), 1);
  EXPECT_EQ(GetShowEdges(), 0);
  EXPECT_EQ(GetShowSides(), 0);
  SetShowNodesOff();
  SetShowEdgesOn();
  SetShowSidesOn();
  // Each switch becomes one decimal digit: nodes 0, edges 1, sides 1 give 0·100 + 1·10 + 1 = 11.
  EXPECT_EQ(SHOWNODES * 100 + SHOWEDGES * 10 + SHOWSIDES, 11);
  SetMultiView();
  EXPECT_EQ(_MULTI, 1);
  SetOneView();
  EXPECT_EQ(_MULTI, 0);
}

TEST(Switches, RadiiMultiplyWithoutBounds) {
  ResetCoreGlobals();
  // 1.25⁵ = 3.0517578125, so the expected 0.30517578125 means the reset radius is 0.1 and each
  // step multiplies it exactly.
  for (int i = 0; i < 5; ++i) MultNodeRadius(1.25);
  EXPECT_NEAR(NodeRadius, 0.30517578125, 1e-12);
  // 0.8²⁰⁰⁰ is about 1e−194 of the start value. That is still a positive double, so no lower clamp
  // shows up.
  for (int i = 0; i < 2000; ++i) MultEdgeRadius(0.8);
  EXPECT_GT(EdgeRadius, 0.0);
  SetNodeRadius(2.5);
  // A negative radius is stored as given.
  SetEdgeRadius(-1.0);
  EXPECT_EQ(NodeRadius, 2.5);
  EXPECT_EQ(EdgeRadius, -1.0);
}

TEST(Normals, CounterClockwiseTriangleAndDegenerateCases) {
  struct Case {
    float v[3][3];
    float n[3];
  };
  // The expected normal is the unit cross product (v1 − v0) × (v2 − v0). For example, (0,5,0) ×
  // (0,0,5) = (25,0,0), which gives (1,0,0). Swapping v1 and v2 flips the sign. Collinear or
  // coincident vertices give the zero vector.
  const Case cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
      {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, -1}},
      {{{0, 0, 0}, {0, 5, 0}, {0, 0, 5}}, {1, 0, 0}},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0}},  // collinear
      {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {0, 0, 0}},  // coincident
  };
  for (const Case& c : cases) {
    float v[3][3];
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) v[i][k] = c.v[i][k];
    // The 9s show that degenerate cases write zeros instead of leaving n as it was.
    float n[3] = {9, 9, 9};
    calcNormal(v, n);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(n[k], c.n[k], 1e-6) << k;
  }
  float u[3] = {3, 4, 0};
  // (3, 4, 0) has length 5, so the unit vector is (0.6, 0.8, 0).
  ReduceToUnit(u);
  EXPECT_FLOAT_EQ(u[0], 0.6f);
  EXPECT_FLOAT_EQ(u[1], 0.8f);
  float z[3] = {0, 0, 0};
  // The zero vector stays zero. A NaN from dividing by a zero length would fail this sum check.
  ReduceToUnit(z);
  EXPECT_EQ(z[0] + z[1] + z[2], 0.0f);
}

class RenderTest : public GLFixture {};

TEST_F(RenderTest, SetupEnablesDepthLightAndFlatShading) {
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  GLint shade = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(shade, GL_FLAT);
  GLfloat v[4];
  // A w of 0 makes LIGHT0 directional, shining along (0, 150, 150).
  glGetLightfv(GL_LIGHT0, GL_POSITION, v);
  EXPECT_FLOAT_EQ(v[0], 0.0f);
  EXPECT_FLOAT_EQ(v[1], 150.0f);
  EXPECT_FLOAT_EQ(v[2], 150.0f);
  EXPECT_FLOAT_EQ(v[3], 0.0f);
  glGetLightfv(GL_LIGHT0, GL_SPECULAR, v);
  EXPECT_FLOAT_EQ(v[3], 0.6f);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
  EXPECT_FLOAT_EQ(v[0] + v[1] + v[2] + v[3], 4.0f);
  glGetMaterialfv(GL_BACK, GL_SHININESS, v);
  EXPECT_FLOAT_EQ(v[0], 50.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTest, SetupRecomputesTheCameraAndResetsTheBackground) {
  // The background is first set to white so the reset to 0 can be seen. Putting both angles at
  // zero lets the recomputed eye position be checked against fixed numbers.
  Change_Couleur_Fond(15);
  _THETA = 0.0f;
  _PHI = 0.0f;
  GLSetupRC();
  EXPECT_EQ(_COULEUR_FOND, 0);
  GLfloat c[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
  EXPECT_EQ(c[0] + c[1] + c[2] + c[3], 0.0f);
  EXPECT_FLOAT_EQ(_EYE_X, 5000.0f);
  EXPECT_NEAR(_EYE_Y, 0.0f, 1e-3);
}

TEST_F(RenderTest, BackgroundColourInsideAndOutsideTheTable) {
  Change_Couleur_Fond(15);
  EXPECT_EQ(_COULEUR_FOND, 15);
  GLfloat c[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
  // Index 15 gives a white clear colour with alpha 0.
  EXPECT_FLOAT_EQ(c[0] + c[1] + c[2], 3.0f);
  EXPECT_FLOAT_EQ(c[3], 0.0f);
  Frame();  // empty scene list: only the background
  // (80, 60) is the centre of the fixture's 160 × 120 canvas.
  EXPECT_EQ(Px(0, 0)[0], 255);
  EXPECT_EQ(Px(80, 60)[2], 255);

  // Index 9 is (0, 0.5, 1) in the table. Each rejected index must print the message and leave both
  // _COULEUR_FOND and the GL clear colour at 9.
  Change_Couleur_Fond(9);
  for (int bad : {16, -1, 255}) {
    testing::internal::CaptureStdout();
    Change_Couleur_Fond(bad);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "couleur de fond illicite") << bad;
    EXPECT_EQ(_COULEUR_FOND, 9);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
    EXPECT_FLOAT_EQ(c[0], 0.0f);
    EXPECT_FLOAT_EQ(c[1], 0.5f);
    EXPECT_FLOAT_EQ(c[2], 1.0f);
  }
}

TEST_F(RenderTest, EmptySceneListGivesABackgroundFrame) {
  Change_Couleur_Fond(4);
  Frame();
  // Red background 4 fills all 160 × 120 pixels when no scene is drawn.
  EXPECT_EQ(Count(Hue::Red), 160 * 120);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Edges drawn as cylinders, seen along a general direction: the cylinder must
// cover the segment between its two nodes and nothing beyond either end.
TEST_F(RenderTest, EdgesRunBetweenTheirNodesInEveryDirection) {
  struct Case {
    const char* what;
    Vec3 p1, p2;
  };
  const Case cases[] = {
      {"+z", {0, 0, 0}, {0, 0, 1}},       {"-z", {0, 0, 1}, {0, 0, 0}},
      {"+x", {-0.5, 0, 0}, {0.5, 0, 0}},  {"-y", {0, 0.6, 0}, {0, -0.6, 0}},
      {"diagonal", {-0.4, -0.3, -0.2}, {0.5, 0.2, 0.6}},
      {"near -z", {0, 0, 0.5}, {0.001, 0, -0.5}},
  };
  // These angles make no edge in the cases lie along a screen axis. _LARGEUR = 3 fits the longest
  // case in view.
  _THETA = 0.3f;
  _PHI = 0.4f;
  rotation_phi_theta();
  _LARGEUR = 3.0f;
  ortho_perspective();
  for (const Case& c : cases) {
    // One edge of colour 2 (green) joins the two nodes.
    auto s = MakeScene({c.p1, c.p2}, {{0, 1, 2}});
    // Emptying the list makes each case draw alone.
    n_scene = 0;
    Add_Scene(s.get());
    Frame();
    auto at = [&](double t) {
      return Project(c.p1.x + t * (c.p2.x - c.p1.x), c.p1.y + t * (c.p2.y - c.p1.y),
                     c.p1.z + t * (c.p2.z - c.p1.z));
    };
    // Points inside the segment must be green within 1 pixel. Points 0.4 of its length past either
    // end must have no green within 2 pixels.
    for (double t : {0.2, 0.5, 0.8}) {
      auto p = at(t);
      EXPECT_TRUE(HueNear(Hue::Green, p[0], p[1], 1)) << c.what << " t=" << t;
    }
    for (double t : {-0.4, 1.4}) {
      auto p = at(t);
      EXPECT_FALSE(HueNear(Hue::Green, p[0], p[1], 2)) << c.what << " t=" << t;
    }
    // Only green and the black background may appear, with no shading into other hues.
    EXPECT_EQ(Count(Hue::Other) + Count(Hue::Red) + Count(Hue::Blue), 0) << c.what;
  }
}

TEST_F(RenderTest, ZeroLengthEdgeAndEdgeWithUnknownNodeDrawNothing) {
  // Edge 0 joins two coincident nodes. Edge 1 is then pointed at node 3 of a 3-node scene.
  auto s = MakeScene({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {{0, 1, 4}, {0, 2, 4}});
  s->edges[1].node2 = 3;  // past the last node
  Add_Scene(s.get());
  Frame();
  EXPECT_EQ(NonBlack(), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A side facing the viewer is lit by ambient, diffuse and specular terms; one
// whose first three vertices are collinear has the normal (0, 0, 0) and shows
// the ambient term only: 0.6 × (1 + 0.2 global ambient) of its colour.
TEST_F(RenderTest, SidesAreFlatAndCollinearStartsAreLitByAmbientOnly) {
  vue_selon_z_plus();
  _LARGEUR = 4.0f;
  ortho_perspective();
  // The first side is a square facing +z. The second starts with nodes 4, 5 and 6, which are
  // collinear on y = −1, so its normal is zero.
  auto s = MakeScene({{-1.8, -1, 0}, {-0.2, -1, 0}, {-0.2, 1, 0}, {-1.8, 1, 0},  // facing +z
                      {0.2, -1, 0}, {1.0, -1, 0}, {1.8, -1, 0}, {1.8, 1, 0}, {0.2, 1, 0}},
                     {}, {{{0, 1, 2, 3}, 4}, {{4, 5, 6, 7, 8}, 4}});
  Add_Scene(s.get());
  Frame();
  auto lit = Project(-1.0, 0.0, 0.0);
  auto flat = Project(1.0, 0.0, 0.0);
  const unsigned char* a = Px(static_cast<int>(lit[0]), static_cast<int>(lit[1]));
  const unsigned char* b = Px(static_cast<int>(flat[0]), static_cast<int>(flat[1]));
  EXPECT_GE(a[0], 250);
  EXPECT_LE(a[1], 4);
  // 0.72 × 255 ≈ 183.6 of red, with green and blue zero.
  EXPECT_NEAR(b[0], 0.72 * 255, 3);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 0);
  // Flat: every pixel of one side has the same colour.
  auto lit2 = Project(-1.5, 0.7, 0.0);
  // Only the RGB bytes are compared.
  EXPECT_EQ(std::memcmp(a, Px(static_cast<int>(lit2[0]), static_cast<int>(lit2[1])), 3), 0);
}

TEST_F(RenderTest, SidesWithFewerThanThreeVerticesAreNotDrawn) {
  vue_selon_z_plus();
  // The sides have 1, 2 and 0 vertices, and the last has 3 vertices but names node 5 of a 3-node
  // scene. None of them may draw a pixel.
  auto s = MakeScene({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}, {},
                     {{{0}, 4}, {{0, 1}, 4}, {{}, 4}, {{0, 1, 5}, 4}});
  Add_Scene(s.get());
  Frame();
  EXPECT_EQ(NonBlack(), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderTest, ColoursOutsideTheTableDrawLightGray) {
  vue_selon_z_plus();
  // Colour 99 and colour 7 must give identical frames, and later so must −3.
  auto s = MakeScene({{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}}, {}, {{{0, 1, 2, 3}, 99}});
  auto ref = MakeScene({{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}}, {}, {{{0, 1, 2, 3}, 7}});
  Add_Scene(s.get());
  Frame();
  std::vector<unsigned char> odd = pixels_;
  SCENE[0] = ref.get();
  Frame();
  EXPECT_EQ(odd, pixels_);
  // Equal red and green above 100 identify the light gray.
  EXPECT_EQ(Px(80, 60)[0], Px(80, 60)[1]);
  EXPECT_GT(Px(80, 60)[0], 100);
  s->sides[0].color = -3;
  SCENE[0] = s.get();
  Frame();
  EXPECT_EQ(odd, pixels_);
}

TEST_F(RenderTest, NodesAreSpheresOfNodeRadiusOnlyWhenShown) {
  vue_selon_z_plus();
  _LARGEUR = 4.0f;
  ortho_perspective();
  auto s = MakeScene({{-1, 0, 0}, {1, 0, 0}});
  Add_Scene(s.get());
  // Nodes start hidden and the scene has no edges or sides, so the frame is black.
  Frame();
  EXPECT_EQ(NonBlack(), 0);
  SetShowNodesOn();
  SetNodeRadius(0.25);
  Frame();
  auto p = Project(-1, 0, 0);
  const unsigned char* c = Px(static_cast<int>(p[0]), static_cast<int>(p[1]));
  // The node's material must be clearly blue: blue at least 40 above red.
  EXPECT_GT(c[2], c[0] + 40);  // bluish material
  // Radius 0.25 at 40 pixels a unit: 10 pixels; a disc of about 314 pixels per node.
  const int n = NonBlack();
  // The bounds allow about 260 to 330 pixels per node disc, around the 314 expected.
  EXPECT_GT(n, 2 * 260);
  EXPECT_LT(n, 2 * 330);
}

TEST_F(RenderTest, SwitchesOffHideTheModelButNotTheMarker) {
  // The marker must stay visible even with all three switches off.
  def_repere marker;
  auto s = MakeScene({{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}, {{0, 2, 2}},
                     {{{0, 1, 2, 3}, 14}});
  Add_Scene(&marker);
  Add_Scene(s.get());
  SetShowNodesOff();
  SetShowEdgesOff();
  SetShowSidesOff();
  Frame();
  const int markerOnly = NonBlack();
  EXPECT_GT(markerOnly, 30);
  // The model's green edge must not show, and no hue outside the named ones may appear.
  EXPECT_EQ(Count(Hue::Other) + Count(Hue::Green), 0);
  SetShowEdgesOn();
  Frame();
  EXPECT_GT(Count(Hue::Green), 20);
}

namespace {

// A slab of n x n nodes bent into a shallow wave, red edges on the grid and a
// green side in every cell: a deformed floor as a mode shape leaves it.
std::unique_ptr<PlainScene> BentSlab(int n, double size, double amplitude) {
  std::vector<Vec3> nodes;
  std::vector<EdgeDef> edges;
  std::vector<SideDef> sides;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // x and y run from −size/2 to size/2 in n − 1 steps. For n = 9 and size 6 the step is 0.75.
      const double x = size * (i / double(n - 1) - 0.5), y = size * (j / double(n - 1) - 0.5);
      nodes.push_back({x, y, amplitude * std::sin(2.1 * x / size * 3.14159) * std::cos(1.7 * y / size * 3.14159)});
      // k is the row-major index of node (i, j).
      const int k = j * n + i;
      if (i + 1 < n) edges.push_back({k, k + 1, 4});
      if (j + 1 < n) edges.push_back({k, k + n, 4});
      // A cell's four corners are taken in order around the cell: k, k+1, k+n+1, k+n.
      if (i + 1 < n && j + 1 < n) sides.push_back({{k, k + 1, k + n + 1, k + n}, 2});
    }
  return MakeScene(nodes, edges, sides);
}

}  // namespace

// Sides do not speckle the edges that run along them: every pixel of the
// edges of a bent slab drawn alone is an edge's still once the sides are
// drawn too, for edges drawn as lines and as cylinders.
TEST_F(RenderTest, SidesLeaveTheEdgesAlongThemWhole) {
  auto slab = BentSlab(9, 6.0, 0.6);
  Add_Scene(slab.get());
  // An edge pixel is one whose red exceeds both green and blue by more than 25.
  auto edgePixels = [&] {
    int n = 0;
    for (int y = 0; y < gl_->height(); ++y)
      for (int x = 0; x < gl_->width(); ++x) {
        const unsigned char* p = Px(x, y);
        n += p[0] > p[1] + 25 && p[0] > p[2] + 25;
      }
    return n;
  };
  for (double r : {0.01, 0.04, 0.15}) {
    SetEdgeRadius(r);
    SetShowSidesOff();
    Frame();
    const int alone = edgePixels();
    SetShowSidesOn();
    Frame();
    const int withSides = edgePixels();
    ASSERT_GT(alone, 200) << "radius " << r;
    // Drawing the sides may cost at most alone/200 of the edge pixels, i.e. 0.5 %.
    EXPECT_GE(withSides, alone - alone / 200) << "radius " << r << ": the sides cover the edges along them";
  }
  // The caller's polygon offset, on or off, is as it was after the drawing.
  for (GLboolean on : {GL_FALSE, GL_TRUE}) {
    // A non-default offset, with the fill offset on or off, must come back unchanged after Frame.
    glPolygonOffset(3.0f, 5.0f);
    if (on) glEnable(GL_POLYGON_OFFSET_FILL);
    Frame();
    GLfloat factor = 0, units = 0;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
    EXPECT_EQ(glIsEnabled(GL_POLYGON_OFFSET_FILL), on);
    EXPECT_EQ(factor, 3.0f);
    EXPECT_EQ(units, 5.0f);
    // The offset is put back to zero so the next pass and later tests start from the default.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 0.0f);
  }
}
