// Geometry files (.vol): the status of both geometry-based scenes for well
// formed, malformed and hostile files, what is read into the scene, and the
// names of the companion files.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "readers/volume.h"
#include "readers_fixture.h"
#include "view/camera.h"

using ovtest::ReaderTest;

namespace {

// One .vol text with the status it must give, 0 when read and 4 when malformed. The same text also
// drives def_volvmo, which reports 2 in place of 0.
struct GeoCase {
  const char* label;
  std::string vol;
  int status;  // of def_volvan with an empty .van and a conform .cfg
  int nodes, edges, sides;  // checked when status is 0
};

// Each section carries its own line ends, so an empty string leaves a section out entirely; this
// is how files that end early are built.
std::string Frame(const std::string& title, const std::string& nodes, const std::string& edges,
                  const std::string& sides) {
  return title + "\n" + nodes + edges + sides;
}

// The smallest complete model: three nodes, two edges (label, two node names, colour) and one
// triangle (label, vertex count, names, colour).
const std::string kNodes = "3 nodes\nP1 0 0 0\nP2 1 0 0\nP3 0 1 0\n";
const std::string kEdges = "2\nE1 P1 P2 2\nE2 P2 P3 2\n";
const std::string kSides = "1\nS1 3 P1 P2 P3 4\n";

std::vector<GeoCase> Cases() {
  // Limits the cases pin down: a label of 43 characters is read and one of 44 is refused, for
  // nodes, edges and sides alike. A node name of 39 characters can be referred to by an edge or
  // side; one of 40 cannot.
  const std::string n43(43, 'n'), n44(44, 'n'), n39(39, 'r'), n40(40, 'r');
  const std::string huge(5000, 'x');
  std::string garbage;
  // Built from a fixed formula, so every run reads the same bytes.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  const std::string crlf = ovfiles::WithCrlf(ovtest::FrameVol());
  // A title of 178 characters is read and one of 179 is refused; with CR LF the 178-character
  // title still passes. Text after counts and records is ignored, and the edge and side sections
  // may be left out. A count larger than the records that follow, a zero or negative node count,
  // an unknown name, a field that is not a number, or a coordinate beyond single precision (inf
  // and nan included) gives 4. Sides of one or two vertices are accepted.
  return {
      {"frame", ovtest::FrameVol(), 0, 3, 2, 1},
      {"crlf", crlf, 0, 3, 2, 1},
      {"text_after_counts_nodes_sides",
       "t\n3 nodes here\nP1 0 0 0 first\nP2 1 0 0 # x\nP3 0 1 0 z\n2 edges\nE1 P1 P2 2\n"
       "E2 P2 P3 2\n1 side\nS1 3 P1 P2 P3 4 a triangle\n",
       0, 3, 2, 1},
      {"no_edges_no_sides", Frame("t", kNodes, "0\n", "0\n"), 0, 3, 0, 0},
      {"ends_after_nodes", Frame("t", kNodes, "", ""), 0, 3, 0, 0},
      {"ends_after_nodes_without_line_end", "t\n1\nP1 0 0 0", 0, 1, 0, 0},
      {"ends_after_edges", Frame("t", kNodes, kEdges, ""), 0, 3, 2, 0},
      {"side_of_one_and_two_vertices", Frame("t", kNodes, "0\n", "2\nA 1 P1 1\nB 2 P1 P2 1\n"), 0,
       3, 0, 2},
      {"title_178", Frame(std::string(178, 'T'), kNodes, kEdges, kSides), 0, 3, 2, 1},
      {"title_178_crlf", std::string(178, 'T') + "\r\n" + kNodes, 0, 3, 0, 0},
      {"title_179", Frame(std::string(179, 'T'), kNodes, kEdges, kSides), 4, 0, 0, 0},
      {"names_at_their_limits",
       "t\n2\n" + n43 + " 0 0 0\n" + n39 + " 1 0 0\n1\n" + n43 + " " + n39 + " " + n39 + " 1\n1\n" +
           n43 + " 2 " + n39 + " " + n39 + " 1\n",
       0, 2, 1, 1},
      {"empty", "", 4, 0, 0, 0},
      {"title_only", "title\n", 4, 0, 0, 0},
      {"node_count_0", Frame("t", "0\n", "", ""), 4, 0, 0, 0},
      {"node_count_negative", Frame("t", "-3\n", "", ""), 4, 0, 0, 0},
      {"node_count_not_a_number", Frame("t", "three\nP1 0 0 0\n", "", ""), 4, 0, 0, 0},
      {"node_count_int_max", "t\n2147483647\nP1 0 0 0\n", 4, 0, 0, 0},
      {"node_count_beyond_int", "t\n99999999999\nP1 0 0 0\n", 4, 0, 0, 0},
      {"node_count_more_than_the_file_holds", "t\n1431655766\nP1 0 0 0\nP2 1 0 0\n", 4, 0, 0, 0},
      {"edge_count_negative", Frame("t", kNodes, "-1\n", kSides), 4, 0, 0, 0},
      {"edge_count_huge", Frame("t", kNodes, "2147483647\n", ""), 4, 0, 0, 0},
      {"edge_count_not_a_number", Frame("t", kNodes, "two\n", ""), 4, 0, 0, 0},
      {"side_count_negative", Frame("t", kNodes, kEdges, "-2\n"), 4, 0, 0, 0},
      {"side_count_huge", Frame("t", kNodes, kEdges, "2147483647\n"), 4, 0, 0, 0},
      {"vertex_count_0", Frame("t", kNodes, kEdges, "1\nS1 0 4\n"), 4, 0, 0, 0},
      {"vertex_count_negative", Frame("t", kNodes, kEdges, "1\nS1 -3 P1 P2 P3 4\n"), 4, 0, 0, 0},
      {"vertex_count_huge", Frame("t", kNodes, kEdges, "1\nS1 2147483647 P1 P2 P3 4\n"), 4, 0, 0,
       0},
      {"edge_names_unknown_node", Frame("t", kNodes, "1\nE1 P1 P9 2\n", ""), 4, 0, 0, 0},
      {"side_names_unknown_node", Frame("t", kNodes, kEdges, "1\nS1 3 P1 P2 P9 4\n"), 4, 0, 0, 0},
      {"malformed_coordinate", Frame("t", "2\nP1 0 0 0\nP2 1 zero 0\n", "", ""), 4, 0, 0, 0},
      // Positions are drawn in single precision: what it cannot hold is malformed.
      {"coordinate_largest_float", "t\n2\nP1 0 -3.4028234e38 0\nP2 3.4028234e38 0 0\n", 0, 2, 0, 0},
      {"coordinate_1e300", "t\n2\nP1 0 0 0\nP2 1e300 0 0\n", 4, 0, 0, 0},
      {"coordinate_minus_1e300", "t\n2\nP1 0 0 -1e300\nP2 1 0 0\n", 4, 0, 0, 0},
      {"coordinate_just_beyond_float", "t\n2\nP1 0 3.4028236e38 0\nP2 1 0 0\n", 4, 0, 0, 0},
      {"coordinate_beyond_double", "t\n2\nP1 0 0 0\nP2 1e400 0 0\n", 4, 0, 0, 0},
      {"coordinate_inf", "t\n2\nP1 0 0 0\nP2 inf 0 0\n", 4, 0, 0, 0},
      {"coordinate_nan", "t\n2\nP1 0 nan 0\nP2 1 0 0\n", 4, 0, 0, 0},
      {"file_ends_inside_nodes", Frame("t", "3\nP1 0 0 0\nP2 1 0 0\n", "", ""), 4, 0, 0, 0},
      {"file_ends_inside_a_node", "t\n2\nP1 0 0 0\nP2 1", 4, 0, 0, 0},
      {"file_ends_inside_edges", Frame("t", kNodes, "3\nE1 P1 P2 2\nE2 P2 P3 2\n", ""), 4, 0, 0, 0},
      {"file_ends_inside_an_edge", Frame("t", kNodes, "1\nE1 P1 P2", ""), 4, 0, 0, 0},
      {"file_ends_inside_sides", Frame("t", kNodes, kEdges, "2\nS1 3 P1 P2 P3 4\n"), 4, 0, 0, 0},
      {"file_ends_inside_a_side", Frame("t", kNodes, kEdges, "1\nS1 3 P1 P2"), 4, 0, 0, 0},
      {"edge_colour_not_a_number", Frame("t", kNodes, "1\nE1 P1 P2 red\n", ""), 4, 0, 0, 0},
      {"node_name_44", "t\n1\n" + n44 + " 0 0 0\n", 4, 0, 0, 0},
      {"edge_reference_40", "t\n2\n" + n40 + " 0 0 0\nB 1 0 0\n1\nE " + n40 + " B 1\n", 4, 0, 0, 0},
      {"side_reference_40", "t\n2\n" + n40 + " 0 0 0\nB 1 0 0\n0\n1\nS 2 B " + n40 + " 1\n", 4, 0,
       0, 0},
      {"edge_label_44", Frame("t", kNodes, "1\n" + n44 + " P1 P2 1\n", ""), 4, 0, 0, 0},
      {"side_label_44", Frame("t", kNodes, "0\n", "1\n" + n44 + " 3 P1 P2 P3 1\n"), 4, 0, 0, 0},
      {"name_of_5000_characters", "t\n1\n" + huge + " 0 0 0\n", 4, 0, 0, 0},
      {"edge_reference_of_5000_characters", Frame("t", kNodes, "1\nE1 " + huge + " P2 1\n", ""), 4,
       0, 0, 0},
      {"binary_garbage", garbage, 4, 0, 0, 0},
      {"binary_garbage_after_title", "t\n" + garbage, 4, 0, 0, 0},
      {"single_line_of_10_MB", std::string(10 * 1024 * 1024, 'a'), 4, 0, 0, 0},
  };
}

class GeometryStatus : public ReaderTest {
 protected:
  void Check(const GeoCase& c);
};

void GeometryStatus::Check(const GeoCase& c) {
  // An empty .van gives a scene with no images, and a conform .cfg keeps the configuration step
  // from adding 1, so a good geometry yields exactly 0.
  const std::string vol = Put("m.vol", c.vol);
  Put("m.van", "");
  Put("m.cfg", "_DIST 5000\n");

  int st = -1;
  def_volvan van(vol.c_str(), st);
  EXPECT_EQ(st, c.status);
  if (c.status == 0) {
    EXPECT_EQ(van.nbrNodes, c.nodes);
    EXPECT_EQ(van.nbrEdges, c.edges);
    EXPECT_EQ(van.nbrSides, c.sides);
    // quadric is set on every successful read.
    EXPECT_NE(van.quadric, nullptr);
    EXPECT_EQ(van.nbrImages, 0);
    // Each vertex must be a node index in [0, nbrNodes), showing that names were resolved to
    // positions in the node array.
    for (int i = 0; i < van.nbrSides; ++i) {
      ASSERT_NE(van.sides[i].vertices, nullptr);
      for (int k = 0; k < van.sides[i].nbrVertices; ++k) {
        EXPECT_GE(van.sides[i].vertices[k], 0);
        EXPECT_LT(van.sides[i].vertices[k], van.nbrNodes);
      }
    }
  }

  // Without a mode file the mode-file scene reads the same geometry and
  // reports the missing modes.
  int sm = -1;
  def_volvmo vmo(vol.c_str(), sm);
  // No mode file is put here, so a good geometry gives 2; a malformed one gives the same status as
  // def_volvan.
  EXPECT_EQ(sm, c.status == 0 ? 2 : c.status);
  if (c.status == 0) {
    EXPECT_EQ(vmo.nbrNodes, c.nodes);
    EXPECT_EQ(vmo.nbrEdges, c.edges);
    EXPECT_EQ(vmo.nbrSides, c.sides);
  }
}

TEST_F(GeometryStatus, BothScenesGiveTheStatusAndCounts) {
  for (const GeoCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    Check(c);
  }
}

TEST_F(ReaderTest, FrameIsReadIntoTheScene) {
  const std::string vol = Put("frame.vol", ovtest::FrameVol());
  Put("frame.cfg", "_DIST 5000\n");
  int st = -1;
  def_volvan s(vol.c_str(), st);
  ASSERT_EQ(st, 2);  // no animation file beside it
  // fileName holds the path with its four-character extension cut off, the stem from which the
  // companion files are found.
  EXPECT_EQ(std::string(s.fileName), Path("frame"));
  EXPECT_STREQ(s.nodes[1].name, "P2");
  EXPECT_DOUBLE_EQ(s.nodes[1].x, 1.0);
  EXPECT_DOUBLE_EQ(s.nodes[2].y, 1.0);
  EXPECT_FLOAT_EQ(s.xMin, 0.0f);
  EXPECT_FLOAT_EQ(s.xMax, 1.0f);
  EXPECT_FLOAT_EQ(s.yMax, 1.0f);
  EXPECT_FLOAT_EQ(s.zMin, 0.0f);
  // Every z is 0, so zMin and zMax coincide for this flat frame.
  EXPECT_FLOAT_EQ(s.zMax, 0.0f);
  EXPECT_STREQ(s.edges[1].name, "E2");
  // Edge ends are stored as node indices: P2 and P3 are nodes 1 and 2.
  EXPECT_EQ(s.edges[1].node1, 1);
  EXPECT_EQ(s.edges[1].node2, 2);
  EXPECT_EQ(s.edges[1].color, 2);
  EXPECT_STREQ(s.sides[0].name, "S1");
  ASSERT_EQ(s.sides[0].nbrVertices, 3);
  EXPECT_EQ(s.sides[0].vertices[0], 0);
  EXPECT_EQ(s.sides[0].vertices[2], 2);
  EXPECT_EQ(s.sides[0].color, 4);
}

TEST_F(ReaderTest, RealsInEveryNotationAndNoCommaDecimals) {
  const std::string vol = Put("r.vol", "t\n2\nA -1.5e-3 +2.25 1E2\nB 3,5 0 0\n");
  int st = -1;
  def_volvan s(vol.c_str(), st);
  // "3,5" is not a number in the file format: the record is malformed.
  EXPECT_EQ(st, 4);
  // Node A was read before the bad record and keeps its values, so nodes are stored one by one as
  // they are parsed.
  EXPECT_DOUBLE_EQ(s.nodes[0].x, -1.5e-3);
  EXPECT_DOUBLE_EQ(s.nodes[0].y, 2.25);
  EXPECT_DOUBLE_EQ(s.nodes[0].z, 100.0);
}

TEST_F(ReaderTest, CrlfNamesCarryNoCarriageReturn) {
  const std::string vol = Put("c.vol", "t\r\n2\r\nA 0 0 0\r\nB 1 1 1\r\n1\r\nE A B 3\r\n0\r\n");
  int st = -1;
  def_volvan s(vol.c_str(), st);
  // The status is 3 because neither .van nor .cfg exists: 2 for the animation plus 1 for the
  // configuration.
  ASSERT_EQ(st, 3);
  // The stored names stop before the CR.
  EXPECT_STREQ(s.nodes[1].name, "B");
  EXPECT_STREQ(s.edges[0].name, "E");
  EXPECT_EQ(s.edges[0].color, 3);
}

TEST_F(ReaderTest, DuplicateNodeNamesReferToTheLaterNode) {
  const std::string vol =
      Put("d.vol", "t\n3\nA 0 0 0\nB 1 0 0\nA 2 0 0\n1\nE A B 1\n1\nS 3 B A A 5\n");
  int st = -1;
  def_volvan s(vol.c_str(), st);
  ASSERT_EQ(st, 3);
  // "A" refers to index 2, the later of the two nodes with that name, in edges and sides alike.
  EXPECT_EQ(s.edges[0].node1, 2);
  EXPECT_EQ(s.edges[0].node2, 1);
  EXPECT_EQ(s.sides[0].vertices[1], 2);
  EXPECT_EQ(s.sides[0].vertices[2], 2);
}

TEST_F(ReaderTest, FifthTokenOnAnEdgeLineBecomesTheNextLabel) {
  // "X" is read as the label of the second edge, whose tokens then follow.
  const std::string shifted = Put("e.vol", std::string("t\n") + "3\nA 0 0 0\nB 1 0 0\nC 0 1 0\n" +
                                               "2\nE1 A B 1 X\nB C 7\n0\n");
  int st = -1;
  def_volvan s(shifted.c_str(), st);
  ASSERT_EQ(st, 3);
  EXPECT_STREQ(s.edges[1].name, "X");
  EXPECT_EQ(s.edges[1].node1, 1);
  EXPECT_EQ(s.edges[1].node2, 2);
  EXPECT_EQ(s.edges[1].color, 7);

  // On an ordinary next line the shift makes a colour of a node name.
  const std::string broken = Put("f.vol", std::string("t\n") + "3\nA 0 0 0\nB 1 0 0\nC 0 1 0\n" +
                                              "2\nE1 A B 1 X\nE2 B C 7\n0\n");
  int sb = -1;
  def_volvan b(broken.c_str(), sb);
  // "E2" is then read where a colour is expected, so the file is malformed.
  EXPECT_EQ(sb, 4);
}

TEST_F(ReaderTest, ColoursOutsideTheTableAreStoredAsRead) {
  const std::string vol = Put("c.vol", std::string("t\n") + "2\nA 0 0 0\nB 1 0 0\n" +
                                           "1\nE A B 99\n1\nS 2 A B -4\n");
  int st = -1;
  def_volvan s(vol.c_str(), st);
  ASSERT_EQ(st, 3);
  // Colours are not range-checked on reading: 99 and -4 are kept as read.
  EXPECT_EQ(s.edges[0].color, 99);
  EXPECT_EQ(s.sides[0].color, -4);
}

TEST_F(ReaderTest, CompanionNamesReplaceTheLastFourCharacters) {
  // Whatever the extension, its four characters give way to ".cfg".
  const std::string geo = Put("model.geo", ovtest::FrameVol());
  Put("model.cfg", "_DIST 1234\n");
  Put("model.van", ovtest::FrameVan());
  int st = -1;
  def_volvan s(geo.c_str(), st);
  // The status is 0 because all three companions exist; the read _DIST and the two images show
  // that model.cfg and model.van were the files opened.
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::string(s.fileName), Path("model"));
  EXPECT_FLOAT_EQ(_DIST, 1234.0f);
  EXPECT_EQ(s.nbrImages, 2);
}

// Each scene is built in its own block so it is destroyed before the next one. A missing or
// non-conform .cfg adds 1 to the rest of the status: 0+1 twice, 2+1 once the .van is gone, then 2
// with a conform .cfg.
TEST_F(ReaderTest, ConfigurationStepAddsOneWhenMissingOrNotConform) {
  const std::string vol = Put("m.vol", ovtest::FrameVol());
  Put("m.van", ovtest::FrameVan());
  int st = -1;
  { def_volvan s(vol.c_str(), st); }
  EXPECT_EQ(st, 1);
  Put("m.cfg", "_DIST 1000");  // no final line end: not conform
  { def_volvan s(vol.c_str(), st); }
  EXPECT_EQ(st, 1);
  std::filesystem::remove(dir_ / "m.van");
  { def_volvan s(vol.c_str(), st); }
  EXPECT_EQ(st, 3);
  Put("m.cfg", "_DIST 1000\n");
  { def_volvan s(vol.c_str(), st); }
  EXPECT_EQ(st, 2);
}

TEST_F(ReaderTest, LargeModelOpensWithNamedReferences) {
  // 100,000 nodes in a chain, every node named by an edge: names must be
  // resolved without scanning the whole node array for each reference.
  const int n = 100000;
  std::string text = "chain\n" + std::to_string(n) + "\n";
  for (int i = 0; i < n; ++i) text += "N" + std::to_string(i) + " " + std::to_string(i) + " 0 0\n";
  // There are n - 1 edges, each joining Ni to Ni+1.
  text += std::to_string(n - 1) + "\n";
  for (int i = 0; i + 1 < n; ++i)
    text += "E" + std::to_string(i) + " N" + std::to_string(i) + " N" + std::to_string(i + 1) +
            " 1\n";
  text += "0\n";
  const std::string vol = Put("big.vol", text);
  int st = -1;
  def_volvan s(vol.c_str(), st);
  ASSERT_EQ(st, 3);
  EXPECT_EQ(s.nbrNodes, n);
  EXPECT_EQ(s.nbrEdges, n - 1);
  // The last edge joins the last two nodes, so every name along the chain was resolved.
  EXPECT_EQ(s.edges[n - 2].node1, n - 2);
  EXPECT_EQ(s.edges[n - 2].node2, n - 1);
  // 99999 is held exactly by a float, so the comparison is exact.
  EXPECT_FLOAT_EQ(s.xMax, static_cast<float>(n - 1));
}

TEST_F(ReaderTest, TokenReaderStopsAtTheField) {
  // A name longer than its field is rejected without touching the next
  // record: the node read before it keeps its name.
  const std::string vol = Put("n.vol", "t\n2\nA 0 0 0\n" + std::string(300, 'Z') + " 1 0 0\n");
  int st = -1;
  def_volvan s(vol.c_str(), st);
  EXPECT_EQ(st, 4);
  EXPECT_STREQ(s.nodes[0].name, "A");
  // The byte after a 43-character name is still a terminator, so the overlong token did not run on
  // through the second node's name.
  EXPECT_EQ(s.nodes[1].name[43], '\0');
}

// toeol stops right after the first CR or LF: after "abc\r" the LF is left for >> to skip. Without
// a line end it reads to the end and leaves the stream at eof and not good. A line holding only
// "\n" is passed in one call.
TEST(Toeol, StopsAfterCrOrLfAndAtTheEnd) {
  std::istringstream a("abc\r\nnext");
  toeol(a);
  EXPECT_EQ(a.peek(), '\n');
  std::string w;
  a >> w;
  EXPECT_EQ(w, "next");

  std::istringstream b("x\ny");
  toeol(b);
  EXPECT_EQ(b.peek(), 'y');

  std::istringstream c("no line end");
  EXPECT_FALSE(toeol(c).good());
  EXPECT_TRUE(c.eof());

  std::istringstream d("\nz");
  toeol(d);
  EXPECT_EQ(d.peek(), 'z');
}

}  // namespace
