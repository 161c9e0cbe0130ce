// Tests of def_uff::LoadMode: record 6 checks and their messages, frequency
// and damping of real and complex modes, node records, scaling and results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "reference_shape.h"
#include "uff_test_util.h"

namespace {

using namespace uff_test;

// The five-node geometry shared by the mode tests: a trace line of six entries in which the 0
// breaks the line, giving the segments 1-2, 2-3 and 4-5. It holds no dataset 55, so the NoMode
// fault case below uses it as a modal file.
const std::string kGeometry =
    FiveNodes() + Dataset82("         6", "         1         2         3         0         4         5");

// Five node records of `values` numbers each: node i, value j is 0.01 * i * j.
std::string NodeRecords(int values) {
  std::string s;
  for (int i = 1; i <= 5; ++i) {
    s += "         " + std::to_string(i) + "\n";
    for (int j = 1; j <= values; ++j) {
      char v[32];
      // Each field is 13 characters wide and a positive value needs 11, so two blanks separate the
      // numbers. Values grow with both i and j, so node 5's last value is the largest: for values
      // = 3 that is 0.05 * 3 = 0.15.
      std::snprintf(v, sizeof v, "%13.5E", 0.01 * i * j);
      s += v;
    }
    s += "\n";
  }
  return s;
}

// A scene of the five nodes whose modal file holds `modal`; mode 1 is
// loaded by the constructor, whose status is returned.
class UffModeTest : public ::testing::Test {
 protected:
  // The constructor writes its output into b_.out. When it succeeds, mode 1 is already loaded and
  // the scene shows it.
  int Open(const std::string& modal) {
    std::string geometry = Put("geometry.unv", kGeometry);
    std::string modes = Put("modes.unv", modal);
    Build(b_, geometry, modes);
    return b_.status;
  }
  // LoadMode(n) with its output captured into out_.
  int Load(int n) {
    int r = -1;
    // Each call replaces out_, so out_ holds only the output of this one load.
    out_ = Captured([&] { r = b_.scene->LoadMode(n); });
    return r;
  }
  void ExpectReferenceShape() { ovtest::ExpectReferenceShape(*b_.scene); }
  Built b_;
  std::string out_;
};

// record6 is written as record 6 of Dataset55. result is the status expected both from the
// constructor and from a later LoadMode(1).
struct Record6Case {
  const char* name;
  const char* record6;
  int result;
  const char* message;  // the whole output of a rejected mode; "" when accepted
};

// Test names, not bytes, in the listing of parameterised cases.
void PrintTo(const Record6Case& c, std::ostream* os) { *os << c.name; }

class UffRecord6Test : public UffModeTest, public ::testing::WithParamInterface<Record6Case> {};

TEST_P(UffRecord6Test, ChecksInOrder) {
  const Record6Case& c = GetParam();
  // Flags as the record announces them, so accepted records meet consistent data.
  std::string r6 = c.record6;
  // Words are separated by single blanks, so index 2 is the second word and index 4 the third. For
  // "1 3 3 8 5 6", both flags are true and each node gets 12 values. In "01 2 2 8 2 3", both
  // positions hold blanks, which only matters for records that are rejected anyway.
  bool complex = r6.size() > 2 && r6[2] == '3';
  bool rotations = r6.size() > 4 && r6[4] == '3';
  // The complex record 8 holds six words: eigenvalue -3 + 100i. The real one holds four words:
  // frequency 12.5 and damping 0.02.
  std::string record8 = complex ? "-3.0 100.0 0 0 0 0" : "12.5 1.0 0.02 0.0";
  // Real modes give 3 values per node. Complex modes give 6, real and imaginary interleaved.
  // Rotations double either count.
  int values = (complex ? 6 : 3) * (rotations ? 2 : 1);
  Open(Dataset55(c.record6, record8, NodeRecords(values)));
  ASSERT_EQ(b_.status, c.result) << b_.out;
  // Loading the same mode again must reach the same status as the constructor did.
  EXPECT_EQ(Load(1), c.result);
  if (c.result == 0) {
    // Position 0 means the output starts with the frequency line. No "Record" message may follow.
    EXPECT_EQ(out_.rfind("freq=", 0), 0u) << out_;
    EXPECT_EQ(out_.find("Record"), std::string::npos) << out_;
    EXPECT_EQ(b_.scene->nbrImages, 50);
  } else {
    // The message must be the whole output, and the rejected mode must leave the reference shape
    // behind.
    EXPECT_EQ(out_, c.message);
    ExpectReferenceShape();
  }
}

// The checks run in a fixed order, and the last four cases prove it. A bad model type wins over
// everything after it. Analysis type comes before the data characteristic. The characteristic
// comes before the data type. A real/complex mismatch is reported before a wrong NDV. The same
// "Bad data type" message comes with status 9 for the analysis type but status 2 for the
// characteristic and the data type. Five or seven words are rejected before any value is looked
// at.
INSTANTIATE_TEST_SUITE_P(
    Records, UffRecord6Test,
    ::testing::Values(
        Record6Case{"RealTranslations", "1 2 2 8 2 3", 0, ""},
        Record6Case{"RealRotations", "1 2 3 8 2 6", 0, ""},
        Record6Case{"ComplexTranslations", "1 3 2 8 5 3", 0, ""},
        Record6Case{"ComplexRotations", "1 3 3 8 5 6", 0, ""},
        Record6Case{"RealWithComplexDataType", "1 2 2 8 5 3", 9, "Incoherence between real and complex mode\n"},
        Record6Case{"ComplexWithRealDataType", "1 3 2 8 2 3", 9, "Incoherence between real and complex mode\n"},
        Record6Case{"NotStructural", "2 2 2 8 2 3", 2, "Model not structural\n"},
        Record6Case{"ModelTypeIsText", "01 2 2 8 2 3", 2, "Model not structural\n"},
        Record6Case{"BadAnalysisType", "1 4 2 8 2 3", 9, "Bad data type\n"},
        Record6Case{"BadDataCharacteristic", "1 2 4 8 2 3", 2, "Bad data type\n"},
        Record6Case{"BadDataType", "1 2 2 8 7 3", 2, "Bad data type\n"},
        Record6Case{"NdvSixWithoutRotations", "1 2 2 8 2 6", 9, "NDV incorrect\n"},
        Record6Case{"NdvThreeWithRotations", "1 2 3 8 2 3", 9, "NDV incorrect\n"},
        Record6Case{"FiveWords", "1 2 2 8 2", 2, "Record 6: incorrect number of values\n"},
        Record6Case{"SevenWords", "1 2 2 8 2 3 0", 2, "Record 6: incorrect number of values\n"},
        Record6Case{"ModelTypeFirst", "2 4 4 8 7 9", 2, "Model not structural\n"},
        Record6Case{"AnalysisTypeSecond", "1 4 4 8 7 9", 9, "Bad data type\n"},
        Record6Case{"CharacteristicThird", "1 2 4 8 5 9", 2, "Bad data type\n"},
        Record6Case{"DataTypeBeforeNdv", "1 3 3 8 2 3", 9, "Incoherence between real and complex mode\n"}),
    [](const ::testing::TestParamInfo<Record6Case>& c) { return c.param.name; });

TEST_F(UffModeTest, RealModeFrequencyDampingAndShape) {
  // Only nodes 1, 3 and 5 have records. The line "-1 extra words" is not a lone -1, so it does not
  // close the dataset, and it adds no node.
  ASSERT_EQ(Open(Dataset55("1 2 2 8 2 3", "  1.25000E+01  1.00000E+00  2.00000E-02  0.00000E+00",
                           "1\n0.0 0.0 0.1\n3\n0.0 0.2 0.0\n-1 extra words\n5\n0.05 0.0 0.0\n")),
            0);
  def_uff& s = *b_.scene;
  // Set to a nonzero image so the test can show that LoadMode restarts the animation at image 0.
  b_.scene->curImage = 7;
  EXPECT_EQ(Load(1), 0);
  EXPECT_EQ(out_,
            "freq=12.5 amor=0.02\n"
            "Node 1\nNbrWords=3 WithRot=0 Cplx=0\n"
            "Node 3\nNbrWords=3 WithRot=0 Cplx=0\n"
            "Node 5\nNbrWords=3 WithRot=0 Cplx=0\n");
  EXPECT_FLOAT_EQ(s.frequency, 12.5f);
  EXPECT_FLOAT_EQ(s.damping, 0.02f);
  EXPECT_EQ(s.curImage, 0);
  EXPECT_EQ(s.nbrImages, 50);
  // ampMax is the largest component over all nodes: node 3's 0.2.
  EXPECT_DOUBLE_EQ(s.ampMax, 0.2);
  // Node 3 is index 2, so its y coordinate sits at 3 * 2 + 1.
  EXPECT_DOUBLE_EQ(s.realPos[3 * 2 + 1], 0.2);
  // A real mode has no imaginary part, so imagPos stays equal to the reference positions for all 5
  // nodes times 3 coordinates.
  for (int a = 0; a < 15; ++a) EXPECT_DOUBLE_EQ(s.imagPos[a], s.refPos[a]);
  // Diagonal 4 (nodes along x from 0 to 4): 5 % of it is 0.2 for the largest component.
  EXPECT_NEAR(s.nodes[2].y, 0.2, 1e-12);
  // The scale is 5 % of the diagonal divided by ampMax: 0.2 / 0.2 = 1, so every component is drawn
  // at its own size.
  EXPECT_NEAR(s.nodes[0].z, 0.1, 1e-12);
  EXPECT_NEAR(s.nodes[4].x, 4.0 + 0.05, 1e-12);
  // Nodes 2 and 4 have no record and stay.
  EXPECT_DOUBLE_EQ(s.nodes[1].x, 1.0);
  EXPECT_DOUBLE_EQ(s.nodes[3].z, 0.0);
}

TEST_F(UffModeTest, ComplexModeEigenvalueGivesFrequencyAndDamping) {
  ASSERT_EQ(Open(Dataset55("1 3 2 8 5 3", " -3.00000E+00  1.00000E+02  1.0 0.0 0.0 0.0",
                           "2\n0.1 0.2 0.3 0.4 0.5 0.6\n")),
            0);
  def_uff& s = *b_.scene;
  // For the eigenvalue -3 + 100i, the magnitude is sqrt(9 + 10000) = 100.045. The frequency is
  // 100.045 / (2 * pi) = 15.9227, and the damping is 3 / 100.045 = 0.0299865.
  EXPECT_NEAR(s.frequency, 15.92266, 5e-6);
  EXPECT_NEAR(s.damping, 0.0299865, 5e-8);
  // This line is printed by the constructor, so it is looked for in b_.out. The frequency is
  // printed to six significant digits.
  EXPECT_NE(b_.out.find("\nfreq=15.9227 amor=0.0299865\nNode 2\nNbrWords=6 WithRot=0 Cplx=1\n"),
            std::string::npos)
      << b_.out;
  // Node 2 at (1, 0, 0): real part from values 1, 3, 5, imaginary from 2, 4, 6.
  EXPECT_DOUBLE_EQ(s.realPos[3], 1.1);
  EXPECT_DOUBLE_EQ(s.realPos[4], 0.3);
  EXPECT_DOUBLE_EQ(s.realPos[5], 0.5);
  EXPECT_DOUBLE_EQ(s.imagPos[3], 1.2);
  EXPECT_DOUBLE_EQ(s.imagPos[4], 0.4);
  EXPECT_DOUBLE_EQ(s.imagPos[5], 0.6);
  // ampMax covers both parts, so the imaginary 0.6 is the largest.
  EXPECT_DOUBLE_EQ(s.ampMax, 0.6);
}

TEST_F(UffModeTest, ComplexEigenvalueZeroHasNoDamping) {
  // With an eigenvalue of magnitude 0, both the frequency and the damping come out as 0.
  ASSERT_EQ(Open(Dataset55("1 3 2 8 5 3", "0.0 0.0 0 0 0 0", NodeRecords(6))), 0);
  EXPECT_EQ(b_.scene->frequency, 0.0f);
  EXPECT_EQ(b_.scene->damping, 0.0f);
}

TEST_F(UffModeTest, RotationsAreReadPastAndNotUsed) {
  // With NDV 6, the three 9.0 rotations are read past. They appear neither in the positions nor in
  // ampMax.
  ASSERT_EQ(Open(Dataset55("1 2 3 8 2 6", "12.5 1.0 0.02 0.0", "4\n0.1 0.2 0.3 9.0 9.0 9.0\n")), 0);
  def_uff& s = *b_.scene;
  // Node 4 lies at x = 3, so adding 0.1 gives 3.1.
  EXPECT_DOUBLE_EQ(s.realPos[9], 3.1);
  EXPECT_DOUBLE_EQ(s.realPos[10], 0.2);
  EXPECT_DOUBLE_EQ(s.realPos[11], 0.3);
  EXPECT_DOUBLE_EQ(s.ampMax, 0.3);
}

TEST_F(UffModeTest, LargestComponentIsDrawnAtFivePercentOfTheDiagonal) {
  // Two nodes 100 apart: a component of 2.0 is drawn as 5.0.
  std::string geometry = Put("g.unv", Dataset15(Node(1, 0, 0, 0) + Node(2, 60, 80, 0)) + Dataset82("2", "1 2"));
  std::string modes = Put("m.unv", Dataset55("1 2 2 8 2 3", "1 1 0 0", "1\n1.0 0 0\n2\n0 2.0 0\n"));
  Built b;
  Build(b, geometry, modes);
  ASSERT_EQ(b.status, 0);
  EXPECT_NEAR(b.scene->nodes[1].y, 85.0, 1e-9);
  EXPECT_NEAR(b.scene->nodes[1].x, 60.0, 1e-9);
  EXPECT_NEAR(b.scene->nodes[0].x, 2.5, 1e-9);
}

TEST_F(UffModeTest, TwelveValuesOverTwoLinesAreRejectedForEveryNode) {
  std::string records;
  // Each node's twelve values are split 6 + 6 over two lines. Every node is rejected with its own
  // message, and the load as a whole fails with status 2.
  for (int i = 1; i <= 5; ++i) records += std::to_string(i) + "\n0.1 0.2 0.3 0.4 0.5 0.6\n0 0 0 0 0 0\n";
  EXPECT_EQ(Open(Dataset55("1 3 3 8 5 6", "-3.0 100.0 0 0 0 0", records)), 2);
  EXPECT_EQ(Load(1), 2);
  size_t messages = 0;
  for (size_t p = out_.find("Record 10: incorrect number of data\n"); p != std::string::npos;
       p = out_.find("Record 10: incorrect number of data\n", p + 1))
    ++messages;
  EXPECT_EQ(messages, 5u) << out_;
  // The node header is still printed before a record is rejected.
  EXPECT_NE(out_.find("NbrWords=6 WithRot=1 Cplx=1\n"), std::string::npos);
  // A rejected mode resets the frequency and damping to 0.
  EXPECT_EQ(b_.scene->frequency, 0.0f);
  EXPECT_EQ(b_.scene->damping, 0.0f);
  ExpectReferenceShape();
}

// modal is the whole content of the modal file. result is the constructor status it must produce.
struct FaultCase {
  const char* name;
  std::string modal;
  int result;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class UffFaultTest : public UffModeTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UffFaultTest, RejectsTheMode) {
  const FaultCase& c = GetParam();
  // Whatever the fault, the scene keeps its reference shape. Only status 2 is also checked to
  // clear the frequency and damping.
  EXPECT_EQ(Open(c.modal), c.result) << b_.out;
  ExpectReferenceShape();
  if (c.result == 2) {
    EXPECT_EQ(b_.scene->frequency, 0.0f);
    EXPECT_EQ(b_.scene->damping, 0.0f);
  }
}

// A dataset 55 written by hand up to record 8, with no closing delimiter, so that the cases can
// end the file at chosen points.
const std::string kHeader55 = "    -1\n    55\nr1\nr2\nr3\nr4\nr5\n1 2 2 8 2 3\n2 4 1 1\n12.5 1 0.02 0\n";

// Record 8 needs four words for a real mode and six for a complex one, and other counts give
// status 9. Faults in the node records give status 2: an unknown label, a line of blanks, too few
// values, NaN, infinity, and 1e400, which overflows even in the imaginary part.
INSTANTIATE_TEST_SUITE_P(
    Faults, UffFaultTest,
    ::testing::Values(
        FaultCase{"NoMode", kGeometry, 1},
        FaultCase{"EndInsideHeader", "    -1\n    55\nr1\nr2\nr3\n", 2},
        FaultCase{"EndBeforeRecord8", "    -1\n    55\nr1\nr2\nr3\nr4\nr5\n1 2 2 8 2 3\n2 4 1 1\n", 2},
        FaultCase{"Record8OfThreeWords", Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02", NodeRecords(3)), 9},
        FaultCase{"ComplexRecord8OfFourWords", Dataset55("1 3 2 8 5 3", "-3 100 0 0", NodeRecords(6)), 9},
        FaultCase{"NoClosingDelimiter", kHeader55 + "1\n0 0 0.1\n2\n0 0 0.2\n", 2},
        FaultCase{"EndAfterALabel", kHeader55 + "1\n", 2},
        FaultCase{"UnknownNode", Dataset55("1 2 2 8 2 3", "1 1 0 0", "1\n0 0 1\n9\n0 0 1\n"), 2},
        FaultCase{"LineOfBlanksAmongNodes", Dataset55("1 2 2 8 2 3", "1 1 0 0", "1\n0 0 1\n   \n2\n0 0 1\n"), 2},
        FaultCase{"Record10IsTheDelimiter", kHeader55 + "1\n    -1\n", 2},
        FaultCase{"TooFewValues", Dataset55("1 2 2 8 2 3", "1 1 0 0", "1\n0 0\n"), 2},
        FaultCase{"NanValue", Dataset55("1 2 2 8 2 3", "1 1 0 0", "1\n0 nan 0\n"), 2},
        FaultCase{"InfiniteValue", Dataset55("1 2 2 8 2 3", "1 1 0 0", "1\n-inf 0 0\n"), 2},
        FaultCase{"OverflowingValue", Dataset55("1 3 2 8 5 3", "-1 10 0 0 0 0", "1\n0 0 0 1e400 0 0\n"), 2}),
    [](const ::testing::TestParamInfo<FaultCase>& c) { return c.param.name; });

TEST_F(UffModeTest, LoadModeZeroRemovesTheModeLoadedBefore) {
  ASSERT_EQ(Open(Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02 0.0", NodeRecords(3))), 0);
  ASSERT_EQ(b_.scene->nbrImages, 50);
  // A mode number of 0 or less returns 1 and prints nothing. It also undoes the mode that was
  // shown.
  EXPECT_EQ(Load(0), 1);
  EXPECT_EQ(out_, "");
  ExpectReferenceShape();
  EXPECT_EQ(Load(-4), 1);
  ExpectReferenceShape();
}

TEST_F(UffModeTest, ModesAreCountedInFileOrder) {
  std::string two = Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02 0.0", NodeRecords(3)) +
                    "    -1\n  2411\nother dataset\n    -1\n" +
                    Dataset55("1 2 2 8 2 3", "20.0 1.0 0.03 0.0", NodeRecords(3));
  ASSERT_EQ(Open(two), 0);
  EXPECT_EQ(Load(2), 0);
  EXPECT_FLOAT_EQ(b_.scene->frequency, 20.0f);
  EXPECT_FLOAT_EQ(b_.scene->damping, 0.03f);
  // Mode 3 does not exist, so the load returns 1 and puts the reference shape back. Mode 1 can
  // still be reloaded afterwards.
  EXPECT_EQ(Load(3), 1);
  ExpectReferenceShape();
  EXPECT_EQ(Load(1), 0);
  EXPECT_FLOAT_EQ(b_.scene->frequency, 12.5f);
}

TEST_F(UffModeTest, ModalFileRemovedAfterOpening) {
  ASSERT_EQ(Open(Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02 0.0", NodeRecords(3))), 0);
  // LoadMode reads the modal file again on each call, so once the file is removed every load fails
  // with 1.
  std::remove((ScratchDir() / "modes.unv").c_str());
  EXPECT_EQ(Load(1), 1);
  ExpectReferenceShape();
}

TEST_F(UffModeTest, ImagesAnimateTheLoadedMode) {
  ASSERT_EQ(Open(Dataset55("1 2 2 8 2 3", "12.5 1.0 0.02 0.0", NodeRecords(3))), 0);
  def_uff& s = *b_.scene;
  double z0 = s.nodes[4].z;  // node 5, the largest displacement, drawn as 0.2
  EXPECT_NEAR(z0, 0.2, 1e-9);
  // Image 25 of 50 is half a period. Node 5's reference z is 0, so its displacement changes sign.
  s.LoadImage(25);
  EXPECT_EQ(s.curImage, 25);
  EXPECT_NEAR(s.nodes[4].z, -z0, 1e-9);
  s.Next();
  EXPECT_EQ(s.curImage, 26);
  ASSERT_EQ(Load(9), 1);
  // After the failed load, nbrImages is 0 and Next leaves the reference shape as it is.
  s.Next();
  EXPECT_EQ(s.nbrImages, 0);
  ExpectReferenceShape();
}

}  // namespace

namespace {

using namespace uff_test;

// Image 0 after LoadMode and image 0 reached by LoadImage are the same
// shape to the last bit, whatever the box: one formula draws both.
struct BoxCase {
  // The x bounds of the first two nodes. They set the box, and so the diagonal the drawing scale
  // depends on.
  const char* name;
  double xMin, xMax;
};

class UffFirstImageTest : public ::testing::TestWithParam<BoxCase> {};

// The comparison below uses exact equality, not a tolerance. A rounding difference between the two
// paths would fail.
TEST_P(UffFirstImageTest, LoadModeDrawsImageZeroOfTheAnimation) {
  const BoxCase& c = GetParam();
  std::string geometry =
      Put("g.unv", Dataset15(Node(1, c.xMin, 0, 0) + Node(2, c.xMax, 0, 0) + Node(3, c.xMin, 1, 0)) +
                       Dataset82("3", "1 2 3"));
  std::string modes = Put("m.unv", Dataset55("1 3 2 8 5 3", "-3.0 100.0 0 0 0 0",
                                             "1\n0.5 0.25 0 0 0.1 0\n2\n0 0 0.3 0.2 0 0\n"));
  Built b;
  Build(b, geometry, modes);
  ASSERT_EQ(b.status, 0);
  def_uff& s = *b.scene;
  std::vector<double> loaded;
  for (int i = 0; i < s.nbrNodes; ++i) {
    for (double v : {s.nodes[i].x, s.nodes[i].y, s.nodes[i].z}) {
      // Even in a box spanning the whole float range, every drawn coordinate must stay finite.
      EXPECT_TRUE(std::isfinite(v)) << "node " << i;
      loaded.push_back(v);
    }
  }
  // Moving to image 1 first makes image 0 be computed again by LoadImage, rather than kept from
  // LoadMode.
  s.LoadImage(1);
  s.LoadImage(50);  // a whole period: image 0 again
  ASSERT_EQ(s.curImage, 0);
  for (int i = 0; i < s.nbrNodes; ++i) {
    EXPECT_EQ(s.nodes[i].x, loaded[3 * i]) << "node " << i;
    EXPECT_EQ(s.nodes[i].y, loaded[3 * i + 1]) << "node " << i;
    EXPECT_EQ(s.nodes[i].z, loaded[3 * i + 2]) << "node " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, UffFirstImageTest,
    ::testing::Values(BoxCase{"UnitBox", 0.0, 4.0},
                      // The single-precision difference of these bounds rounds.
                      BoxCase{"BoundsCloseInSinglePrecision", 1e-8, 1.0},
                      BoxCase{"OffsetBox", 1000.001, 1003.7},
                      // The single-precision difference of these bounds overflows.
                      BoxCase{"WholeFloatRange", -3e38, 3e38}),
    [](const ::testing::TestParamInfo<BoxCase>& c) { return c.param.name; });

}  // namespace
