// Tests of universal files as FE solvers and modal test systems write them:
// nodes of 2411, elements of 2412, mode shapes of 2414, coordinate systems of
// 18 and 2420, binary datasets and the robustness real writers need.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "readers/mode_list.h"
#include "readers/numbers.h"
#include "readers/uff_csys.h"
#include "readers/uff_text.h"
#include "readers/volume.h"
#include "uff_test_util.h"

namespace {

using namespace uff_test;

// --- Builders of the new datasets, written as FE solvers write them -------

std::string D25(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%25.16E", v);
  for (char* p = text; *p != '\0'; ++p)
    if (*p == 'E') *p = 'D';
  return text;
}

std::string Node2411(int label, double x, double y, double z, int defCs = 1, int dispCs = 1) {
  char line[64];
  std::snprintf(line, sizeof line, "%10d%10d%10d%10d\n", label, defCs, dispCs, 11);
  return line + D25(x) + D25(y) + D25(z) + "\n";
}

std::string Dataset2411(const std::string& records) { return "    -1\n  2411\n" + records + "    -1\n"; }

std::string Element(int label, int descriptor, int colour, const std::vector<int>& nodes) {
  char line[96];
  std::snprintf(line, sizeof line, "%10d%10d%10d%10d%10d%10d\n", label, descriptor, 1, 1, colour,
                static_cast<int>(nodes.size()));
  std::string s = line;
  if (descriptor == 11 || descriptor == 21) s += "         0         1         1\n";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    std::snprintf(line, sizeof line, "%10d", nodes[i]);
    s += line;
    if (i % 8 == 7 || i + 1 == nodes.size()) s += "\n";
  }
  return s;
}

std::string Dataset2412(const std::string& records) { return "    -1\n  2412\n" + records + "    -1\n"; }

// A block of n x n x n unit hexahedra: nodes in 2411, elements in 2412.
std::string HexBlock(int n, int descriptor = 115) {
  auto label = [n](int i, int j, int k) { return 1 + i + (n + 1) * j + (n + 1) * (n + 1) * k; };
  std::string nodes, elements;
  for (int k = 0; k <= n; ++k)
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) nodes += Node2411(label(i, j, k), i, j, k);
  int e = 0;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        elements += Element(++e, descriptor, 7,
                            {label(i, j, k), label(i + 1, j, k), label(i + 1, j + 1, k), label(i, j + 1, k),
                             label(i, j, k + 1), label(i + 1, j, k + 1), label(i + 1, j + 1, k + 1),
                             label(i, j + 1, k + 1)});
  return Dataset2411(nodes) + Dataset2412(elements);
}

// A 2414 normal mode of the given nodes, record 12 giving frequency and damping.
std::string Mode2414(const std::string& frequency, const std::string& damping, const std::string& values,
                     const std::string& record9 = "         1         2         2         8         2         3") {
  return "    -1\n  2414\n         1\nMODE\n         1\nid 1\nid 2\nid 3\nid 4\nid 5\n" + record9 +
         "\n         1         0         1         0         1         1         0         1\n"
         "         0         0\n"
         "  0.00000E+00  " + frequency + "  1.00000E+00  1.00000E+00  " + damping +
         "  0.00000E+00\n  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00\n" +
         values + "    -1\n";
}

def_uff& Scene(Built& b) { return *b.scene; }

struct WordTableGuard {
  char** words = NewWordTable();
  ~WordTableGuard() { DeleteWordTable(words); }
};

// --- The fixtures, as written by real tools ------------------------------

struct FixtureCase {
  const char* name;
  const char* file;
  int nodes, edges, sides;
  const char* firstLabel;
  double first[3];
  const char* lastLabel;
  double last[3];
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }

class UffFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

// The same file chosen twice, as the universal opening asks for it.
TEST_P(UffFixtureTest, OpensWithItsFirstMode) {
  const FixtureCase& c = GetParam();
  const std::string path = c.file[0] == '/' ? c.file : Fixture(c.file);
  Built b;
  Build(b, path, path);
  ASSERT_NE(b.scene, nullptr);
  ASSERT_EQ(b.status, 0) << b.out;
  def_uff& s = Scene(b);
  EXPECT_EQ(s.nbrNodes, c.nodes);
  EXPECT_EQ(s.nbrEdges, c.edges);
  EXPECT_EQ(s.nbrSides, c.sides);
  EXPECT_EQ(s.nbrImages, 50);
  ASSERT_GT(s.nbrNodes, 0);
  EXPECT_STREQ(s.nodes[0].name, c.firstLabel);
  EXPECT_STREQ(s.nodes[s.nbrNodes - 1].name, c.lastLabel);
  const int last = s.nbrNodes - 1;
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(s.refPos[a], c.first[a], 1e-12) << a;
    EXPECT_NEAR(s.refPos[3 * last + a], c.last[a], 1e-12) << a;
  }
  for (int i = 0; i < s.nbrEdges; ++i) {
    ASSERT_GE(s.edges[i].node1, 0);
    ASSERT_LT(s.edges[i].node1, s.nbrNodes);
    ASSERT_GE(s.edges[i].node2, 0);
    ASSERT_LT(s.edges[i].node2, s.nbrNodes);
    EXPECT_NE(s.edges[i].node1, s.edges[i].node2);
  }
  for (int i = 0; i < s.nbrSides; ++i) {
    ASSERT_GE(s.sides[i].nbrVertices, 3);
    ASSERT_LE(s.sides[i].nbrVertices, 4);
    for (int k = 0; k < s.sides[i].nbrVertices; ++k) {
      ASSERT_GE(s.sides[i].vertices[k], 0);
      ASSERT_LT(s.sides[i].vertices[k], s.nbrNodes);
    }
  }
}

// fe_part: a 2 x 2 x 2 block of hexahedra (24 outer faces, 48 surface edges),
// a tetrahedron on it (4 faces, 3 new edges), a plate of a quadrilateral and
// two triangles (3 sides, 7 new edges) and two beams.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, UffFixtureTest,
    ::testing::Values(
        FixtureCase{"ModalTestWith2420", "modal_test.unv", 5, 5, 0, "1", {0, 0, 0}, "5", {1, 1, 0}},
        FixtureCase{"ModalTestWith18", "modal_test_18.unv", 3, 2, 0, "1", {0, 0, 0}, "3", {0, 1, 1}},
        FixtureCase{"FeSolverNormalModes", "fe_part.unv", 33, 60, 31, "1", {0, 0, 0}, "33", {-3, 2, 0}},
        FixtureCase{"FeSolverComplexModesMixedLineEnds", "fe_complex.unv", 33, 60, 31, "1", {0, 0, 0}, "33",
                    {-3, 2, 0}},
        FixtureCase{"ElementsWithoutTraceLine", "elements_only.unv", 33, 60, 31, "1", {0, 0, 0}, "33",
                    {-3, 2, 0}},
        // 1280 hexahedra (1504 outer faces), 720 quadrilaterals, 128 triangles.
        FixtureCase{"BracketExample", UFF_EXAMPLES_DIR "/fe/bracket.unv", 2885, 4650, 2352, "1", {0, 0, 0},
                    "2885", {20, 1.5, 3.5}}),
    [](const ::testing::TestParamInfo<FixtureCase>& c) { return c.param.name; });

// --- Solids: outer faces only -------------------------------------------

struct SolidCase {
  const char* name;
  std::string file;
  int sides;
  int edges;
};

void PrintTo(const SolidCase& c, std::ostream* os) { *os << c.name; }

class UffSolidTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(UffSolidTest, KeepsTheOuterFaces) {
  const SolidCase& c = GetParam();
  const std::string path = Put("solid.unv", c.file);
  Built b;
  Build(b, path, "");
  ASSERT_EQ(b.status, 1) << b.out;
  EXPECT_EQ(b.scene->nbrSides, c.sides);
  EXPECT_EQ(b.scene->nbrEdges, c.edges);
  EXPECT_NE(b.out.find("NbrSides=" + std::to_string(c.sides) + "\n"), std::string::npos) << b.out;
}

// Every outer face of a convex solid faces away from the solid's centre.
TEST(UffSolid, OuterFacesFaceOutwards) {
  Built b;
  Build(b, Put("block.unv", HexBlock(2)), "");
  ASSERT_EQ(b.status, 1);
  def_uff& s = Scene(b);
  for (int i = 0; i < s.nbrSides; ++i) {
    const int* v = s.sides[i].vertices;
    const def_node &a = s.nodes[v[0]], &p = s.nodes[v[1]], &q = s.nodes[v[2]];
    const double u[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
    const double w[3] = {q.x - a.x, q.y - a.y, q.z - a.z};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double out[3] = {a.x - 1.0, a.y - 1.0, a.z - 1.0};
    EXPECT_GT(n[0] * out[0] + n[1] * out[1] + n[2] * out[2], 0.0) << "side " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Solids, UffSolidTest,
    ::testing::Values(
        SolidCase{"OneHexahedron", HexBlock(1), 6, 12},
        SolidCase{"BlockOfTwoByTwoByTwo", HexBlock(2), 24, 48},
        SolidCase{"BlockOfThreeByThreeByThree", HexBlock(3), 54, 108},
        SolidCase{"ThickShellBricks", HexBlock(2, 104), 24, 48},
        SolidCase{"TwoTetrahedraSharingAFace",
                  Dataset2411(Node2411(1, 0, 0, 0) + Node2411(2, 1, 0, 0) + Node2411(3, 0, 1, 0) +
                              Node2411(4, 0, 0, 1) + Node2411(5, 0, 0, -1)) +
                      Dataset2412(Element(1, 111, 4, {1, 2, 3, 4}) + Element(2, 111, 4, {1, 3, 2, 5})),
                  6, 9},
        SolidCase{"WedgeOnAHexahedron",
                  Dataset2411(Node2411(1, 0, 0, 0) + Node2411(2, 1, 0, 0) + Node2411(3, 1, 1, 0) +
                              Node2411(4, 0, 1, 0) + Node2411(5, 0, 0, 1) + Node2411(6, 1, 0, 1) +
                              Node2411(7, 1, 1, 1) + Node2411(8, 0, 1, 1) + Node2411(9, 0.5, 0, 2) +
                              Node2411(10, 0.5, 1, 2)) +
                      Dataset2412(Element(1, 115, 7, {1, 2, 3, 4, 5, 6, 7, 8}) +
                                  Element(2, 112, 7, {5, 6, 9, 8, 7, 10})),
                  9, 17},
        SolidCase{"ParabolicTetrahedronByItsCorners",
                  Dataset2411(Node2411(1, 0, 0, 0) + Node2411(2, 0.5, 0, 0) + Node2411(3, 1, 0, 0) +
                              Node2411(4, 0.5, 0.5, 0) + Node2411(5, 0, 1, 0) + Node2411(6, 0, 0.5, 0) +
                              Node2411(7, 0, 0, 0.5) + Node2411(8, 0.5, 0, 0.5) + Node2411(9, 0, 0.5, 0.5) +
                              Node2411(10, 0, 0, 1)) +
                      Dataset2412(Element(1, 118, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})),
                  4, 6},
        SolidCase{"ShellOnABeamLine",
                  Dataset2411(Node2411(1, 0, 0, 0) + Node2411(2, 1, 0, 0) + Node2411(3, 1, 1, 0) +
                              Node2411(4, 0, 1, 0) + Node2411(5, 2, 0, 0)) +
                      Dataset2412(Element(1, 94, 9, {1, 2, 3, 4}) + Element(2, 21, 14, {2, 5}) +
                                  Element(3, 21, 14, {1, 2}) + Element(4, 161, 1, {5})),
                  1, 5}),
    [](const ::testing::TestParamInfo<SolidCase>& c) { return c.param.name; });

// --- Element kinds and colours ---------------------------------------------

TEST(UffElements, BeamsShellsAndColours) {
  Built b;
  Build(b, Fixture("fe_part.unv"), "");
  ASSERT_EQ(b.status, 1) << b.out;
  def_uff& s = Scene(b);
  // The plate's quadrilateral (colour 1) and triangles (colour 2) follow the
  // hexahedra's faces in element order; the tetrahedron's faces (colour 4)
  // follow the 24 outer faces of the block after the shells.
  int quads = 0, triangles = 0, colour4 = 0, colour7 = 0;
  for (int i = 0; i < s.nbrSides; ++i) {
    if (s.sides[i].color == 1) {
      ++quads;
      EXPECT_EQ(s.sides[i].nbrVertices, 4);
    }
    if (s.sides[i].color == 2) {
      ++triangles;
      EXPECT_EQ(s.sides[i].nbrVertices, 3);
    }
    if (s.sides[i].color == 4) ++colour4;
    if (s.sides[i].color == 7) ++colour7;
  }
  EXPECT_EQ(quads, 1);
  EXPECT_EQ(triangles, 2);
  EXPECT_EQ(colour4, 4);
  EXPECT_EQ(colour7, 24);
  // The two beams (colour 14) join 31-32 and 32-33.
  int beams = 0;
  for (int i = 0; i < s.nbrEdges; ++i) {
    if (s.edges[i].color != 14) continue;
    ++beams;
    const std::string a = s.nodes[s.edges[i].node1].name, c = s.nodes[s.edges[i].node2].name;
    EXPECT_TRUE((a == "31" && c == "32") || (a == "32" && c == "33")) << a << "-" << c;
  }
  EXPECT_EQ(beams, 2);
}

// --- Coordinate systems ------------------------------------------------------

// modal_test.unv: node 2 has its displacements in the global system turned
// 90 degrees about z; node 3 is placed in that system (origin 10, 0, 0); node
// 4 in a cylindrical system (r 2, theta 90, z 0.5) with its displacements
// along the radial, tangential and axial directions there.
TEST(UffFrames, DisplacementsTurnIntoGlobalAxes) {
  Built b;
  const std::string path = Fixture("modal_test.unv");
  Build(b, path, path);
  ASSERT_EQ(b.status, 0) << b.out;
  def_uff& s = Scene(b);
  const double ref3[3] = {10, 1, 0}, ref4[3] = {0, 2, 0.5};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(s.refPos[6 + a], ref3[a], 1e-12);
    EXPECT_NEAR(s.refPos[9 + a], ref4[a], 1e-12);
  }
  // Mode 1 (complex): node 2's (1, 0, 0) moves it along global +y.
  const double real2[3] = {1, 1, 0}, real3[3] = {10, 1.25, 0}, real4[3] = {0, 2.5, 0.5};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(s.realPos[3 + a], real2[a], 1e-12) << a;
    EXPECT_NEAR(s.realPos[6 + a], real3[a], 1e-12) << a;
    EXPECT_NEAR(s.realPos[9 + a], real4[a], 1e-12) << a;
  }
  EXPECT_NEAR(s.imagPos[2], 0.1, 1e-12);
  EXPECT_NEAR(s.frequency, 15.92266f, 5e-5);
  EXPECT_NEAR(s.damping, 0.0299865f, 5e-7);
  EXPECT_NE(b.out.find("Number of coordinate systems:3\n"), std::string::npos) << b.out;
}

// modal_test_18.unv: system 5 has x along global +y, y along +z, z along +x
// and its origin at (0, 0, 1); system 6 is given in system 5.
TEST(UffFrames, Dataset18SystemsAndTheirReferences) {
  Built b;
  const std::string path = Fixture("modal_test_18.unv");
  Build(b, path, path);
  ASSERT_EQ(b.status, 0) << b.out;
  def_uff& s = Scene(b);
  const double ref2[3] = {0, 1, 1}, real2[3] = {1, 1, 1}, real3[3] = {0, 1.5, 1};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(s.refPos[3 + a], ref2[a], 1e-12) << a;
    EXPECT_NEAR(s.realPos[3 + a], real2[a], 1e-12) << a;
    EXPECT_NEAR(s.realPos[6 + a], real3[a], 1e-12) << a;
  }
  EXPECT_NEAR(s.frequency, 8.5f, 1e-6);
}

// A file that defines no coordinate system keeps the specified reading,
// whatever numbers the node records give for their systems.
TEST(UffFrames, NoSystemsNoChange) {
  const std::string geometry =
      Put("m.unv", Dataset15("         1         3         4        11  1.00000E+00  2.00000E+00  3.00000E+00\n"
                             "         2         3         4        11  2.00000E+00  2.00000E+00  3.00000E+00\n") +
                       Dataset82("2", "1 2") +
                       Dataset55("1 2 2 8 2 3", "1.0 1.0 0.01 0.0", "1\n1.0 0.0 0.0\n"));
  Built b;
  Build(b, geometry, geometry);
  ASSERT_EQ(b.status, 0) << b.out;
  EXPECT_DOUBLE_EQ(b.scene->realPos[0], 2.0);
  EXPECT_DOUBLE_EQ(b.scene->realPos[1], 2.0);
  EXPECT_EQ(b.scene->dispAxes, nullptr);
  EXPECT_EQ(b.out.find("coordinate systems"), std::string::npos);
}

struct FrameCase {
  const char* name;
  int type;
  double local[3];
  double global[3];
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class UffFrameTest : public ::testing::TestWithParam<FrameCase> {};

// System 7: origin (1, 2, 3), local x along global +y, y along -x, z along +z.
TEST_P(UffFrameTest, PlacesPositions) {
  const FrameCase& c = GetParam();
  char record[64];
  std::snprintf(record, sizeof record, "%10d%10d%10d\n", 7, c.type, 8);
  std::istringstream in("    -1\n  2420\n         1\nPart\n" + std::string(record) + "CS7\n" + D25(0) + D25(1) +
                        D25(0) + "\n" + D25(-1) + D25(0) + D25(0) + "\n" + D25(0) + D25(0) + D25(1) + "\n" +
                        D25(1) + D25(2) + D25(3) + "\n    -1\n");
  WordTableGuard table;
  UffFrames frames;
  ASSERT_EQ(frames.Read(in, table.words), 0);
  ASSERT_EQ(frames.Count(), 1);
  double g[3];
  frames.ToGlobal(7, c.local, g);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(g[a], c.global[a], 1e-12) << a;
  // An unknown label is the global system.
  frames.ToGlobal(8, c.local, g);
  for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(g[a], c.local[a]);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, UffFrameTest,
    ::testing::Values(FrameCase{"Cartesian", 0, {1, 0, 0}, {1, 3, 3}},
                      FrameCase{"CylindricalAtZeroDegrees", 1, {2, 0, 1}, {1, 4, 4}},
                      FrameCase{"CylindricalAtNinetyDegrees", 1, {2, 90, 0}, {-1, 2, 3}},
                      FrameCase{"SphericalOnItsAxis", 2, {2, 0, 0}, {1, 2, 5}},
                      FrameCase{"SphericalOnItsEquator", 2, {2, 90, 0}, {1, 4, 3}}),
    [](const ::testing::TestParamInfo<FrameCase>& c) { return c.param.name; });

// --- Modes of 2414 -------------------------------------------------------------

struct ModeCase {
  const char* name;
  const char* file;
  int mode;
  int result;
  float frequency;
  float damping;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class UffFeModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(UffFeModeTest, ReadsFrequencyAndDamping) {
  const ModeCase& c = GetParam();
  const std::string path = c.file[0] == '/' ? c.file : Fixture(c.file);
  Built b;
  Build(b, path, path);
  ASSERT_EQ(b.status, 0) << b.out;
  int r = -1;
  const std::string out = Captured([&] { r = b.scene->LoadMode(c.mode); });
  EXPECT_EQ(r, c.result) << out;
  if (c.result == 0) {
    EXPECT_NEAR(b.scene->frequency, c.frequency, 5e-5);
    EXPECT_NEAR(b.scene->damping, c.damping, 5e-7);
    EXPECT_EQ(b.scene->nbrImages, 50);
  } else {
    EXPECT_EQ(b.scene->nbrImages, 0);
  }
}

// fe_part.unv holds a static result, a stress result and element data before
// its two modes: they are not modes.
INSTANTIATE_TEST_SUITE_P(
    Modes, UffFeModeTest,
    ::testing::Values(ModeCase{"NormalMode1", "fe_part.unv", 1, 0, 10.5f, 0.01f},
                      ModeCase{"NormalMode2WithRotationsInDoublePrecision", "fe_part.unv", 2, 0, 25.25f, 0.02f},
                      ModeCase{"NoThirdMode", "fe_part.unv", 3, 1, 0, 0},
                      ModeCase{"ComplexEigenvalueFirstOrder", "fe_complex.unv", 1, 0, 15.92266f, 0.0299865f},
                      ModeCase{"ComplexEigenvalueSecondOrder", "fe_complex.unv", 2, 0, 7.959335f, 0.019996f},
                      ModeCase{"ModesOf55BeforeThoseOf2414", "elements_only.unv", 1, 0, 4.0f, 0.05f},
                      ModeCase{"BracketSixthMode", UFF_EXAMPLES_DIR "/fe/bracket.unv", 6, 0, 240.6f, 0.02f},
                      ModeCase{"BracketHasSix", UFF_EXAMPLES_DIR "/fe/bracket.unv", 7, 1, 0, 0}),
    [](const ::testing::TestParamInfo<ModeCase>& c) { return c.param.name; });

TEST(UffFeMode, DisplacementsOfTheMode) {
  Built b;
  const std::string path = Fixture("fe_part.unv");
  Build(b, path, path);
  ASSERT_EQ(b.status, 0);
  def_uff& s = Scene(b);
  // Mode 1: node label L moves 0.01 L along z.
  EXPECT_NEAR(s.realPos[3 * 32 + 2], 0.33, 1e-12);
  EXPECT_NEAR(s.ampMax, 0.33, 1e-12);
  // Mode 2: 0.02 L along x; the rotations are read past.
  Captured([&] { s.LoadMode(2); });
  EXPECT_NEAR(s.realPos[3 * 32], -3.0 + 0.66, 1e-12);
  EXPECT_NEAR(s.realPos[3 * 32 + 2], 0.0, 1e-12);
  EXPECT_NEAR(s.ampMax, 0.66, 1e-12);
  // Complex: Re z 0.02 L, Im z -0.01 L.
  Built c;
  const std::string complexPath = Fixture("fe_complex.unv");
  Build(c, complexPath, complexPath);
  ASSERT_EQ(c.status, 0);
  EXPECT_NEAR(c.scene->realPos[3 * 32 + 2], 0.66, 1e-12);
  EXPECT_NEAR(c.scene->imagPos[3 * 32 + 2], -0.33, 1e-12);
}

// --- Statuses of damaged files -------------------------------------------------

struct FeStatusCase {
  const char* name;
  std::string geometry;
  int status;
};

void PrintTo(const FeStatusCase& c, std::ostream* os) { *os << c.name; }

class UffFeStatusTest : public ::testing::TestWithParam<FeStatusCase> {};

TEST_P(UffFeStatusTest, ReportsTheStatus) {
  const FeStatusCase& c = GetParam();
  const std::string path = Put("m.unv", c.geometry);
  Built b;
  Build(b, path, path);
  ASSERT_NE(b.scene, nullptr);
  EXPECT_EQ(b.status, c.status) << b.out;
  if (b.status > 1) {
    EXPECT_EQ(b.scene->nbrImages, 0);
  }
}

const std::string kTwoNodes = Node2411(1, 0, 0, 0) + Node2411(2, 1, 0, 0);
const std::string kBeam = Dataset2412(Element(1, 21, 1, {1, 2}));
const std::string kGoodMode = Mode2414("1.00000E+01", "1.00000E-02",
                                       "         1\n  0.00000E+00  0.00000E+00  1.00000E+00\n"
                                       "         2\n  0.00000E+00  0.00000E+00  2.00000E+00\n");

INSTANTIATE_TEST_SUITE_P(
    Statuses, UffFeStatusTest,
    ::testing::Values(
        FeStatusCase{"Complete", Dataset2411(kTwoNodes) + kBeam + kGoodMode, 0},
        FeStatusCase{"NodesWithTraceLine", Dataset2411(kTwoNodes) + Dataset82("2", "1 2") + kGoodMode, 0},
        FeStatusCase{"NoModes", Dataset2411(kTwoNodes) + kBeam, 1},
        FeStatusCase{"NoNodeDataset", kBeam + kGoodMode, 8},
        FeStatusCase{"NoNodeRecord", Dataset2411("") + kBeam, 7},
        FeStatusCase{"NodesNotClosed", "    -1\n  2411\n" + kTwoNodes, 7},
        FeStatusCase{"NodeOfTwoCoordinates", Dataset2411(Node2411(1, 0, 0, 0) + "         2         1         1        11\n" +
                                                         D25(1) + D25(0) + "\n") + kBeam,
                     7},
        FeStatusCase{"NodeBeyondSinglePrecision", Dataset2411(kTwoNodes + Node2411(3, 0, 0, 1e300)) + kBeam, 7},
        FeStatusCase{"NoElementsNoTraceLine", Dataset2411(kTwoNodes), 1},
        FeStatusCase{"ElementNamingNoNode", Dataset2411(kTwoNodes) + Dataset2412(Element(1, 21, 1, {1, 3})), 4},
        FeStatusCase{"ElementRecordTooShort", Dataset2411(kTwoNodes) + Dataset2412("         1        21\n"), 3},
        FeStatusCase{"ElementsNotClosed", Dataset2411(kTwoNodes) + "    -1\n  2412\n" + Element(1, 94, 1, {1, 2, 1, 2}),
                     3},
        FeStatusCase{"ElementNodesCut", Dataset2411(kTwoNodes) + Dataset2412("         1        94         1         1         1         4\n         1         2\n"),
                     3},
        FeStatusCase{"ModeNamingNoNode",
                     Dataset2411(kTwoNodes) + kBeam +
                         Mode2414("1.0E+01", "0.0", "         9\n  0.00000E+00  0.00000E+00  1.00000E+00\n"),
                     2},
        FeStatusCase{"ModeValuesCut",
                     Dataset2411(kTwoNodes) + kBeam + Mode2414("1.0E+01", "0.0", "         1\n  0.0  0.0\n"), 2},
        FeStatusCase{"ModeNotClosed", Dataset2411(kTwoNodes) + kBeam +
                                          kGoodMode.substr(0, kGoodMode.size() - std::string("    -1\n").size()),
                     2},
        FeStatusCase{"StressIsNoMode",
                     Dataset2411(kTwoNodes) + kBeam +
                         Mode2414("1.0E+01", "0.0", "", "         1         2         2         2         2         3"),
                     1},
        FeStatusCase{"StaticIsNoMode",
                     Dataset2411(kTwoNodes) + kBeam +
                         Mode2414("1.0E+01", "0.0", "", "         1         1         2         8         2         3"),
                     1}),
    [](const ::testing::TestParamInfo<FeStatusCase>& c) { return c.param.name; });

// --- Robustness ------------------------------------------------------------------

TEST(UffFeText, DExponentsAreExponents) {
  const struct {
    const char* word;
    double value;
  } cases[] = {{"1.5D+02", 150.0}, {"-2.5d-01", -0.25}, {"1.0E+01", 10.0}, {"3", 3.0}, {"7.25", 7.25}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(UffToDoubleD(c.word), c.value) << c.word;
  Built b;
  const std::string path = Put("d.unv", Dataset2411("         1         1         1        11\n"
                                                    "   1.5000000000000000D+02  -2.5000000000000000D-01   1.0D0\n"
                                                    "         2         1         1        11\n"
                                                    "   0.0D+00   0.0D+00   0.0D+00\n") +
                                            Dataset82("2", "1 2"));
  Build(b, path, "");
  ASSERT_EQ(b.status, 1) << b.out;
  EXPECT_DOUBLE_EQ(b.scene->refPos[0], 150.0);
  EXPECT_DOUBLE_EQ(b.scene->refPos[1], -0.25);
  EXPECT_DOUBLE_EQ(b.scene->refPos[2], 1.0);
}

// A binary dataset 58b whose bytes hold lines "-1" and "55" is skipped by its
// byte count: the search finds the dataset 55 after it.
TEST(UffFeText, BinaryDatasetsAreSkippedByTheirByteCount) {
  const std::string payload = std::string("\x00\x01\n    -1\n    55\n\r\n\xff", 17) + "    -1\n";
  char head[128];
  std::snprintf(head, sizeof head, "%6d%c%6d%6d%12d%12d%6d%6d%12d%12d\n", 58, 'b', 1, 2, 3,
                static_cast<int>(payload.size()), 0, 0, 0, 0);
  const std::string text = "    -1\n" + std::string(head) + "line 1\n\nline 2\n" + payload + "    -1\n" +
                           "    -1\n    55\nthe real one\n    -1\n";
  std::istringstream in(text);
  WordTableGuard table;
  ASSERT_EQ(FindNextUff(in, 55, table.words), 0);
  int count = 0;
  ASSERT_EQ(GetWordsInLine(in, count, table.words), 0);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(table.words[0], "the");
  // Counted past the end of the file: not found, no hang.
  std::snprintf(head, sizeof head, "%6d%c%6d%6d%12d%12d%6d%6d%12d%12d\n", 58, 'b', 1, 2, 0, 999999, 0, 0, 0, 0);
  std::istringstream cut("    -1\n" + std::string(head) + "abc\n    -1\n    -1\n    55\n    -1\n");
  EXPECT_EQ(FindNextUff(cut, 55, table.words), 1);
}

// Dataset 15 of one writer has a line of blanks right after its number: it is
// skipped, not counted as a node.
TEST(UffFeText, LineOfBlanksAmongNodesOf15) {
  const std::string path = Put("b.unv", "    -1\n    15\n" + std::string(80, ' ') + "\n" + Node(1, 0, 0, 0) + "   \t\n" +
                                            Node(2, 1, 0, 0) + "    -1\n" + Dataset82("2", "1 2"));
  Built b;
  Build(b, path, "");
  EXPECT_EQ(b.status, 1) << b.out;
  EXPECT_EQ(b.scene->nbrNodes, 2);
  EXPECT_EQ(b.scene->nbrEdges, 1);
  EXPECT_EQ(b.out.rfind("Number of nodes:2\n", 0), 0u) << b.out;
}

}  // namespace

namespace {

// Pieces of the new datasets in random order and random cuts of the real
// fixtures: every file gives a status, every mode a result, and nothing
// reads or writes past an array (the sanitizer builds run this too).
TEST(UffFeHostile, ShuffledDatasetsAndCutFixtures) {
  static const char* const pieces[] = {"    -1", "  2411", "  2412", "  2414", "    18", "  2420", "    58b 1 2 1 3",
                                       "    15", "    82", "    55", "1", "2", "3", "8", "0", "11", "115", "94",
                                       "21", "111", "1 1 1 11", "1 2 2 8 2 3", "1 3 2 8 5 3", "1.0D+00 2.0D+00 3.0D+00",
                                       "1 115 1 1 7 8", "1 2 3 4 5 6 7 8", "", "   ", "1 0 0 11 0 0 0",
                                       "\xff\xfe", "1e308 1e308 1e308", "-1 -1", "9 9 9 9 9 9"};
  const int n = sizeof pieces / sizeof pieces[0];
  unsigned state = 12345;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
  };
  std::vector<std::string> files;
  for (int f = 0; f < 40; ++f) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += std::string(pieces[next() % n]) + (next() % 7 == 0 ? "\r\n" : "\n");
    files.push_back(text);
  }
  for (const char* name : {"fe_part.unv", "fe_complex.unv", "modal_test.unv", "modal_test_18.unv"}) {
    std::ifstream in(Fixture(name), std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int k = 1; k < 12; ++k) files.push_back(whole.substr(0, whole.size() * k / 12));
  }
  for (std::size_t f = 0; f < files.size(); ++f) {
    const std::string path = Put("hostile.unv", files[f]);
    Built b;
    Build(b, path, path);
    ASSERT_NE(b.scene, nullptr);
    EXPECT_GE(b.status, 0) << f;
    EXPECT_LE(b.status, 9) << f;
    if (b.status > 1) continue;
    for (int m : {2, 3, 1}) {
      int r = -1;
      Captured([&] { r = b.scene->LoadMode(m); });
      EXPECT_TRUE(r == 0 || r == 1 || r == 2 || r == 9) << f;
      if (r == 0) {
        b.scene->LoadImage(7);
        b.scene->Next();
      }
    }
  }
}

}  // namespace

namespace {

// The list of modes ("Modes...") of a file without dataset 55 holds its 2414
// modes, numbered as LoadMode numbers them, with their frequency and damping.
TEST(UffFeModeList, ListsTheModesOf2414) {
  const std::vector<ModeSummary> part = ListUffModes(Fixture("fe_part.unv").c_str());
  ASSERT_EQ(part.size(), 2u);
  EXPECT_EQ(part[0].number, 1);
  EXPECT_NEAR(part[0].frequency, 10.5f, 1e-5);
  EXPECT_NEAR(part[0].damping, 0.01f, 1e-7);
  EXPECT_FALSE(part[0].complex);
  EXPECT_EQ(part[1].number, 2);
  EXPECT_NEAR(part[1].frequency, 25.25f, 1e-5);
  const std::vector<ModeSummary> complexModes = ListUffModes(Fixture("fe_complex.unv").c_str());
  ASSERT_EQ(complexModes.size(), 2u);
  EXPECT_TRUE(complexModes[0].complex);
  EXPECT_NEAR(complexModes[0].frequency, 15.92266f, 5e-5);
  EXPECT_NEAR(complexModes[1].damping, 0.019996f, 5e-7);
  // A file with datasets 55 lists those only.
  EXPECT_EQ(ListUffModes(Fixture("elements_only.unv").c_str()).size(), 1u);
  EXPECT_EQ(ListUffModes(UFF_EXAMPLES_DIR "/fe/bracket.unv").size(), 6u);
}

}  // namespace

namespace {

// --- One rule for a coordinate ---------------------------------------------------

// Every reader keeps a coordinate that single precision holds (|v| <= FLT_MAX)
// and refuses the next value up, though that one would round to FLT_MAX as
// a float: in geometry files, in dataset 15 read in passes and as records,
// in dataset 2411, and where a coordinate system moves a position there.
struct BoundaryCase {
  const char* name;
  const char* inside;  // the text or the system's origin that keeps the node within the range
  const char* beyond;  // the same, just beyond it
  std::string (*file)(const char* value);
  int refused;  // status for `beyond`; `inside` opens without modes (status 1 or, for .vol, 3)
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

// Nodes 1 and 2 and a beam between them, node 1's x in the record as given.
std::string Node2411At(const char* x, int system) {
  char line[64];
  std::snprintf(line, sizeof line, "%10d%10d%10d%10d\n", 1, system, system, 11);
  return Dataset2411(line + std::string("  ") + x + "  0.0D+00  0.0D+00\n" + Node2411(2, 0, 0, 0)) +
         Dataset2412(Element(1, 21, 1, {1, 2}));
}

const BoundaryCase kBoundaryCases[] = {
    {"GeometryFile", "3.4028234e38", "3.4028235e38",
     [](const char* v) { return "frame\n2\nP1 " + std::string(v) + " 0 0\nP2 0 0 0\n1\nE1 P1 P2 1\n0\n"; }, 4},
    {"Dataset15InPasses", "3.4028234e38", "3.4028235e38",
     [](const char* v) {
       return Dataset15("1 0 0 11 " + std::string(v) + " 0 0\n2 0 0 11 0 0 0\n") + Dataset82("2", "1 2");
     },
     7},
    {"Dataset15AsRecords", "-3.4028234e38", "-3.4028235e38",
     [](const char* v) {
       return Dataset15("1 0 0 11 " + std::string(v) + " 0 0\n2 0 0 11 0 0 0\n") +
              Dataset2412(Element(1, 21, 1, {1, 2}));
     },
     7},
    {"Dataset2411", "3.4028234D+38", "3.4028235D+38", [](const char* v) { return Node2411At(v, 0); }, 7},
    // 3.4e38 in system 7, whose origin lies along x.
    {"MovedByACoordinateSystem", "2.8234D+35", "2.8235D+35",
     [](const char* origin) {
       const std::string frame = "    -1\n  2420\n         1\nPart\n         7         0         8\nCS7\n" + D25(1) +
                                 D25(0) + D25(0) + "\n" + D25(0) + D25(1) + D25(0) + "\n" + D25(0) + D25(0) +
                                 D25(1) + "\n  " + std::string(origin) + D25(0) + D25(0) + "\n    -1\n";
       return frame + Node2411At("3.4D+38", 7);
     },
     7},
};

class CoordinateBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(CoordinateBoundaryTest, KeepsTheLargestFloatAndRefusesTheNextValueUp) {
  const BoundaryCase& c = GetParam();
  const bool vol = std::string(c.name) == "GeometryFile";
  int status[2] = {-1, -1};
  double x = 0.0;
  const char* values[2] = {c.inside, c.beyond};
  for (int k = 0; k < 2; ++k) {
    const std::string path = Put(vol ? "b.vol" : "b.unv", c.file(values[k]));
    if (vol) {
      def_volvan scene(path.c_str(), status[k]);
      if (k == 0) x = scene.nodes[0].x;
    } else {
      Built b;
      Build(b, path, "");
      status[k] = b.status;
      if (k == 0) x = b.scene->nodes[0].x;
    }
  }
  EXPECT_EQ(status[0], vol ? 3 : 1);  // read; no animation or modal file
  EXPECT_DOUBLE_EQ(std::fabs(x), 3.4028234e38);
  EXPECT_EQ(status[1], c.refused);
  // The rule itself, at the value the texts just beyond stand for.
  EXPECT_FALSE(FitsInFloat(3.4028235e38));
  EXPECT_TRUE(std::isfinite(static_cast<float>(3.4028235e38)));
}

INSTANTIATE_TEST_SUITE_P(Readers, CoordinateBoundaryTest, ::testing::ValuesIn(kBoundaryCases),
                         [](const ::testing::TestParamInfo<BoundaryCase>& c) { return c.param.name; });

// --- Modes of 2414 by their offsets -----------------------------------------------

// Two nodes and a beam, then `modes` normal modes of 2414 (mode m at
// frequency m + 0.5 Hz, node 2 moving m units along z), with datasets that
// are no modes before, between and after them.
std::string FeModes(int modes, const char* first = "") {
  std::string text = std::string(first) + Dataset2411(kTwoNodes) + kBeam;
  const std::string stress =
      Mode2414("0.0", "0.0", "         1\n  1.0  2.0  3.0\n", "         1         2         2         2         2         3");
  text += stress;
  for (int m = 1; m <= modes; ++m) {
    char frequency[32], values[128];
    std::snprintf(frequency, sizeof frequency, "%.5E", m + 0.5);
    std::snprintf(values, sizeof values, "         1\n  0.0  0.0  0.5\n         2\n  0.0  0.0  %d.0\n", m);
    text += Mode2414(frequency, "1.00000E-02", values);
    if (m % 2 == 0) text += stress + "    -1\n    58\nfunction\n    -1\n";
  }
  return text;
}

std::vector<long long> gReadOffsets;

ssize_t RecordingRead(int fd, void* buffer, std::size_t size, off_t offset) {
  gReadOffsets.push_back(static_cast<long long>(offset));
  return pread(fd, buffer, size, offset);
}

// Where each LoadMode of `s` starts reading its modal file.
long long FirstReadOf(def_uff& s, int m, int& result) {
  gReadOffsets.clear();
  SetFileReadFunction(&RecordingRead);
  Captured([&] { result = s.LoadMode(m); });
  SetFileReadFunction(nullptr);
  return gReadOffsets.empty() ? -1 : gReadOffsets.front();
}

TEST(UffFeModeOffsets, ModesAreReadFromTheirOffsetsAsAFreshReadReadsThem) {
  const std::string path = Put("f.unv", FeModes(6));
  Built a, fresh;
  Build(a, path, path);
  Build(fresh, path, path);
  ASSERT_EQ(a.status, 0) << a.out;
  def_uff& s = *a.scene;
  ASSERT_EQ(s.modeOffsets.size(), 1u);
  EXPECT_EQ(s.modeOffsets[0].dataset, 2414);
  for (int m : {4, 2, 6, 1, 3, 3, 7, 5, 2, 0, 6}) {
    SCOPED_TRACE(m);
    const std::vector<UffModeOffset> known = s.modeOffsets;
    int r = -1;
    const long long first = FirstReadOf(s, m, r);
    // A known mode is read from its offset; another from where the last
    // known one ended.
    if (m >= 1 && static_cast<std::size_t>(m) <= known.size()) {
      EXPECT_EQ(first, known[static_cast<std::size_t>(m) - 1].offset);
    } else if (m >= 1 && known.back().end >= 0) {
      EXPECT_EQ(first, known.back().end);
    }
    for (const UffModeOffset& o : s.modeOffsets) EXPECT_EQ(o.dataset, 2414);
    fresh.scene->modeOffsets.clear();
    int rf = -1;
    EXPECT_EQ(FirstReadOf(*fresh.scene, m, rf), m >= 1 ? 0 : -1);
    EXPECT_EQ(r, rf);
    EXPECT_EQ(r, m >= 1 && m <= 6 ? 0 : 1);
    EXPECT_EQ(s.frequency, fresh.scene->frequency);
    EXPECT_EQ(s.ampMax, fresh.scene->ampMax);
    EXPECT_EQ(s.nbrImages, fresh.scene->nbrImages);
    for (int i = 0; i < s.nbrNodes; ++i) EXPECT_EQ(s.nodes[i].z, fresh.scene->nodes[i].z);
    if (r == 0) {
      EXPECT_EQ(s.frequency, m + 0.5f);
    }
  }
  EXPECT_EQ(s.modeOffsets.size(), 6u);
}

void MakeOld(const std::string& path) {
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
}

TEST(UffFeModeOffsets, AModalFileChangedBetweenLoadsIsReadAfresh) {
  const std::string g = Put("g.unv", Dataset2411(kTwoNodes) + kBeam);
  const std::string m = Put("m.unv", FeModes(3));
  MakeOld(m);
  Built b;
  Build(b, g, m);
  ASSERT_EQ(b.status, 0) << b.out;
  def_uff& s = *b.scene;
  int r = -1;
  Captured([&] { r = s.LoadMode(3); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(s.frequency, 3.5f);
  // Same size, other modes: the offsets found before are not used.
  std::string other = FeModes(3);
  for (const char* f : {"1.50000E+00", "2.50000E+00", "3.50000E+00"}) {
    const std::size_t at = other.find(f);
    ASSERT_NE(at, std::string::npos);
    other[at] = static_cast<char>(other[at] + 5);
  }
  Put("m.unv", other);
  Captured([&] { r = s.LoadMode(2); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(s.frequency, 7.5f);
  MakeOld(m);
  // Another size: the modes start elsewhere.
  Put("m.unv", FeModes(2, "    -1\n   164\nunits of another dataset\n    -1\n"));
  Captured([&] { r = s.LoadMode(2); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(s.frequency, 2.5f);
  Captured([&] { r = s.LoadMode(3); });
  EXPECT_EQ(r, 1);
  // Modes of 55 in their place: a file with datasets 55 gives those.
  Put("m.unv", Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02 0.0", "1\n0.0 0.0 0.5\n2\n0.0 0.0 1.0\n"));
  Captured([&] { r = s.LoadMode(1); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(s.frequency, 12.5f);
  ASSERT_EQ(s.modeOffsets.size(), 1u);
  EXPECT_EQ(s.modeOffsets[0].dataset, 55);
}

}  // namespace
