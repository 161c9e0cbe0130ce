// Tests of the universal-file model reader: the statuses of def_uff, the
// nodes, trace-line segments and bounding box it builds, and its progress lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <climits>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "uff_test_util.h"

namespace {

using namespace uff_test;

// nodes and edges are checked only for statuses 0 and 1. Only those leave a model to inspect.
struct StatusCase {
  const char* name;
  std::string geometry;
  std::string modal;  // "" for an empty modal path; "=" for the geometry file itself
  int status;
  int nodes;  // expected when the status is 0 or 1
  int edges;
};

// Test names, not bytes, in the listing of parameterised cases.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// Six entries, with the 0 breaking the line. They give three segments: labels 1-2, 2-3 and 4-5.
const std::string kTrace = Dataset82("         6", "         1         2         3         0         4         5");

class UffStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(UffStatusTest, ReportsTheStatus) {
  const StatusCase& c = GetParam();
  std::string geometry = Put("model.unv", c.geometry);
  // "=" uses the geometry file as its own modal file. An empty modal string gives an empty path,
  // with no file written.
  std::string modal = c.modal == "=" ? geometry : c.modal.empty() ? "" : Put("modes.unv", c.modal);
  Built b;
  Build(b, geometry, modal);
  ASSERT_NE(b.scene, nullptr);
  EXPECT_EQ(b.status, c.status) << b.out;
  // Every segment must join two existing node indices, and every segment has colour 1. A trace
  // line never produces sides.
  if (c.status <= 1) {
    EXPECT_EQ(b.scene->nbrNodes, c.nodes);
    EXPECT_EQ(b.scene->nbrEdges, c.edges);
    EXPECT_EQ(b.scene->nbrSides, 0);
    for (int i = 0; i < b.scene->nbrEdges; ++i) {
      EXPECT_GE(b.scene->edges[i].node1, 0);
      EXPECT_LT(b.scene->edges[i].node1, b.scene->nbrNodes);
      EXPECT_GE(b.scene->edges[i].node2, 0);
      EXPECT_LT(b.scene->edges[i].node2, b.scene->nbrNodes);
      EXPECT_EQ(b.scene->edges[i].color, 1);
    }
  }
}

// Nodes 1 to n on the x axis at x = i, written without the dataset's delimiters.
std::string Lines15(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += Node(i, i, 0, 0);
  return s;
}

// Only the first dataset 82 is used. Fewer than two nonzero entries, or a count of 0 or less, give
// no segment. Entries may run over several lines, including an empty one. A malformed trace
// dataset gives status 3, even when a huge count would read on into the next dataset. An entry
// that matches no label gives status 4; "02" does not match node 2, so labels compare as text.
// Faults in the node dataset give status 7, including 1e300, which is beyond single precision. A
// blank node line is skipped. A rejected mode still leaves the model built, with the mode's
// status.
INSTANTIATE_TEST_SUITE_P(
    Statuses, UffStatusTest,
    ::testing::Values(
        StatusCase{"Complete", FiveNodes() + kTrace + RealMode(), "=", 0, 5, 3},
        StatusCase{"ModesInASecondFile", FiveNodes() + kTrace, RealMode(), 0, 5, 3},
        StatusCase{"TraceBeforeNodes", kTrace + FiveNodes(), RealMode(), 0, 5, 3},
        StatusCase{"OnlyTheFirstTraceLine",
                   FiveNodes() + Dataset82("2", "1 2") + kTrace + Dataset82("3", "3 4 5"), "", 1, 5, 1},
        StatusCase{"TraceOfOneEntry", FiveNodes() + Dataset82("1", "3"), "", 1, 5, 0},
        StatusCase{"TraceOfBreaksOnly", FiveNodes() + Dataset82("4", "0 0 0 0"), "", 1, 5, 0},
        StatusCase{"TraceOfNoEntry", FiveNodes() + Dataset82("0", ""), "", 1, 5, 0},
        StatusCase{"NegativeEntryCount", FiveNodes() + Dataset82("-4", "1 2"), "", 1, 5, 0},
        StatusCase{"BreaksAtBothEnds", FiveNodes() + Dataset82("4", "0 1 2 0"), "", 1, 5, 1},
        StatusCase{"EntriesOverSeveralLines", FiveNodes() + Dataset82("5", "1\n2 3\n\n4\n5"), "", 1, 5, 4},
        StatusCase{"EmptyModalPath", FiveNodes() + kTrace, "", 1, 5, 3},
        StatusCase{"ModalFileWithoutModes", FiveNodes() + kTrace, "=", 1, 5, 3},
        StatusCase{"ModeRejected", FiveNodes() + kTrace, Dataset55("2 2 2 8 2 3", "1 1 1 1", ""), 2, 5, 3},
        StatusCase{"ModeInconsistent", FiveNodes() + kTrace, Dataset55("1 2 2 8 5 3", "1 1 1 1", ""), 9, 5,
                   3},
        StatusCase{"TraceRecord1Unreadable", FiveNodes() + "    -1\n    82\n", "", 3, 0, 0},
        StatusCase{"TraceRecord1OfOneWord", FiveNodes() + "    -1\n    82\n  1\nid\n 1 2\n    -1\n", "", 3, 0,
                   0},
        StatusCase{"TraceRecord2Missing", FiveNodes() + "    -1\n    82\n  1 2 8\n", "", 3, 0, 0},
        StatusCase{"TraceEndsInsideEntries", FiveNodes() + "    -1\n    82\n  1 6 8\nid\n 1 2 3", "", 3, 0, 0},
        StatusCase{"TraceCountFarBeyondItsEntries",
                   FiveNodes() + Dataset82("2147483647", "1 2 3") + Dataset82("2", "1 2"), "", 3, 0, 0},
        StatusCase{"TraceNotClosed", FiveNodes() + "    -1\n    82\n  1 2 8\nid\n 1 2\n", "", 3, 0, 0},
        // Nodes without lines: a measurement grid, shown as its nodes.
        StatusCase{"NoTraceLine", FiveNodes(), "", 1, 5, 0},
        StatusCase{"EntryMatchingNoLabel", FiveNodes() + Dataset82("3", "1 2 9"), "", 4, 0, 0},
        StatusCase{"LabelsAreText", FiveNodes() + Dataset82("2", "1 02"), "", 4, 0, 0},
        StatusCase{"NoNodeLine", Dataset15("") + kTrace, "", 7, 0, 0},
        StatusCase{"NodesNotClosed", "    -1\n    15\n" + Lines15(3), "", 7, 0, 0},
        StatusCase{"NodeLineOfSixWords", Dataset15(Lines15(2) + "  3 0 0 11 1.0 2.0\n") + kTrace, "", 7, 0, 0},
        StatusCase{"NodeLineOfBlanksIsSkipped",
                   Dataset15(Lines15(2) + "      \n" + Node(3, 2, 0, 0) + Node(4, 3, 0, 0) + Node(5, 4, 0, 0)) +
                       kTrace,
                   "", 1, 5, 3},
        StatusCase{"InfiniteCoordinate", Dataset15(Lines15(2) + "  3 0 0 11 inf 0 0\n") + kTrace, "", 7, 0, 0},
        StatusCase{"NanCoordinate", Dataset15(Lines15(2) + "  3 0 0 11 0 nan 0\n") + kTrace, "", 7, 0, 0},
        StatusCase{"OverflowingCoordinate", Dataset15(Lines15(2) + "  3 0 0 11 0 0 1e400\n") + kTrace, "", 7,
                   0, 0},
        StatusCase{"CoordinateBeyondSinglePrecision", Dataset15(Lines15(2) + "  3 0 0 11 0 0 1e300\n") + kTrace,
                   "", 7, 0, 0},
        StatusCase{"NoNodes", kTrace + RealMode(), "=", 8, 0, 0}),
    [](const ::testing::TestParamInfo<StatusCase>& c) { return c.param.name; });

TEST(UffModel, ProgressLinesOfTheTraceEntries) {
  Built b;
  Build(b, Put("m.unv", FiveNodes() + kTrace), "");
  EXPECT_EQ(b.status, 1);
  // Each segment is printed twice: first as its two labels, then as its two 0-based node indices.
  // The edge count is printed before and after the entries are read.
  EXPECT_EQ(b.out,
            "Number of nodes:5\n"
            "NbrEdges=3\n"
            "Third reading for the nodes\n"
            "Third reading\n"
            "Fourth reading for the edges\n"
            "Fourth reading\n"
            "1 2\n0 1\n"
            "2 3\n1 2\n"
            "4 5\n3 4\n"
            "NbrEdges=3\n"
            "Number of nodes:5\n"
            "Number of edges:3\n");
  ASSERT_EQ(b.scene->nbrEdges, 3);
  // The ends are indices into the nodes, in file order, not labels.
  const int ends[3][2] = {{0, 1}, {1, 2}, {3, 4}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.scene->edges[i].node1, ends[i][0]);
    EXPECT_EQ(b.scene->edges[i].node2, ends[i][1]);
    EXPECT_EQ(b.scene->edges[i].color, 1);
    EXPECT_STREQ(b.scene->edges[i].name, "");
  }
}

TEST(UffModel, EmptyNodeDatasetPrintsItsCount) {
  Built b;
  Build(b, Put("m.unv", Dataset15("") + kTrace), "");
  EXPECT_EQ(b.status, 7);
  // The empty node dataset stops the build right after its count, before any trace output.
  EXPECT_EQ(b.out, "Number of nodes:0\n");
}

TEST(UffModel, NodesAndBoundingBox) {
  std::string nodes = Dataset15(Node(10, -1.5, 2.0, 3.0) + Node(20, 4.0, -2.5, 0.5) +
                                "30 0 0 11 1.5D+02 0.25 -7\n");
  Built b;
  Build(b, Put("m.unv", nodes + Dataset82("3", "10 20 30")), "");
  ASSERT_EQ(b.status, 1);
  def_uff& s = *b.scene;
  ASSERT_EQ(s.nbrNodes, 3);
  // Node names hold the label text, and nodes keep the file order 10, 20, 30.
  EXPECT_STREQ(s.nodes[0].name, "10");
  EXPECT_STREQ(s.nodes[2].name, "30");
  EXPECT_DOUBLE_EQ(s.nodes[0].x, -1.5);
  EXPECT_DOUBLE_EQ(s.nodes[1].y, -2.5);
  EXPECT_DOUBLE_EQ(s.nodes[2].x, 1.5);  // a D exponent keeps only its mantissa
  EXPECT_DOUBLE_EQ(s.nodes[2].z, -7.0);
  // The bounding box is stored in single precision, so it is compared as float.
  EXPECT_FLOAT_EQ(s.xMin, -1.5f);
  EXPECT_FLOAT_EQ(s.xMax, 4.0f);
  EXPECT_FLOAT_EQ(s.yMin, -2.5f);
  EXPECT_FLOAT_EQ(s.yMax, 2.0f);
  EXPECT_FLOAT_EQ(s.zMin, -7.0f);
  EXPECT_FLOAT_EQ(s.zMax, 3.0f);
  for (int i = 0; i < 3; ++i) {
    // refPos holds x, y, z of each node in triples, in node order.
    EXPECT_DOUBLE_EQ(s.refPos[3 * i], s.nodes[i].x);
    EXPECT_DOUBLE_EQ(s.refPos[3 * i + 1], s.nodes[i].y);
    EXPECT_DOUBLE_EQ(s.refPos[3 * i + 2], s.nodes[i].z);
  }
  EXPECT_NE(s.quadric, nullptr);
  // Without a modal file, there are no images and both mode values stay 0.
  EXPECT_EQ(s.nbrImages, 0);
  EXPECT_EQ(s.modeValue1, 0.0f);
  EXPECT_EQ(s.modeValue2, 0.0f);
}

TEST(UffModel, SegmentsReferToTheLastNodeOfALabel) {
  std::string nodes = Dataset15(Node(1, 0, 0, 0) + Node(7, 1, 0, 0) + Node(7, 2, 0, 0));
  Built b;
  Build(b, Put("m.unv", nodes + Dataset82("2", "1 7")), "");
  ASSERT_EQ(b.status, 1);
  ASSERT_EQ(b.scene->nbrEdges, 1);
  // Label 7 appears twice, and the segment ends at index 2, the later node.
  EXPECT_EQ(b.scene->edges[0].node2, 2);
}

TEST(UffModel, LongLabelsMatchTheEntriesWrittenAlike) {
  const std::string label(25, 'L');
  const std::string longer = std::string(40, 'M');
  std::string nodes = Dataset15(label + " 0 0 11 0 0 0\n" + longer + " 0 0 11 1 0 0\n");
  Built b;
  // The 40-character label is cut to UFF_WORD_SIZE - 1 characters both as a node name and as a
  // trace entry, so the two still match.
  Build(b, Put("m.unv", nodes + Dataset82("2", label + " " + longer)), "");
  ASSERT_EQ(b.status, 1) << b.out;
  EXPECT_EQ(std::string(b.scene->nodes[0].name), label);
  EXPECT_EQ(std::string(b.scene->nodes[1].name), longer.substr(0, UFF_WORD_SIZE - 1));
  ASSERT_EQ(b.scene->nbrEdges, 1);
  EXPECT_EQ(b.scene->edges[0].node1, 0);
  EXPECT_EQ(b.scene->edges[0].node2, 1);
}

TEST(UffModel, ModalPathIsKept) {
  std::string geometry = Put("m.unv", FiveNodes() + kTrace + RealMode());
  Built b;
  Build(b, geometry, geometry);
  EXPECT_EQ(b.status, 0);
  // fileName keeps the modal path given to the constructor.
  EXPECT_EQ(std::string(b.scene->fileName), geometry);
}

TEST(UffModel, ModalPathTooLongIsAFileThatCannotBeOpened) {
  std::string geometry = Put("m.unv", FiveNodes() + kTrace + RealMode());
  // A path longer than PATH_MAX cannot be opened. The build then behaves as one with no modes:
  // status 1 and no images.
  std::string longPath = std::string(PATH_MAX, '/') + geometry;  // names the same file
  Built b;
  Build(b, geometry, longPath);
  EXPECT_EQ(b.status, 1);
  EXPECT_EQ(b.scene->nbrImages, 0);
}

TEST(UffModel, ModalPathsLongerThanTheFixedFieldLoad) {
  std::string geometry = Put("m.unv", FiveNodes() + kTrace + RealMode());
  // Repeated slashes name the same file, so this path still reaches the geometry file and its
  // mode.
  std::string longPath = std::string(400, '/') + geometry;  // names the same file
  Built b;
  Build(b, geometry, longPath);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.scene->nbrImages, 50);
  EXPECT_EQ(b.scene->fullName, longPath);
  // fullName keeps the whole path, while fileName keeps only its first 199 characters, all slashes
  // here. LoadMode(1) still succeeds.
  EXPECT_EQ(std::string(b.scene->fileName), longPath.substr(0, 199));
  EXPECT_EQ(b.scene->LoadMode(1), 0);
}

TEST(UffModel, OutputIsFlushedWhenTheConstructorReturns) {
  // Standard output goes to a file; what the reader printed must be in the
  // file when the constructor returns, with no flush by anyone else.
  std::string geometry = Put("m.unv", FiveNodes() + kTrace);
  std::string captured = (ScratchDir() / "stdout.txt").string();
  // Output already buffered is flushed first, so it does not land in the file.
  std::fflush(stdout);
  int saved = dup(1);
  int fd = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Descriptor 1 now refers to the file, so the descriptor from open is no longer needed.
  dup2(fd, 1);
  close(fd);
  int status = -1;
  // Built directly rather than through Build, because Build captures the output itself, while this
  // test needs the file to receive it.
  def_uff* s = new def_uff(geometry.c_str(), "", status);
  // The file is read before any flush by the test, so only what the constructor flushed is seen.
  std::ifstream in(captured, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Anything still buffered is flushed into the file before descriptor 1 is restored, so it does
  // not reach the original output.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  delete s;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(written.rfind("Number of nodes:5\n", 0), 0u);
  EXPECT_NE(written.find("Number of edges:3\n"), std::string::npos) << written;
}

}  // namespace
