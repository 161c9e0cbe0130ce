// Tests on universal files as analysis tools write them: fixed-width
// columns, CRLF line ends, geometry and modes in one file or two, a locale
// with a decimal comma, and the example models.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>

#include "uff_test_util.h"

namespace {

using namespace uff_test;

struct ModeFacts {
  float frequency;
  float damping;
};

// plate.unv: a real mode, a real mode with rotations, a complex mode with
// rotations and a complex mode without.
const ModeFacts kPlateModes[] = {
    {12.5f, 0.02f}, {20.0f, 0.03f}, {15.92266f, 0.0299865f}, {7.959335f, 0.019996f}};

void ExpectPlate(const std::string& geometry, const std::string& modal) {
  Built b;
  Build(b, geometry, modal);
  ASSERT_EQ(b.status, 0) << b.out;
  def_uff& s = *b.scene;
  ASSERT_EQ(s.nbrNodes, 6);
  EXPECT_STREQ(s.nodes[5].name, "6");
  EXPECT_DOUBLE_EQ(s.refPos[15], 2.0);
  EXPECT_DOUBLE_EQ(s.refPos[17], -0.5);
  // 1 2 3 6 5 4 1, a break, then 2 5; the second trace line is not read.
  ASSERT_EQ(s.nbrEdges, 7);
  const int ends[7][2] = {{0, 1}, {1, 2}, {2, 5}, {5, 4}, {4, 3}, {3, 0}, {1, 4}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(s.edges[i].node1, ends[i][0]) << i;
    EXPECT_EQ(s.edges[i].node2, ends[i][1]) << i;
  }
  const double d = std::sqrt(4.0 + 1.0 + 0.25);
  for (int m = 1; m <= 4; ++m) {
    int r = -1;
    Captured([&] { r = s.LoadMode(m); });
    ASSERT_EQ(r, 0) << "mode " << m;
    EXPECT_NEAR(s.frequency, kPlateModes[m - 1].frequency, 5e-5) << "mode " << m;
    EXPECT_NEAR(s.damping, kPlateModes[m - 1].damping, 5e-7) << "mode " << m;
    EXPECT_EQ(s.nbrImages, 50);
  }
  // Mode 3: node i moves 0.2 i along z in its real part, -0.1 i in its imaginary part.
  Captured([&] { s.LoadMode(3); });
  EXPECT_NEAR(s.realPos[17], -0.5 + 1.2, 1e-12);
  EXPECT_NEAR(s.imagPos[17], -0.5 - 0.6, 1e-12);
  EXPECT_NEAR(s.ampMax, 1.2, 1e-12);
  EXPECT_NEAR(s.nodes[5].z, -0.5 + 0.05 * d, 1e-9);
  // Mode 4 moves only nodes 4 to 6.
  Captured([&] { s.LoadMode(4); });
  EXPECT_DOUBLE_EQ(s.nodes[0].z, 0.0);
  EXPECT_NEAR(s.nodes[3].z, 0.05 * d * 0.8 / 1.2, 1e-9);
  int r = -1;
  Captured([&] { r = s.LoadMode(5); });
  EXPECT_EQ(r, 1);
}

TEST(UffFiles, FixedWidthColumnsInOneFile) { ExpectPlate(Fixture("plate.unv"), Fixture("plate.unv")); }

TEST(UffFiles, CrLfLineEnds) { ExpectPlate(Fixture("plate_crlf.unv"), Fixture("plate_crlf.unv")); }

TEST(UffFiles, GeometryAndModesInTwoFiles) {
  ExpectPlate(Fixture("split_geometry.unv"), Fixture("split_modes.unv"));
}

TEST(UffFiles, ModeOfALabelledNodePrintsItsRecords) {
  Built b;
  Build(b, Fixture("plate.unv"), Fixture("plate.unv"));
  ASSERT_EQ(b.status, 0);
  std::string out = Captured([&] { b.scene->LoadMode(2); });
  EXPECT_EQ(out.rfind("freq=20 amor=0.03\nNode 1\nNbrWords=6 WithRot=1 Cplx=0\nNode 2\n", 0), 0u) << out;
}

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// Numbers keep the period as decimal separator under a locale that writes
// a comma, in the C library (strtod, printf) and in C++ streams.
TEST(UffFiles, ReadsAndPrintsPeriodsUnderACommaLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  bool set = false;
  for (const char* n : names) {
    if (std::setlocale(LC_ALL, n) != nullptr) {
      set = true;
      break;
    }
  }
  if (!set || std::string(std::localeconv()->decimal_point) != ",") {
    GTEST_SKIP() << "no locale with a decimal comma";
  }
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  ExpectPlate(Fixture("plate.unv"), Fixture("plate.unv"));
  Built b;
  Build(b, Fixture("plate.unv"), Fixture("plate.unv"));
  EXPECT_NE(b.out.find("freq=12.5 amor=0.02\n"), std::string::npos) << b.out;
  std::locale::global(saved);
  std::setlocale(LC_ALL, "C");
}

TEST(UffExamples, TowerWithRealModes) {
  const std::string tower = std::string(UFF_EXAMPLES_DIR) + "/tower.unv";
  Built b;
  Build(b, tower, tower);
  ASSERT_EQ(b.status, 0) << b.out.substr(0, 400);
  EXPECT_EQ(b.scene->nbrNodes, 240);
  EXPECT_EQ(b.scene->nbrEdges, 704);  // legs 8 x 29, rings 30 x 8, diagonals 29 x 8
  EXPECT_NEAR(b.scene->frequency, 1.2f, 1e-5);
  for (int m = 1; m <= 5; ++m) {
    int r = -1;
    Captured([&] { r = b.scene->LoadMode(m); });
    EXPECT_EQ(r, 0) << "mode " << m;
  }
  int r = -1;
  Captured([&] { r = b.scene->LoadMode(6); });
  EXPECT_EQ(r, 1);
}

TEST(UffExamples, TowerWithComplexModesBesideIt) {
  const std::string dir = UFF_EXAMPLES_DIR;
  Built b;
  Build(b, dir + "/tower.unv", dir + "/tower_complex.unv");
  ASSERT_EQ(b.status, 0) << b.out.substr(0, 400);
  EXPECT_EQ(b.scene->nbrNodes, 240);
  EXPECT_NEAR(b.scene->frequency, 1.2f, 1e-4);
  EXPECT_NEAR(b.scene->damping, 0.01f, 1e-5);
  EXPECT_NE(b.out.find("NbrWords=12 WithRot=1 Cplx=1\n"), std::string::npos);
  for (int m = 1; m <= 4; ++m) {
    int r = -1;
    Captured([&] { r = b.scene->LoadMode(m); });
    EXPECT_EQ(r, 0) << "mode " << m;
  }
  int r = -1;
  Captured([&] { r = b.scene->LoadMode(5); });
  EXPECT_EQ(r, 1);
}

}  // namespace
