// Universal files that are not what they seem, and modes reached by offset:
// read errors, folders, devices and pipes, words holding NUL bytes, lines of
// blanks among node records, modes that leave the finite range, and modal
// files that change between two loads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "failing_reads.h"
#include "readers/file_reader.h"
#include "uff_test_util.h"

namespace {

using namespace uff_test;

const std::string kGeometry = FiveNodes() + Dataset82("6", "1 2 3 0 4 5");

// A mode of the five nodes: node i moves by dz * i along z.
std::string Mode(const std::string& freq, double dz, const char* eol = "\n") {
  std::string records;
  char line[128];
  for (int i = 1; i <= 5; ++i) {
    std::snprintf(line, sizeof line, "%d%s0.0 0.0 %.6f%s", i, eol, dz * i, eol);
    records += line;
  }
  return Dataset55("1 2 2 8 2 3", freq + " 1.0 0.01 0.0", records);
}

struct FailCase {
  const char* name;
  const char* suffix;
  long long at;
  int status;
};

// Geometry: a file that cannot be read (6); modes: a modal file that cannot
// be read (LoadMode 1, which the constructor passes on).
const FailCase kFailCases[] = {
    {"GeometryFirstRead", "g.unv", 0, 6},
    {"GeometryInTheNodes", "g.unv", 60, 6},
    {"GeometryInTheTraceLine", "g.unv", 400, 6},
    {"ModesFirstRead", "m.unv", 0, 1},
    {"ModesInTheHeader", "m.unv", 30, 1},
    {"ModesInTheNodeRecords", "m.unv", 150, 1},
};

class UffReadErrors : public ::testing::TestWithParam<FailCase> {};

TEST_P(UffReadErrors, GiveTheStatusOfAFileThatCannotBeRead) {
  const FailCase& c = GetParam();
  const std::string g = Put("g.unv", kGeometry);
  const std::string m = Put("m.unv", Mode("12.5", 0.1));
  const long long before = FileReadErrors();
  Built b;
  {
    ovfiles::FailingReads failing(c.suffix, c.at);
    Build(b, g, m);
  }
  EXPECT_EQ(b.status, c.status);
  EXPECT_GT(FileReadErrors(), before);
  if (b.status == 1) {
    EXPECT_EQ(b.scene->nbrImages, 0);
    EXPECT_EQ(b.scene->frequency, 0.0f);
    EXPECT_EQ(b.scene->nbrNodes, 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, UffReadErrors, ::testing::ValuesIn(kFailCases),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

TEST(UffWords, ANulByteIsPartOfTheWord) {
  char** words = NewWordTable();
  std::string text = "a\n-1";
  text.push_back('\0');
  text += "x\n-1\nafter\n";
  std::istringstream in(text);
  EXPECT_EQ(FindNextMinusOne(in, words), 0);
  int count = 0;
  ASSERT_EQ(GetWordsInLine(in, count, words), 0);
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(words[0], "after");  // "-1" NUL "x" was not the delimiter
  DeleteWordTable(words);
}

TEST(UffWords, ANodeLabelWithANulByteIsNotTheLabelBeforeIt) {
  std::string nodes = Node(1, 0, 0, 0) + Node(2, 1, 0, 0);
  std::string label = "1";
  label.push_back('\0');
  nodes.replace(nodes.find("         1"), 10, "        " + label + "x");
  const std::string g = Put("g.unv", Dataset15(nodes) + Dataset82("2", "1 2"));
  Built b;
  Build(b, g, g);
  EXPECT_EQ(b.status, 4);  // no node is labelled 1
}

// One rule for single precision in every reader.
TEST(UffCoordinates, JustBeyondSinglePrecisionIsRefusedAsInGeometryFiles) {
  const std::string inside = Dataset15("1 0 0 11 3.4028234e38 0 0\n2 0 0 11 0 0 0\n") + Dataset82("2", "1 2");
  const std::string beyond = Dataset15("1 0 0 11 3.4028235e38 0 0\n2 0 0 11 0 0 0\n") + Dataset82("2", "1 2");
  Built a, b;
  Build(a, Put("in.unv", inside), "");
  Build(b, Put("out.unv", beyond), "");
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(b.status, 7);
}

// A line of blanks among the node records has no label: it never stands for
// the label of the line before it (whose first value here is a node label).
TEST(UffModeRecords, ALineOfBlanksAfterANodeRecordIsFaulty) {
  const std::string modes =
      Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02 0.0", "1\n2 0.0 0.5\n   \n0.1 0.2 0.3\n");
  Built b;
  Build(b, Put("g.unv", kGeometry), Put("m.unv", modes));
  EXPECT_EQ(b.status, 2);
  EXPECT_EQ(b.scene->nbrImages, 0);
  EXPECT_EQ(b.out.find("Node 2\n"), std::string::npos) << b.out;
}

TEST(UffModeRecords, ModeLeavingTheFiniteRangeIsFaulty) {
  const std::string g = Put("g.unv", Dataset15("1 0 0 11 -1.7e38 0 0\n2 0 0 11 1.7e38 0 0\n") +
                                         Dataset82("2", "1 2"));
  const std::string m =
      Put("m.unv", Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02 0.0", "1\n0 0 1e300\n2\n0 0 0\n"));
  Built b;
  Build(b, g, m);
  EXPECT_EQ(b.status, 2);
  EXPECT_EQ(b.scene->nbrImages, 0);
  for (int i = 0; i < b.scene->nbrNodes; ++i) EXPECT_TRUE(std::isfinite(b.scene->nodes[i].z));
}

// Modes reached by offset give what a search from the start gives.
void Age(const std::string& path) {
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
}

void ExpectSameMode(def_uff& a, def_uff& fresh, int m) {
  fresh.modeOffsets.clear();
  std::string outA, outB;
  int ra = -1, rb = -1;
  outA = Captured([&] { ra = a.LoadMode(m); });
  outB = Captured([&] { rb = fresh.LoadMode(m); });
  EXPECT_EQ(ra, rb) << "mode " << m;
  EXPECT_EQ(outA, outB) << "mode " << m;
  EXPECT_EQ(a.frequency, fresh.frequency) << "mode " << m;
  EXPECT_EQ(a.ampMax, fresh.ampMax) << "mode " << m;
  EXPECT_EQ(a.nbrImages, fresh.nbrImages) << "mode " << m;
  for (int i = 0; i < a.nbrNodes; ++i) EXPECT_EQ(a.nodes[i].z, fresh.nodes[i].z) << "mode " << m;
}

struct OrderCase {
  const char* name;
  std::string file;
};

class UffModeOffsets : public ::testing::TestWithParam<OrderCase> {};

TEST_P(UffModeOffsets, AnyOrderOfModesReadsLikeTheFirstTime) {
  const std::string f = Put("f.unv", GetParam().file);
  Built a, fresh;
  Build(a, f, f);
  Build(fresh, f, f);
  ASSERT_EQ(a.status, fresh.status);
  ASSERT_LE(a.status, 1);
  for (int m : {4, 2, 9, 5, 1, 3, 3, 6, 7, 4, 0, 2}) ExpectSameMode(*a.scene, *fresh.scene, m);
}

// Modes in turn, as a user steps through them: each search starts where the
// mode before it ended.
TEST_P(UffModeOffsets, ModesInTurnReadLikeTheFirstTime) {
  const std::string f = Put("f.unv", GetParam().file);
  Built a, fresh;
  Build(a, f, f);
  Build(fresh, f, f);
  ASSERT_EQ(a.status, fresh.status);
  for (int m = 2; m <= 7; ++m) ExpectSameMode(*a.scene, *fresh.scene, m);
}

std::string Modes(int count, const char* eol = "\n") {
  std::string s;
  for (int m = 1; m <= count; ++m) s += Mode(std::to_string(m) + ".5", 0.01 * m, eol);
  return s;
}

// The mode with its third identification record a line "-1": the dataset
// is read on past it, while a search takes it for the dataset's end.
std::string HeaderDelimiter(std::string mode) {
  std::size_t at = mode.find("    55\n") + 7;
  for (int line = 1; line < 3; ++line) at = mode.find('\n', at) + 1;
  return mode.replace(at, mode.find('\n', at) - at, "    -1");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UffModeOffsets,
    ::testing::Values(OrderCase{"GeometryFirst", kGeometry + Modes(5)},
                      OrderCase{"ModesBeforeTheGeometry", Modes(5) + kGeometry},
                      OrderCase{"ModesAroundTheGeometry", Modes(2) + kGeometry + Modes(3)},
                      OrderCase{"Crlf", ovfiles::WithCrlf(kGeometry + Modes(5))},
                      OrderCase{"LastModeUnclosed", kGeometry + Modes(4) + Mode("9.5", 0.3).substr(0, 120)},
                      OrderCase{"DelimiterAmongTheHeaderRecords",
                                kGeometry + Modes(1) + HeaderDelimiter(Mode("7.5", 0.07)) + Modes(3)},
                      OrderCase{"FaultyModeInTheMiddle",
                                kGeometry + Modes(2) + Dataset55("1 2 2 8 2 3", "1 2 3", "1\n0 0 1\n") + Modes(2)}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

TEST(UffModeOffsetsChange, ARewrittenModalFileIsReadAfresh) {
  const std::string g = Put("g.unv", kGeometry);
  const std::string m = Put("m.unv", Mode("2.5", 0.1) + Mode("3.5", 0.2) + Mode("4.5", 0.3));
  Age(m);
  Built b;
  Build(b, g, m);
  ASSERT_EQ(b.status, 0);
  def_uff& s = *b.scene;
  Captured([&] { EXPECT_EQ(s.LoadMode(3), 0); });
  EXPECT_EQ(s.frequency, 4.5f);
  // Same size, other content.
  Put("m.unv", Mode("7.5", 0.1) + Mode("8.5", 0.2) + Mode("9.5", 0.3));
  Captured([&] { EXPECT_EQ(s.LoadMode(2), 0); });
  EXPECT_EQ(s.frequency, 8.5f);
  Age(m);
  // Another size: the modes start elsewhere.
  Put("m.unv", "    -1\n  2411\nfiller line of another dataset\n    -1\n" + Mode("12.25", 0.1) + Mode("13.25", 0.2));
  Captured([&] { EXPECT_EQ(s.LoadMode(2), 0); });
  EXPECT_EQ(s.frequency, 13.25f);
  Captured([&] { EXPECT_EQ(s.LoadMode(3), 1); });
  Captured([&] { EXPECT_EQ(s.LoadMode(1), 0); });
  EXPECT_EQ(s.frequency, 12.25f);
}

}  // namespace

namespace {

// A record naming a label that two nodes carry moves the later one, even when
// the records follow the node order.
TEST(UffModeRecords, ARepeatedLabelMovesTheLaterNode) {
  const std::string g = Put("g.unv", Dataset15(Node(1, 0, 0, 0) + Node(2, 1, 0, 0) + Node(2, 2, 0, 0) +
                                               Node(3, 3, 0, 0)) +
                                         Dataset82("2", "1 3"));
  const std::string m =
      Put("m.unv", Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02 0.0", "1\n0 0 0.5\n2\n0 0 1.0\n3\n0 0 0.25\n"));
  Built b;
  Build(b, g, m);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.scene->realPos[3 * 1 + 2], 0.0);  // the first node labelled 2 stays
  EXPECT_EQ(b.scene->realPos[3 * 2 + 2], 1.0);
  EXPECT_EQ(b.scene->realPos[3 * 3 + 2], 0.25);
}

}  // namespace
