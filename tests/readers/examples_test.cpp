// The example models shipped with the program open without any notice and
// hold what their generator wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/volume.h"
#include "readers_fixture.h"
#include "view/camera.h"

using ovtest::ReaderTest;

namespace {

struct Example {
  const char* name;
  int nodes, edges, sides, images, modes;
};

void PrintTo(const Example& c, std::ostream* os) { *os << c.name; }

// Counts of the examples as generate.py writes them by default.
const Example kExamples[] = {
    {"frame", 3, 2, 1, 2, 2},
    {"building", 220, 510, 120, 250, 6},
};

class Examples : public ReaderTest, public ::testing::WithParamInterface<Example> {
 protected:
  std::string Vol() const { return std::string(OV_EXAMPLES_DIR) + "/" + GetParam().name + ".vol"; }
};

TEST_P(Examples, AnimationOpensAndPlays) {
  const Example& e = GetParam();
  int st = -1;
  def_volvan s(Vol().c_str(), st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(s.nbrNodes, e.nodes);
  EXPECT_EQ(s.nbrEdges, e.edges);
  EXPECT_EQ(s.nbrSides, e.sides);
  EXPECT_EQ(s.nbrImages, e.images);
  for (int i = 0; i < s.nbrSides; ++i) EXPECT_GE(s.sides[i].nbrVertices, 3);
  for (int i = 0; i < s.nbrEdges; ++i) EXPECT_NE(s.edges[i].node1, s.edges[i].node2);
  // Its view file was applied: the camera looks at the model's middle.
  EXPECT_NEAR(_CENTER_X, 0.5 * (s.xMin + s.xMax), 0.15 * (s.xMax - s.xMin));
  // Every image reads fully and stays near the structure.
  const float reach = 0.2f * (s.zMax - s.zMin + s.xMax - s.xMin);
  for (int k = 1; k <= s.nbrImages; ++k) {
    s.Next();
    ASSERT_EQ(s.curImage, k);
    for (int i = 0; i < s.nbrNodes; ++i) {
      ASSERT_GE(s.nodes[i].x, s.xMin - reach);
      ASSERT_LE(s.nodes[i].x, s.xMax + reach);
    }
  }
  s.Next();
  EXPECT_EQ(s.curImage, 1);
}

TEST_P(Examples, EveryModeLoads) {
  const Example& e = GetParam();
  int st = -1;
  def_volvmo s(Vol().c_str(), st);
  ASSERT_EQ(st, 0);
  for (int m = 1; m <= e.modes; ++m) {
    ASSERT_EQ(s.LoadMode(m), 0) << m;
    EXPECT_GT(s.frequency, 0.0f) << m;
    EXPECT_GT(s.damping, 0.0f) << m;
    EXPECT_FLOAT_EQ(s.modeValue1, static_cast<float>(m));
    EXPECT_GT(s.ampMax, 1e-6) << m;
  }
  EXPECT_EQ(s.LoadMode(e.modes + 1), 2);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Examples, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& i) { return i.param.name; });

}  // namespace
