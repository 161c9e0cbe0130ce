// The reader of measured functions: the fixtures as tools write them (text
// and binary, both byte orders, both precisions, even and uneven lines,
// headers 151 and 164), tables of cases for the header's fields, for
// damaged and truncated records and for function types not used, and
// hostile files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "failing_reads.h"
#include "functions_test_util.h"
#include "readers/uff_info.h"

namespace {

using namespace fntest;

struct Read {
  UffFunctionFile file;
  int status = -1;
  std::string out;
};

Read ReadPath(const std::string& path) {
  Read r;
  r.out = Captured([&] { r.status = ReadUffFunctions(path.c_str(), r.file); });
  return r;
}

Read ReadText(const std::string& text) { return ReadPath(Put("functions.unv", text)); }

// --- The fixtures ----------------------------------------------------------------

TEST(FunctionFixtures, ReceptancesAsTextWithTheirHeaderAndUnits) {
  const Read r = ReadPath(Fixture("bracket_frf.unv"));
  ASSERT_EQ(r.status, UFF_FUNCTIONS_READ);
  ASSERT_EQ(r.file.functions.size(), 24u);
  EXPECT_EQ(r.file.datasets58, 24);
  EXPECT_EQ(r.file.damaged, 0);
  const UffFunction& f = r.file.functions[5];
  EXPECT_EQ(f.number, 6);
  EXPECT_EQ(f.type, UFF_FN_FRF);
  EXPECT_EQ(f.Kind(), UffFunctionKind::Frequency);
  EXPECT_EQ(f.response.Text(), "2-Z");
  EXPECT_EQ(f.reference.Text(), "3+X");
  EXPECT_EQ(f.responseEntity, "NONE");
  EXPECT_EQ(f.ordinateType, 5);
  EXPECT_TRUE(f.even);
  EXPECT_EQ(f.Count(), 201);
  EXPECT_EQ(f.X(200), 200.0);
  EXPECT_EQ(f.abscissa.dataType, UFF_DATA_FREQUENCY);
  EXPECT_EQ(f.ordinate.dataType, UFF_DATA_DISPLACEMENT);
  EXPECT_EQ(f.ordinate.label, "Displacement");
  EXPECT_EQ(f.ordinate.units, "m");
  EXPECT_EQ(f.denominator.ForceExponent(), 1);
  EXPECT_EQ(f.id[0], "FRF 2-3 / 3+1");
  // The first values as written: 1.16029E-07 0.00000E+00 for function 1.
  EXPECT_EQ(r.file.functions[0].Value(0), C(1.16029e-07, 0.0));
  // 151 with bytes of Latin-1, shown as UTF-8; 164 in SI.
  EXPECT_TRUE(r.file.info.hasHeader);
  EXPECT_EQ(r.file.info.model, "\xc9querre d'essai");
  EXPECT_EQ(UffDisplayText(r.file.info.model), "\xc3\x89querre d'essai");
  EXPECT_EQ(r.file.info.description, "Receptances");
  EXPECT_EQ(r.file.info.program, "generate_uff.py");
  EXPECT_TRUE(r.file.info.hasUnits);
  EXPECT_EQ(r.file.info.unitsText, "SI - mks (Newton)");
  EXPECT_EQ(r.file.info.LengthUnit(), "m");
  EXPECT_EQ(UffInfoLine(r.file.info),
            "\xc3\x89querre d'essai - Receptances (generate_uff.py, 01-Jan-24 00:00:00), units m");
  EXPECT_NE(r.out.find("Function 6: type 4, response 2-Z, reference 3+X, 201 lines\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Number of functions:24\n"), std::string::npos);
}

TEST(FunctionFixtures, BinaryInEachByteOrderAndPrecisionGivesTheSameModel) {
  const Read text = ReadPath(Fixture("bracket_frf.unv"));
  const Read big = ReadPath(Fixture("bracket_accel_be.unv"));
  const Read little = ReadPath(Fixture("bracket_hammer_le.unv"));
  ASSERT_EQ(big.status, UFF_FUNCTIONS_READ);
  ASSERT_EQ(little.status, UFF_FUNCTIONS_READ);
  ASSERT_EQ(big.file.functions.size(), 24u) << big.out;
  ASSERT_EQ(little.file.functions.size(), 24u) << little.out;
  for (std::size_t i = 0; i < 24; ++i) {
    const UffFunction &h = text.file.functions[i], &a = big.file.functions[i], &v = little.file.functions[i];
    EXPECT_TRUE(a.binary);
    EXPECT_EQ(a.ordinateType, 6);
    EXPECT_EQ(v.ordinateType, 5);
    EXPECT_EQ(a.ordinate.dataType, UFF_DATA_ACCELERATION);
    EXPECT_EQ(v.ordinate.dataType, UFF_DATA_VELOCITY);
    // A roving hammer: the reference roves.
    EXPECT_EQ(v.response.Text(), "3+X");
    EXPECT_EQ(v.reference, h.response);
    for (int k : {1, 38, 97, 200}) {
      const double w = kTwoPi * k;
      const C receptance = h.Value(k);
      EXPECT_LE(std::abs(a.Value(k) - (-w * w) * receptance), 1e-5 * w * w * std::abs(receptance)) << i << " " << k;
      EXPECT_LE(std::abs(v.Value(k) - C(0.0, w) * receptance), 1e-5 * w * std::abs(receptance)) << i << " " << k;
    }
  }
}

TEST(FunctionFixtures, UnevenLinesAndFunctionsNotShown) {
  const Read r = ReadPath(Fixture("bracket_uneven.unv"));
  ASSERT_EQ(r.status, UFF_FUNCTIONS_READ);
  EXPECT_EQ(r.file.datasets58, 7);
  EXPECT_EQ(r.file.unusedTypes, 1);
  ASSERT_EQ(r.file.functions.size(), 6u) << r.out;
  const UffFunction& f = r.file.functions[1];
  EXPECT_FALSE(f.even);
  EXPECT_EQ(f.ordinateType, 6);
  EXPECT_EQ(f.Count(), 60);
  EXPECT_NEAR(f.X(0), 10.0, 1e-9);
  EXPECT_NEAR(f.X(59), 200.0, 1e-3);
  EXPECT_NEAR(f.X(30), 10.0 * std::pow(20.0, 30.0 / 59.0), 1e-4 * f.X(30));
  const UffFunction& auto_ = r.file.functions[3];
  EXPECT_EQ(auto_.type, UFF_FN_AUTO_SPECTRUM);
  EXPECT_EQ(auto_.ordinateType, 4);
  EXPECT_FALSE(auto_.even);
  EXPECT_NEAR(auto_.Value(10).real(), std::norm(r.file.functions[0].Value(10)), 1e-9 * std::norm(r.file.functions[0].Value(10)));
  EXPECT_NE(r.out.find("Function 5: type 6 not used\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.file.functions[4].response.Text(), "2+RY");
  EXPECT_EQ(r.file.functions[5].response.Text(), "99+Z");
}

TEST(FunctionFixtures, GeometryHeaderAndUnitsAlone) {
  UffFileInfo mm = ReadUffFileInfo(Fixture("bracket_mm.unv").c_str());
  EXPECT_TRUE(mm.hasUnits);
  EXPECT_EQ(mm.unitsCode, 10);
  EXPECT_EQ(mm.unitsText, "MN - mm (newton)");
  EXPECT_EQ(mm.lengthFactor, 1000.0);
  EXPECT_EQ(mm.forceFactor, 1.0);
  EXPECT_EQ(mm.LengthUnit(), "mm");
  EXPECT_DOUBLE_EQ(mm.ToSI(1, -1), 1e-3);
  EXPECT_DOUBLE_EQ(mm.ToSI(-2, 1), 1e6);
  const UffFileInfo none = ReadUffFileInfo(Put("plain.unv", "    -1\n    15\n         1         0         0        11  0  0  0\n    -1\n").c_str());
  EXPECT_FALSE(none.hasHeader);
  EXPECT_FALSE(none.hasUnits);
  EXPECT_EQ(none.LengthUnit(), "m");
  EXPECT_EQ(UffInfoLine(none), "");
}

TEST(DisplayText, KeepsUtf8AndTurnsOtherBytesIntoIt) {
  EXPECT_EQ(UffDisplayText("  plain  "), "plain");
  EXPECT_EQ(UffDisplayText("caf\xc3\xa9"), "caf\xc3\xa9");                 // valid UTF-8 kept
  EXPECT_EQ(UffDisplayText("caf\xe9"), "caf\xc3\xa9");                     // Latin-1
  EXPECT_EQ(UffDisplayText("a\tb\x01" "c\x7f"), "a b c");                  // controls
  EXPECT_EQ(UffDisplayText("\x85x"), "x");                                 // C1 control, at the start
  EXPECT_EQ(UffDisplayText("\xc3"), "\xc3\x83");                           // a sequence cut short
  EXPECT_EQ(UffDisplayText("\xed\xa0\x80z"), "\xc3\xad\xc2\xa0 z");  // a surrogate is no UTF-8
}

// --- Byte orders and precisions -------------------------------------------------

struct FormatCase {
  const char* name;
  int ordinateType;
  bool even;
  int encoding;  // 0 text, 1 binary little-endian, 2 binary big-endian
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, ValuesComeBackAsWritten) {
  const FormatCase& c = GetParam();
  Fn f;
  f.ordinateType = c.ordinateType;
  f.even = c.even;
  f.x0 = 0.0;
  f.dx = 0.5;
  f.values = Curve(33, 1e-3);
  for (int i = 0; i < 33; ++i) f.x.push_back(0.5 * i * i);
  Fn g = f;
  g.number = 2;
  g.responseNode = 2;
  const std::string one = c.encoding == 0 ? Text58(f) : Binary58(f, c.encoding == 1);
  const std::string two = c.encoding == 0 ? Text58(g) : Binary58(g, c.encoding == 1);
  const Read r = ReadText(one + two);
  ASSERT_EQ(r.file.functions.size(), 2u) << r.out;
  const UffFunction& h = r.file.functions[1];
  EXPECT_EQ(h.binary, c.encoding != 0);
  EXPECT_EQ(h.response.node, "2");
  ASSERT_EQ(h.Count(), 33);
  // Text keeps the digits written (6 in single precision, 13 in double);
  // binary the value itself in its precision.
  const double tolerance = c.encoding == 0 ? (f.Double() ? 1e-12 : 1e-5) : (f.Double() ? 0.0 : 1e-7);
  for (int i = 0; i < 33; ++i) {
    const double x = c.even ? 0.5 * i : f.x[static_cast<std::size_t>(i)];
    EXPECT_NEAR(h.X(i), x, tolerance * std::fabs(x) + 1e-300) << i;
    const C want = f.Complex() ? f.values[static_cast<std::size_t>(i)] : C(f.values[static_cast<std::size_t>(i)].real());
    EXPECT_NEAR(h.Value(i).real(), want.real(), tolerance * std::abs(want) + 1e-300) << i;
    EXPECT_NEAR(h.Value(i).imag(), want.imag(), tolerance * std::abs(want) + 1e-300) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(FormatCase{"RealSingleEvenText", 2, true, 0}, FormatCase{"RealSingleUnevenText", 2, false, 0},
                      FormatCase{"ComplexSingleEvenText", 5, true, 0}, FormatCase{"ComplexSingleUnevenText", 5, false, 0},
                      FormatCase{"RealDoubleEvenText", 4, true, 0}, FormatCase{"RealDoubleUnevenText", 4, false, 0},
                      FormatCase{"ComplexDoubleEvenText", 6, true, 0}, FormatCase{"ComplexDoubleUnevenText", 6, false, 0},
                      FormatCase{"RealSingleEvenLittle", 2, true, 1}, FormatCase{"RealSingleUnevenBig", 2, false, 2},
                      FormatCase{"ComplexSingleEvenBig", 5, true, 2}, FormatCase{"ComplexSingleUnevenLittle", 5, false, 1},
                      FormatCase{"RealDoubleEvenBig", 4, true, 2}, FormatCase{"RealDoubleUnevenLittle", 4, false, 1},
                      FormatCase{"ComplexDoubleEvenLittle", 6, true, 1}, FormatCase{"ComplexDoubleUnevenBig", 6, false, 2}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return i.param.name; });

TEST(Formats, ValuesRunTogetherOrSplitAnyHowAndDExponents) {
  Fn f;
  f.ordinateType = 2;
  f.values = {C(1.5), C(-2.25), C(1e-30), C(3.0), C(0.0)};
  // One value a line, FORTRAN D exponents, a sign written '+', blank lines
  // and line ends of both kinds.
  const std::string text = std::string(kDelimiter) + "    58\n" + Records(f) +
                           "  1.50000D+00\r\n -2.25000d+00\n\n +1.00000E-30   3\n0.0\n" + kDelimiter;
  const Read r = ReadText(text);
  ASSERT_EQ(r.file.functions.size(), 1u) << r.out;
  EXPECT_EQ(r.file.functions[0].values, (std::vector<double>{1.5, -2.25, 1e-30, 3.0, 0.0}));
}

// --- The header's fields ------------------------------------------------------------

struct HeaderCase {
  const char* name;
  std::string record6, record7, record9;
  bool kept;
  int type, responseDirection;
  const char* response;
  const char* reference;
  long points;
  const char* ordinateLabel;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, FieldsAsRead) {
  const HeaderCase& c = GetParam();
  const std::string values = "  1.00000E+00  2.00000E+00  3.00000E+00  4.00000E+00\n";
  const std::string text = std::string(kDelimiter) + "    58\nid\nNONE\nNONE\nNONE\nNONE\n" + c.record6 + "\n" +
                           c.record7 + "\n" + Axis(18) + c.record9 + "\n" + Axis(13) + Axis(0) + values + kDelimiter;
  const Read r = ReadText(text);
  ASSERT_EQ(r.file.functions.size(), c.kept ? 1u : 0u) << r.out;
  if (!c.kept) {
    EXPECT_NE(r.out.find("Function 1 skipped: "), std::string::npos) << r.out;
    return;
  }
  const UffFunction& f = r.file.functions[0];
  EXPECT_EQ(f.type, c.type);
  EXPECT_EQ(f.response.direction, c.responseDirection);
  EXPECT_EQ(f.response.Text(), c.response);
  EXPECT_EQ(f.reference.Text(), c.reference);
  EXPECT_EQ(f.points, c.points);
  EXPECT_EQ(f.ordinate.label, c.ordinateLabel);
}

const char kRecord9[] = "         8    1    0    0 Displacement         m";
const char kRecord7Complex2[] = "         5         2         1  0.00000E+00  1.00000E+00  0.00000E+00";

INSTANTIATE_TEST_SUITE_P(
    Header, HeaderTest,
    ::testing::Values(
        HeaderCase{"AsFormatted", "    4         1    1         0 NONE             101   3 NONE              16   1",
                   kRecord7Complex2, kRecord9, true, 4, 3, "101+Z", "16+X", 2, "Displacement"},
        HeaderCase{"EntityNamesBlank", "    4         1    1         0                  101  -2                    16   1",
                   kRecord7Complex2, kRecord9, true, 4, -2, "101-Y", "16+X", 2, "Displacement"},
        HeaderCase{"EntityNamesWithBlanks", "    4         1    1         0 Test point       101   3 Hammer tip        16   1",
                   kRecord7Complex2, kRecord9, true, 4, 3, "101+Z", "16+X", 2, "Displacement"},
        HeaderCase{"FreeFormat", "4 1 1 0 NONE 101 3 NONE 16 1", "5 2 1 0.0 1.0 0.0",
                   "8 1 0 0 Displacement m", true, 4, 3, "101+Z", "16+X", 2, "Displacement"},
        HeaderCase{"ScalarAndRotation", "    1         1    1         0 NONE             101   0 NONE              16  -6",
                   "         2         4         1  0.00000E+00  1.00000E+00  0.00000E+00", kRecord9, true, 1, 0,
                   "101", "16-RZ", 4, "Displacement"},
        HeaderCase{"RealUneven", "    4         1    1         0 NONE               7   1 NONE               7   1",
                   "         2         2         0  0.00000E+00  0.00000E+00  0.00000E+00", kRecord9, true, 4, 1,
                   "7+X", "7+X", 2, "Displacement"},
        HeaderCase{"LabelsOfAnAxisWithBlanks", "    4         1    1         0 NONE               7   1 NONE               7   1",
                   kRecord7Complex2, "        12    1    0    0 Accel point 7        m/s^2", true, 4, 1, "7+X", "7+X",
                   2, "Accel point 7"},
        HeaderCase{"AxisOfWordsAlone", "    4         1    1         0 NONE               7   1 NONE               7   1",
                   kRecord7Complex2, "12", true, 4, 1, "7+X", "7+X", 2, ""},
        HeaderCase{"DirectionBeyondSix", "    4         1    1         0 NONE               7   7 NONE               7   1",
                   kRecord7Complex2, kRecord9, false, 0, 0, "", "", 0, ""},
        HeaderCase{"Record6Cut", "    4         1    1", kRecord7Complex2, kRecord9, false, 0, 0, "", "", 0, ""},
        HeaderCase{"NodeNotANumber", "    4         1    1         0 NONE             1x1   3 NONE              16   1",
                   kRecord7Complex2, kRecord9, false, 0, 0, "", "", 0, ""},
        HeaderCase{"OrdinateTypeUnknown", "    4         1    1         0 NONE             101   3 NONE              16   1",
                   "         3         2         1  0.00000E+00  1.00000E+00  0.00000E+00", kRecord9, false, 0, 0,
                   "", "", 0, ""},
        HeaderCase{"NoLines", "    4         1    1         0 NONE             101   3 NONE              16   1",
                   "         5         0         1  0.00000E+00  1.00000E+00  0.00000E+00", kRecord9, false, 0, 0,
                   "", "", 0, ""},
        HeaderCase{"NegativeCount", "    4         1    1         0 NONE             101   3 NONE              16   1",
                   "         5        -2         1  0.00000E+00  1.00000E+00  0.00000E+00", kRecord9, false, 0, 0,
                   "", "", 0, ""},
        HeaderCase{"SpacingOfTwo", "    4         1    1         0 NONE             101   3 NONE              16   1",
                   "         5         2         2  0.00000E+00  1.00000E+00  0.00000E+00", kRecord9, false, 0, 0,
                   "", "", 0, ""},
        HeaderCase{"EvenStepOfZero", "    4         1    1         0 NONE             101   3 NONE              16   1",
                   "         5         2         1  0.00000E+00  0.00000E+00  0.00000E+00", kRecord9, false, 0, 0,
                   "", "", 0, ""},
        HeaderCase{"EvenStepNotANumber", "    4         1    1         0 NONE             101   3 NONE              16   1",
                   "         5         2         1  0.00000E+00          NaN  0.00000E+00", kRecord9, false, 0, 0,
                   "", "", 0, ""}),
    [](const ::testing::TestParamInfo<HeaderCase>& i) { return i.param.name; });

// --- Damaged and truncated functions ----------------------------------------------------

// A good function of one line, read after every damaged one.
std::string GoodFunction() {
  Fn f;
  f.number = 9;
  f.responseNode = 9;
  f.values = {C(1.0, 2.0)};
  return Text58(f);
}

struct DamageCase {
  const char* name;
  std::string text;  // the damaged function (and what follows it)
  const char* why;   // what its progress line says
  bool goodAfter;    // the good function after it is read
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, SkippedWithItsProgressLineAndTheNextOneRead) {
  const DamageCase& c = GetParam();
  const Read r = ReadText(c.text + (c.goodAfter ? GoodFunction() : std::string()));
  EXPECT_EQ(r.status, UFF_FUNCTIONS_READ);
  EXPECT_EQ(r.file.damaged, 1) << r.out;
  EXPECT_NE(r.out.find(std::string("Function 1 skipped: ") + c.why + "\n"), std::string::npos) << r.out;
  if (c.goodAfter) {
    ASSERT_EQ(r.file.functions.size(), 1u) << r.out;
    EXPECT_EQ(r.file.functions[0].response.node, "9");
    EXPECT_EQ(r.file.functions[0].Value(0), C(1.0, 2.0));
  } else {
    EXPECT_TRUE(r.file.functions.empty());
  }
}

Fn Four() {
  Fn f;
  f.values = {C(1, 1), C(2, 2), C(3, 3), C(4, 4)};
  return f;
}
std::string Opening() { return std::string(kDelimiter) + "    58\n"; }
std::string FourValues() { return "  1.0 1.0 2.0 2.0 3.0 3.0\n  4.0 4.0\n"; }

INSTANTIATE_TEST_SUITE_P(
    Damage, DamageTest,
    ::testing::Values(
        DamageCase{"HeaderEndsAtRecord4", Opening() + "id\nNONE\nNONE\n" + kDelimiter, "its header ends at record 4",
                   true},
        DamageCase{"FileEndsInHeader", Opening() + "id\nNONE\nNONE\nNONE", "the file ends inside its header", false},
        DamageCase{"ValuesEndEarly", Opening() + Records(Four()) + "  1.0 1.0 2.0 2.0\n" + kDelimiter,
                   "its values end after 2 of 4 lines", true},
        DamageCase{"ValuesEndInsideALine", Opening() + Records(Four()) + "  1.0 1.0 2.0\n" + kDelimiter,
                   "its values end after 1 of 4 lines", true},
        DamageCase{"FileEndsInValues", Opening() + Records(Four()) + "  1.0 1.0 2.0 2.0 3.0",
                   "the file ends after 2 of 4 lines", false},
        DamageCase{"AWordThatIsNoNumber", Opening() + Records(Four()) + "  1.0 1.0 2.0 2.0 x 3.0\n  4.0 4.0\n" +
                                              kDelimiter,
                   "a value that is no number after 2 of 4 lines", true},
        DamageCase{"ANumberBeyondDouble", Opening() + Records(Four()) + "  1.0 1.0 2.0 1e999 3.0 3.0\n  4.0 4.0\n" +
                                              kDelimiter,
                   "a value that is no number after 1 of 4 lines", true},
        DamageCase{"AWordOfAThousandCharacters", Opening() + Records(Four()) + std::string(1000, '7') + "\n" +
                                                     kDelimiter,
                   "a value that is no number after 0 of 4 lines", true},
        DamageCase{"MoreValuesThanItsHeaderGives", Opening() + Records(Four()) + FourValues() + "  5.0 5.0\n" +
                                                       kDelimiter,
                   "more values than its header gives", true},
        DamageCase{"ACountFarBeyondItsValues",
                   [] {
                     Fn f = Four();
                     f.declared = 500000000;
                     return Text58(f);
                   }(),
                   "its values end after 4 of 500000000 lines", true},
        DamageCase{"BinaryBytesFewerThanItsValues",
                   [] {
                     Fn f = Four();
                     return Binary58(f, true, 2, 24, Bytes(f, true).substr(0, 24), true);
                   }(),
                   "its 24 bytes hold fewer values than its header gives", true},
        DamageCase{"BinaryBytesBeyondTheFile",
                   [] {
                     Fn f = Four();
                     return Binary58(f, true, 2, 99999999999LL);
                   }(),
                   "the file ends inside its values", false},
        DamageCase{"BinaryByteOrderUnknown",
                   [] {
                     std::string b = Binary58(Four(), true);
                     return b.replace(b.find("58b     1"), 9, "58b     3");
                   }(),
                   "its byte order 3 is unknown", true},
        DamageCase{"BinaryOfAnotherFloatFormat", Binary58(Four(), false, 3),
                   "its floating-point format 3 is not IEEE 754", true},
        DamageCase{"BinaryOfFewerTextLines",
                   [] {
                     // Five lines of text, as its number line says, then the bytes.
                     const Fn f = Four();
                     const std::string bytes = Bytes(f, true);
                     return std::string(kDelimiter) +
                            Format("%6d%c%6d%6d%12d%12zu%6d%6d%12d%12d\n", 58, 'b', 1, 2, 5, bytes.size(), 0, 0, 0, 0) +
                            "id\nNONE\nNONE\nNONE\nNONE\n" + bytes + kDelimiter;
                   }(),
                   "its header has fewer than 11 records", true},
        DamageCase{"Record6Unreadable", Opening() + "id\nNONE\nNONE\nNONE\nNONE\nnot a record six\n" +
                                            Record7(Four()) + Axis(18) + Axis(8) + Axis(13) + Axis(0) + FourValues() +
                                            kDelimiter,
                   "record 6 cannot be read", true},
        DamageCase{"Record7Unreadable", Opening() + "id\nNONE\nNONE\nNONE\nNONE\n" + Record6(Four()) + "five\n" +
                                            Axis(18) + Axis(8) + Axis(13) + Axis(0) + FourValues() + kDelimiter,
                   "record 7 cannot be read", true}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return i.param.name; });

TEST(Damage, AFunctionWithoutItsClosingLineAtTheEndIsKept) {
  const std::string text = Text58(Four());
  const Read r = ReadText(text.substr(0, text.size() - std::string(kDelimiter).size()));
  ASSERT_EQ(r.file.functions.size(), 1u) << r.out;
  EXPECT_EQ(r.file.functions[0].Value(3), C(4, 4));
}

TEST(Damage, ABinaryBlockHoldingDelimitersIsNotReadAsText) {
  Fn f = Four();
  f.ordinateType = 2;
  // Values whose bytes spell "\n    -1\n".
  const std::string payload = std::string("\n   ") + " -1\n" + std::string(8, '\0');
  const std::string text = Binary58(f, true, 2, -1, payload, true) + GoodFunction();
  const Read r = ReadText(text);
  ASSERT_EQ(r.file.functions.size(), 2u) << r.out;
  EXPECT_EQ(r.file.functions[1].response.node, "9");
}

// --- Function types not used ---------------------------------------------------------------

class UnusedTypeTest : public ::testing::TestWithParam<int> {};

TEST_P(UnusedTypeTest, CountedAndPassed) {
  Fn f = Four();
  f.type = GetParam();
  const Read r = ReadText(Text58(f) + GoodFunction() + Binary58(f, false) + GoodFunction());
  EXPECT_EQ(r.file.unusedTypes, 2);
  EXPECT_EQ(r.file.damaged, 0);
  ASSERT_EQ(r.file.functions.size(), 2u) << r.out;
  EXPECT_NE(r.out.find("Function 1: type " + std::to_string(GetParam()) + " not used\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Function 3: type " + std::to_string(GetParam()) + " not used\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Types, UnusedTypeTest, ::testing::Values(0, 6, 7, 8, 10, 11, 13, 18, 27, 28, 99, -1));

TEST(Types, TheKindsOfTheTypesShown) {
  EXPECT_EQ(UffKindOfType(1), UffFunctionKind::Time);
  for (int t : {2, 3, 4, 5, 9, 12}) EXPECT_EQ(UffKindOfType(t), UffFunctionKind::Frequency) << t;
  for (int t : {0, 6, 7, 8, 10, 11, 13, 14, 26}) EXPECT_EQ(UffKindOfType(t), UffFunctionKind::Unused) << t;
}

// --- Hostile files ----------------------------------------------------------------------------

TEST(HostileFunctionFiles, FilesThatAreNoneOrCannotBeRead) {
  EXPECT_EQ(ReadPath("/nonexistent/functions.unv").status, UFF_FUNCTIONS_UNREADABLE);
  const std::string folder = ovfiles::TestScratch().file("folder.unv");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  EXPECT_EQ(ReadPath(folder).status, UFF_FUNCTIONS_UNREADABLE);
  const Read empty = ReadText("");
  EXPECT_EQ(empty.status, UFF_FUNCTIONS_READ);
  EXPECT_TRUE(empty.file.functions.empty());
  EXPECT_NE(empty.out.find("Number of functions:0\n"), std::string::npos);
  UffFunctionFile file;
  EXPECT_EQ(Captured([&] { EXPECT_EQ(ReadUffFunctions(nullptr, file), UFF_FUNCTIONS_UNREADABLE); }), "");
}

TEST(HostileFunctionFiles, AReadThatFailsMakesTheFileUnreadable) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += Text58(Four());
  const std::string path = Put("failing.unv", text);
  ovfiles::FailingReads failing("failing.unv", static_cast<long long>(text.size() / 2));
  const Read r = ReadPath(path);
  EXPECT_EQ(r.status, UFF_FUNCTIONS_UNREADABLE);
}

TEST(HostileFunctionFiles, NulBytesBinaryNoiseAndDelimitersEverywhere) {
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919) % 256));
  const std::string text = Opening() + noise + "\n" + kDelimiter + "    58b\n" + kDelimiter + "    58b 1 2 11 -5\n" +
                           kDelimiter + "    58\n" + std::string(100, '\0') + kDelimiter + GoodFunction();
  const Read r = ReadText(text);
  ASSERT_GE(r.file.functions.size(), 1u) << r.out;
  EXPECT_EQ(r.file.functions.back().response.node, "9");
}

}  // namespace
