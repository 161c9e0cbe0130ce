// Number extraction without iostreams: the same characters taken, the same
// state bits and the same value as `>>` in the "C" locale, for every kind
// of text a model file may hold, and counting without converting.
#include <gtest/gtest.h>

#include <cmath>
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
#include "scratch.h"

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

TEST(Numbers, SkippingGivesTheValueExtractionWouldStore) {
  std::vector<std::string> texts = Texts();
  // Decimals as files write them, at every precision and across the powers
  // of ten the quick conversion takes and those it leaves to the full one.
  std::mt19937 gen(11);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::ldexp(static_cast<double>(gen()) / 4294967296.0 - 0.5, static_cast<int>(gen() % 200) - 100);
    char text[64];
    std::snprintf(text, sizeof text, i % 3 == 0 ? "%.*g" : (i % 3 == 1 ? "%.*e" : "%.*f"), static_cast<int>(gen() % 19), v);
    texts.push_back(text);
  }
  for (const std::string& t : texts) {
    std::istringstream a(t), b(t);
    double want = 0.0, got = 0.0;
    const bool ok = ExtractNumber(a, want);
    SkipFloat(b, nullptr, &got);
    // Where extraction fails the value is not used.
    if (ok) EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << "'" << t << "': " << want << " vs " << got;
  }
}

TEST(Numbers, ExtractionAcrossBlocksOfAFile) {
  // Blocks of 7 bytes: numbers straddle every block boundary.
  const std::string path = ovfiles::TestScratch().file("numbers_blocks.txt");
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

namespace {

// Values as analysis tools write them (fixed widths, exponents, integers
// near 2^53, powers of ten around 10^22) convert as strtod converts them,
// bit for bit: the short decimal forms take a path of their own.
TEST(Numbers, WrittenValuesConvertAsStrtod) {
  std::vector<std::string> texts = {"9007199254740992", "9007199254740993", "-9007199254740993.0",
                                    "9007199254740991e1", "4503599627370497.5", "1e22", "1e23", "-1.5e-22",
                                    "1.5e-23", "123456789012345678", "1234567890123456789", "12345678901234567890",
                                    "0.0000000000000000000001", "0.00000000000000000000001", "-0", "-0.0e-5",
                                    "0e-999", "1.e5", ".5E+1", "5E+0022", "5E+00022", "1E-22", "9.999999999999999E22"};
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const char* formats[] = {"%13.5E", "%.16E", "%g", "%.17g", "%f", "%.3f", "%E", "%.0f", "%.12e"};
  char text[512];
  for (int i = 0; i < 4000; ++i) {
    const double v = unit(gen) * std::pow(10.0, static_cast<int>(gen() % 61) - 30);
    std::snprintf(text, sizeof text, formats[i % (sizeof formats / sizeof formats[0])], v);
    texts.push_back(text);
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(gen() >> (gen() % 20)));
    texts.push_back(text);
  }
  for (const std::string& t : texts) {
    const double a = std::strtod(t.c_str(), nullptr);
    const double b = UffToDouble(t.c_str());
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "'" << t << "': " << a << " vs " << b;
  }
}

}  // namespace
