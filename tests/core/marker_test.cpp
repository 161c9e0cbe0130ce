// The coordinate marker: its tables, its drawing in both layouts, its scaling
// and the fatal error message.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core_fixture.h"
#include "view/navigation.h"

using namespace coretest;

TEST(Marker, FreshMarkerTablesAndBox) {
  def_repere m;
  float a, b, c, d, e, f;
  m.GetDim(a, b, c, d, e, f);
  EXPECT_FLOAT_EQ(a, -0.3f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(c, -0.3f);
  EXPECT_FLOAT_EQ(d, 1.0f);
  EXPECT_FLOAT_EQ(e, -0.3f);
  EXPECT_FLOAT_EQ(f, 1.0f);
  EXPECT_EQ(m.nbrNodes, 40);
  EXPECT_EQ(m.nbrEdges, 31);
  EXPECT_EQ(m.nbrSides, 0);
  EXPECT_EQ(m.GetNbrImages(), 0);
  EXPECT_EQ(m.GetCurImage(), 0);
  EXPECT_EQ(m.Hidden(), 0);
  EXPECT_EQ(m.quadric, nullptr);

  // Tallies edges by colour index; the two asserts keep the index inside the 16-slot array before
  // it is used. The three checked counts, 9 + 11 + 11 = 31, equal nbrEdges, so every marker edge
  // is colour 1, 4 or 5.
  int perColour[16] = {};
  for (int i = 0; i < m.nbrEdges; ++i) {
    ASSERT_GE(m.edges[i].color, 0);
    ASSERT_LT(m.edges[i].color, 16);
    ++perColour[m.edges[i].color];
    EXPECT_GE(m.edges[i].node1, 0);
    EXPECT_LT(m.edges[i].node2, 40);
  }
  EXPECT_EQ(perColour[1], 9);
  EXPECT_EQ(perColour[4], 11);
  EXPECT_EQ(perColour[5], 11);

  // The axes and some letter nodes, as single-precision constants widened.
  EXPECT_EQ(m.nodes[1].x, 1.0);
  EXPECT_EQ(m.nodes[14].y, 1.0);
  EXPECT_EQ(m.nodes[27].z, 1.0);
  EXPECT_EQ(m.nodes[2].x, static_cast<double>(0.8f));
  EXPECT_EQ(m.nodes[19].x, static_cast<double>(-0.25f));
  EXPECT_EQ(m.nodes[39].x, static_cast<double>(-0.3f));
  EXPECT_EQ(m.edges[0].node2, 1);
  EXPECT_EQ(m.edges[9].node2, 14);
  EXPECT_EQ(m.edges[20].node2, 27);
  EXPECT_EQ(m.edges[15].node1, 22);
  EXPECT_EQ(m.edges[15].node2, 20);
}

TEST(Marker, ScalingThroughTheMarkerPointer) {
  ResetCoreGlobals();
  repere_plus();  // no marker yet: nothing to do
  def_repere m;
  s1 = &m;
  // One step scales the marker by 1.25: xMax and the z-axis tip at node 27 both go from 1 to 1.25.
  // repere_moins brings them back only to within float rounding, hence the near comparisons.
  repere_plus();
  EXPECT_FLOAT_EQ(m.xMax, 1.25f);
  EXPECT_FLOAT_EQ(static_cast<float>(m.nodes[27].z), 1.25f);
  repere_moins();
  EXPECT_NEAR(m.xMax, 1.0f, 1e-6);
  EXPECT_NEAR(m.nodes[6].y, -0.3, 1e-6);
  // m is a local, so the global is cleared before m goes out of scope and no later code sees a
  // dangling marker pointer.
  s1 = nullptr;
}

TEST(Marker, ErreurMessageWritesTheBannerAndExitsWithOne) {
  const std::string path = std::string(OV_TEST_OUTPUT_DIR) + "/erreur_message.txt";
  std::remove(path.c_str());
  // The block runs in a child process. Its stdout goes to a file so the banner survives the exit
  // and the parent can read it. If the redirect fails, abort gives a result other than exit code
  // 1, so the test fails.
  EXPECT_EXIT(
      {
        if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::abort();
        ErreurMessage(1, "Memory allocation problem");
      },
      ::testing::ExitedWithCode(1), "");
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "\n !!! ERREUR FATALE !!!\nMemory allocation problem\n");

  // With a first argument of 0, nothing is printed and the call returns, since the test goes on
  // past it.
  testing::internal::CaptureStdout();
  ErreurMessage(0, "ignored");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

class MarkerDrawing : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    // A centre of 0.35 is halfway between the box's -0.3 and 1 on each axis. A width of 2.6 is
    // twice that 1.3 span, so the whole marker fits with a margin.
    _CENTER_X = _CENTER_Y = _CENTER_Z = 0.35f;
    _LARGEUR = 2.6f;
    rotation_phi_theta();
    ortho_perspective();
  }
};

// From the start view, x runs to the lower left, y to the lower right and z up.
TEST_F(MarkerDrawing, AxesShowTheirColoursWhereTheyProject) {
  def_repere m;
  Add_Scene(&m);
  // The marker ignores the display switches and radii.
  SetShowEdgesOff();
  SetShowSidesOff();
  SetShowNodesOn();
  SetEdgeRadius(5.0);
  Frame();
  struct Axis {
    Hue hue;
    double x, y, z;
  };
  const Axis axes[] = {{Hue::Blue, 1, 0, 0}, {Hue::Red, 0, 1, 0}, {Hue::Magenta, 0, 0, 1}};
  for (const Axis& a : axes) {
    for (double t : {0.25, 0.5, 0.7}) {
      auto p = Project(a.x * t, a.y * t, a.z * t);
      EXPECT_TRUE(HueNear(a.hue, p[0], p[1], 1)) << static_cast<int>(a.hue) << " t=" << t;
    }
  }
  auto x = Project(0.5, 0, 0), y = Project(0, 0.5, 0), z = Project(0, 0, 0.5);
  // The canvas is 160 × 120, so 80 and 60 are its centre column and row. Smaller y means lower on
  // the screen.
  EXPECT_LT(x[0], 80);
  EXPECT_LT(x[1], 60);
  EXPECT_GT(y[0], 80);
  EXPECT_LT(y[1], 60);
  EXPECT_GT(z[1], 60);
  // Only the three pure colours on black: lines at full ambient strength.
  EXPECT_EQ(Count(Hue::Other) + Count(Hue::Green), 0);
  EXPECT_GT(Count(Hue::Blue), 30);
  EXPECT_GT(Count(Hue::Red), 30);
  EXPECT_GT(Count(Hue::Magenta), 30);
  int impure = 0;
  for (int i = 0; i < 160 * 120; ++i) {
    const unsigned char* p = &pixels_[i * 4];
    // A pixel passes only if green is zero and red and blue are each 0 or 255. Black, blue, red
    // and magenta pass; any shaded or blended pixel fails.
    const bool pure = (p[0] == 0 || p[0] == 255) && p[1] == 0 && (p[2] == 0 || p[2] == 255);
    impure += pure ? 0 : 1;
  }
  EXPECT_EQ(impure, 0);
}

TEST_F(MarkerDrawing, HiddenMarkerDrawsNothingInEitherLayout) {
  def_repere m;
  Add_Scene(&m);
  m.Hide();
  Frame();
  EXPECT_EQ(NonBlack(), 0);
  SetMultiView();
  Frame();
  EXPECT_EQ(NonBlack(), 0);
  m.Show();
  Frame();
  EXPECT_GT(NonBlack(), 40);
}
