// Number extraction without iostreams: the same characters taken, the same
// state bits and the same value as `>>` in the "C" locale, for every kind
// of text a model file may hold, and counting without converting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "readers/file_reader.h"
#include "readers/numbers.h"
#include "readers/uff_text.h"

namespace {

std::vector<std::string> Texts() {
  std::vector<std::string> t = {
      "0", "1", "-1", "+1", "12.5", ".5", "5.", ".", "-", "+", "-.", "1e5", "1E5", "1e", "1e+", "1e-",
      "1e+5", "1e-5", "1.5e-3", "1.2.3", "1e5e3", "0x10", "0X1p3", "inf", "-inf", "nan", "NaN", "infinity",
      "1,5", "1d5", "1.5D+02", "00012", "000", "-000.000e000", "0.0001e-400", "1e-400", "1e-320", "4.9e-324",
      "1e400", "-1e400", "1e39", "3.4028234e38", "3.4028235e38", "3.40282357e38", "-3.4028236e38",
      "1.7976931348623157e308", "1.7976931348623159e308", "1e308", "2.2250738585072011e-308",
      "123456789012345678901234567890", "0.1234567890123456789012345678901234567890", "1e99999999999",
      "1e-99999999999", "e5", "-e5", ".e5", "5.e5", "  7", "\t\n 8 ", "\v9", "\f-3", "\r4", "", "   ",
      "1 2", "1\n", "--1", "+-1", "1+1", "1-", "0e0", "0e", "9" + std::string(400, '9'),
      "0." + std::string(400, '0') + "1", "1." + std::string(300, '0') + "e-300", "x", "\x01", "1\0x",
  };
  t.push_back(std::string("1\0", 2) + "5");
  std::mt19937 gen(7);
  const char alphabet[] = "0123456789.eE+- \n\tx";
  for (int i = 0; i < 3000; ++i) {
    std::string s;
    const int len = 1 + static_cast<int>(gen() % 12);
    for (int k = 0; k < len; ++k) s.push_back(alphabet[gen() % (sizeof alphabet - 1)]);
    t.push_back(s);
  }
  return t;
}

template <typename T>
void Compare(const std::string& text) {
  // Two extractions in a row, so that where the first stopped shows too.
  std::istringstream a(text), b(text);
  a.imbue(std::locale::classic());
  b.imbue(std::locale::classic());
  for (int round = 0; round < 2; ++round) {
    T va = 7, vb = 7;
    a >> va;
    const bool ok = ExtractNumber(b, vb);
    EXPECT_EQ(ok, !a.fail()) << "'" << text << "' round " << round;
    EXPECT_EQ(b.rdstate(), a.rdstate()) << "'" << text << "' round " << round;
    EXPECT_EQ(std::memcmp(&va, &vb, sizeof va), 0) << "'" << text << "' round " << round << ": " << va << " vs " << vb;
    a.clear();
    b.clear();
    EXPECT_EQ(b.tellg(), a.tellg()) << "'" << text << "' round " << round;
  }
}

TEST(Numbers, ExtractionIsFormattedExtractionInTheCLocale) {
  for (const std::string& t : Texts()) {
    Compare<double>(t);
    Compare<float>(t);
  }
}

TEST(Numbers, SkippingTellsWhatFloatExtractionWouldTell) {
  for (const std::string& t : Texts()) {
    std::istringstream a(t), b(t);
    a.imbue(std::locale::classic());
    float v;
    a >> v;
    const bool ok = SkipFloat(b);
    EXPECT_EQ(ok, !a.fail()) << "'" << t << "'";
    EXPECT_EQ(b.rdstate(), a.rdstate()) << "'" << t << "'";
  }
}

TEST(Numbers, ExtractionAcrossBlocksOfAFile) {
  // Blocks of 7 bytes: numbers straddle every block boundary.
  const std::string path = testing::TempDir() + "numbers_blocks.txt";
  std::string text;
  for (int i = 0; i < 500; ++i) text += std::to_string(i * 1.37e-3 - 0.2) + (i % 3 == 0 ? "\r\n" : " ");
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  InFile in(path.c_str(), 7);
  std::istringstream ref(text);
  ref.imbue(std::locale::classic());
  for (;;) {
    double a = 0, b = 0;
    ref >> a;
    ExtractNumber(in, b);
    ASSERT_EQ(in.rdstate(), ref.rdstate());
    if (ref.fail()) break;
    ASSERT_EQ(a, b);
  }
}

}  // namespace

namespace {

// The universal files' words convert as strtod converts them, bit for bit.
TEST(Numbers, UniversalWordsConvertAsStrtod) {
  for (const std::string& t : Texts()) {
    const std::string text = t.c_str();  // as a word: up to its first NUL
    const double a = std::strtod(text.c_str(), nullptr);
    const double b = UffToDouble(text.c_str());
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "'" << text << "': " << a << " vs " << b;
  }
}

}  // namespace
