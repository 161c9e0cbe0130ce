// Scene model: construction, bounding box, scaling, node names and the scene list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core_fixture.h"

using coretest::FillScene;
using coretest::Vec3;

namespace {

// GetDim fills xmin, xmax, ymin, ymax, zmin, zmax in that order.
void ExpectBox(const def_scene& s, float x0, float x1, float y0, float y1, float z0, float z1) {
  float a, b, c, d, e, f;
  s.GetDim(a, b, c, d, e, f);
  EXPECT_FLOAT_EQ(a, x0);
  EXPECT_FLOAT_EQ(b, x1);
  EXPECT_FLOAT_EQ(c, y0);
  EXPECT_FLOAT_EQ(d, y1);
  EXPECT_FLOAT_EQ(e, z0);
  EXPECT_FLOAT_EQ(f, z1);
}

}  // namespace

TEST(SceneModel, FreshSceneHasNoImagesAndAZeroBox) {
  def_scene s;
  EXPECT_EQ(s.GetNbrImages(), 0);
  EXPECT_EQ(s.GetCurImage(), 0);
  EXPECT_EQ(s.Hidden(), 0);
  EXPECT_EQ(s.nbrNodes + s.nbrEdges + s.nbrSides, 0);
  EXPECT_EQ(s.nodes, nullptr);
  ExpectBox(s, 0, 0, 0, 0, 0, 0);
  s.Hide();
  EXPECT_EQ(s.Hidden(), 1);
  s.Show();
  EXPECT_EQ(s.Hidden(), 0);
}

// Duplicates resolve to the last index: "A" gives 2, not 0. Matching is case-sensitive and
// whole-name, so "N" does not find "N1" and "N100" does not find "N10". Empty and null names give
// −1.
TEST(SceneModel, NodeNameGivesTheLastMatchingIndex) {
  def_scene s;
  FillScene(s, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  std::strcpy(s.nodes[0].name, "A");
  std::strcpy(s.nodes[1].name, "N1");
  std::strcpy(s.nodes[2].name, "A");
  std::strcpy(s.nodes[3].name, "N10");
  std::strcpy(s.nodes[4].name, "a");

  struct Case {
    const char* name;
    int index;
  };
  const Case cases[] = {{"A", 2}, {"a", 4}, {"N1", 1}, {"N10", 3}, {"N", -1}, {"N100", -1}, {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(s.GetNumNodeOfName(c.name), c.index) << c.name;
  EXPECT_EQ(s.GetNumNodeOfName(nullptr), -1);
}

TEST(SceneModel, NodeNameOfFullLengthAndAfterRenaming) {
  def_scene s;
  FillScene(s, {{0, 0, 0}, {1, 0, 0}});
  // 43 characters plus the terminator. One more character must not match.
  const std::string longName(43, 'x');
  std::strcpy(s.nodes[1].name, longName.c_str());
  EXPECT_EQ(s.GetNumNodeOfName(longName.c_str()), 1);
  EXPECT_EQ(s.GetNumNodeOfName((longName + "x").c_str()), -1);

  // Readers may rename before resolving again once they forget the index.
  std::strcpy(s.nodes[0].name, longName.c_str());
  // After each rename the index is invalidated before the next lookup. Once node 1 is renamed,
  // only node 0 still carries the long name, so the answer moves to 0.
  s.InvalidateNameIndex();
  EXPECT_EQ(s.GetNumNodeOfName(longName.c_str()), 1);
  std::strcpy(s.nodes[1].name, "other");
  s.InvalidateNameIndex();
  EXPECT_EQ(s.GetNumNodeOfName(longName.c_str()), 0);
}

// Thousands of nodes, many sharing a name, some names differing only in
// their last character or in length: the index answers as a scan of every
// node keeping the last match does, for present and absent names.
TEST(SceneModel, NodeNameAgreesWithAScanOnAManyNamedModel) {
  def_scene s;
  FillScene(s, std::vector<Vec3>(5000, Vec3{0, 0, 0}));
  for (int i = 0; i < s.nbrNodes; ++i)
    std::snprintf(s.nodes[i].name, sizeof s.nodes[i].name, (i / 1200) % 2 ? "N%dx" : "N%d", (i * 7) % 1200);
  // Node 17 fills the whole buffer with no terminator, so any lookup must stop at the buffer size.
  std::memset(s.nodes[17].name, 'q', sizeof s.nodes[17].name);  // 44 characters, no NUL
  auto scan = [&](const std::string& name) {
    int found = -1;
    for (int i = 0; i < s.nbrNodes; ++i)
      if (std::string(s.nodes[i].name, strnlen(s.nodes[i].name, sizeof s.nodes[i].name)) == name) found = i;
    return found;
  };
  int present = 0;
  for (int k = 0; k < 1300; ++k)
    for (const char* form : {"N%d", "N%dx", "N%dy", "n%d"}) {
      char name[32];
      std::snprintf(name, sizeof name, form, k);
      const int want = scan(name);
      present += want >= 0;
      ASSERT_EQ(s.GetNumNodeOfName(name), want) << name;
    }
  EXPECT_EQ(present, 2400);
  const std::string full(44, 'q');
  // Exactly 44 q's match node 17. 43 or 45 do not.
  EXPECT_EQ(s.GetNumNodeOfName(full.c_str()), 17);
  EXPECT_EQ(s.GetNumNodeOfName(full.substr(0, 43).c_str()), -1);
  EXPECT_EQ(s.GetNumNodeOfName((full + "q").c_str()), -1);
}

TEST(SceneModel, NodeNameInASceneWithoutNodes) {
  def_scene s;
  EXPECT_EQ(s.GetNumNodeOfName("A"), -1);
  EXPECT_EQ(s.GetNumNodeOfName(""), -1);
}

TEST(SceneModel, HomothetieScalesNodesAndBox) {
  def_scene s;
  FillScene(s, {{-1, 2, 3}, {4, -5, 6}});
  s.Homothetie(1.25f);
  EXPECT_FLOAT_EQ(static_cast<float>(s.nodes[1].y), -6.25f);
  ExpectBox(s, -1.25f, 5.0f, -6.25f, 2.5f, 3.75f, 7.5f);
  s.Homothetie(0.8f);
  EXPECT_NEAR(s.nodes[0].x, -1.0, 1e-6);
  EXPECT_NEAR(s.nodes[1].z, 6.0, 1e-6);
  ExpectBox(s, -1, 4, -5, 2, 3, 6);
}

TEST(SceneModel, HomothetieIgnoresFactorsThatAreNotFinitePositive) {
  // Zero, negative zero, negatives, NaN and both infinities must leave the nodes and the box
  // exactly as they were.
  const float factors[] = {0.0f, -0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
  for (float k : factors) {
    def_scene s;
    FillScene(s, {{-1, 2, 3}, {4, -5, 6}});
    s.Homothetie(k);
    EXPECT_EQ(s.nodes[0].x, -1.0) << k;
    EXPECT_EQ(s.nodes[1].y, -5.0) << k;
    EXPECT_EQ(s.nodes[1].z, 6.0) << k;
    ExpectBox(s, -1, 4, -5, 2, 3, 6);
  }
}

TEST(SceneList, HoldsTenScenesAndRefusesTheEleventh) {
  coretest::ResetCoreGlobals();
  // One array element more than the list holds, to test the refusal.
  def_scene scenes[SCENE_SLOTS + 1];
  for (int i = 0; i < SCENE_SLOTS; ++i) {
    EXPECT_EQ(Add_Scene(&scenes[i]), 0);
    EXPECT_EQ(n_scene, i + 1);
    EXPECT_EQ(SCENE[i], &scenes[i]);
  }
  // A full list returns −1 and keeps its count and slots.
  EXPECT_EQ(Add_Scene(&scenes[SCENE_SLOTS]), -1);
  EXPECT_EQ(n_scene, SCENE_SLOTS);
  for (int i = 0; i < SCENE_SLOTS; ++i) EXPECT_EQ(SCENE[i], &scenes[i]);
  // The reset clears the list, so it does not keep pointers into this test's stack array.
  coretest::ResetCoreGlobals();
}

TEST(SceneList, RemoveForgetsTheLastSceneOnly) {
  coretest::ResetCoreGlobals();
  // Removing from an empty list keeps the count at zero.
  Remove_Scene();
  EXPECT_EQ(n_scene, 0);
  def_scene a, b;
  FillScene(b, {{1, 2, 3}});
  Add_Scene(&a);
  Add_Scene(&b);
  Remove_Scene();
  EXPECT_EQ(n_scene, 1);
  // The removed scene is untouched and still in its slot until its owner destroys it.
  EXPECT_EQ(SCENE[1], &b);
  EXPECT_EQ(b.nodes[0].z, 3.0);
  Remove_Scene();
  // The second removal is made on an empty list and must not go below zero.
  Remove_Scene();
  EXPECT_EQ(n_scene, 0);
  coretest::ResetCoreGlobals();
}
