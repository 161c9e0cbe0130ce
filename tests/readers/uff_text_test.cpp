// Tests of the universal-file text primitives: word splitting, delimiter and
// dataset search, tokens and number conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "readers/uff_text.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

// Creates the word table with NewWordTable and frees it with DeleteWordTable when the Table goes
// out of scope.
struct Table {
  char** words = NewWordTable();
  ~Table() { DeleteWordTable(words); }
};

// Every line GetWordsInLine returns until it reports the end.
Lines Split(const std::string& text) {
  std::istringstream in(text);
  Table t;
  Lines lines;
  // Starting at -1 shows that the reader sets the count even on the end.
  int count = -1;
  while (GetWordsInLine(in, count, t.words) == 0) {
    std::vector<std::string> line;
    // The count can exceed the table size, so the copy stops at UFF_MAX_WORDS.
    for (int i = 0; i < count && i < UFF_MAX_WORDS; ++i) line.emplace_back(t.words[i]);
    lines.push_back(line);
    // Stops a reader that never reports the end from looping forever.
    if (lines.size() > 100) break;
  }
  EXPECT_EQ(count, 0) << "count after the end";
  // A further call after the end must still return 1.
  EXPECT_EQ(GetWordsInLine(in, count, t.words), 1) << "the end is sticky";
  return lines;
}

struct SplitCase {
  const char* name;
  std::string text;
  Lines lines;
};

// Test names, not bytes, in the listing of parameterised cases.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class UffSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(UffSplitTest, YieldsTheLinesAndWords) { EXPECT_EQ(Split(GetParam().text), GetParam().lines); }

// Blank lines after a line are skipped, but an empty first line counts as a line of no words, and
// so does an empty stream. CR and form feed end a line. A vertical tab stays inside a word. A
// final line without a line end is still returned.
INSTANTIATE_TEST_SUITE_P(
    Lines, UffSplitTest,
    ::testing::Values(
        SplitCase{"RightAlignedNumber", "    15\n", {{"15"}}},
        SplitCase{"NodeLineWithExponents",
                  "         1         0         0        11  1.00000E+00 -2.50000E-01  3.00000E+02\n",
                  {{"1", "0", "0", "11", "1.00000E+00", "-2.50000E-01", "3.00000E+02"}}},
        SplitCase{"LineOfBlanks", "   \t  \n", {{}}},
        SplitCase{"TabsSeparate", "a\tb \t c\n", {{"a", "b", "c"}}},
        SplitCase{"CrLf", "a b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        SplitCase{"EmptyLinesMergeIntoTheLineBefore", "a\n\n\r\n\nb\n", {{"a"}, {"b"}}},
        SplitCase{"EmptyFirstLineIsALineOfNoWords", "\n\na\n", {{}, {"a"}}},
        SplitCase{"CrAndFormFeedEndLines", "a\rb\fc", {{"a"}, {"b"}, {"c"}}},
        SplitCase{"LastLineWithoutLineEnd", "-1\n  15", {{"-1"}, {"15"}}},
        SplitCase{"OtherWhiteSpaceBelongsToWords", "x\vy z\n", {{"x\vy", "z"}}},
        SplitCase{"EmptyStream", "", {{}}},
        SplitCase{"TrailingBlanks", "-1   \t\n", {{"-1"}}}),
    [](const ::testing::TestParamInfo<SplitCase>& c) { return c.param.name; });

TEST(GetWordsInLine, EntriesPastTheCountKeepEarlierWords) {
  std::istringstream in("a b c\nd\n");
  Table t;
  int count = 0;
  ASSERT_EQ(GetWordsInLine(in, count, t.words), 0);
  ASSERT_EQ(GetWordsInLine(in, count, t.words), 0);
  // The table is not cleared, so entries past the new count keep the words of the line before.
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(t.words[0], "d");
  EXPECT_STREQ(t.words[1], "b");
}

TEST(GetWordsInLine, MoreWordsThanTheTableKeepTheExactCount) {
  std::string line;
  for (int i = 0; i < 25; ++i) line += "w" + std::to_string(i) + " ";
  std::istringstream in(line + "\nnext\n");
  Table t;
  int count = 0;
  ASSERT_EQ(GetWordsInLine(in, count, t.words), 0);
  // All 25 words are counted, but the table keeps only the first UFF_MAX_WORDS. The rest are read
  // past, and the next line comes out intact.
  EXPECT_EQ(count, 25);
  for (int i = 0; i < UFF_MAX_WORDS; ++i) EXPECT_EQ(std::string(t.words[i]), "w" + std::to_string(i));
  ASSERT_EQ(GetWordsInLine(in, count, t.words), 0);
  EXPECT_EQ(count, 1);
  EXPECT_STREQ(t.words[0], "next");
}

TEST(GetWordsInLine, LongWordsKeepTheirFirst29Characters) {
  std::string longWord(1000, 'x');
  longWord[0] = 'a';
  std::istringstream in(longWord + " b\n");
  Table t;
  int count = 0;
  ASSERT_EQ(GetWordsInLine(in, count, t.words), 0);
  EXPECT_EQ(count, 2);
  // The rest of the long word is skipped, so "b" is still read as the second word.
  EXPECT_EQ(std::string(t.words[0]), longWord.substr(0, UFF_WORD_SIZE - 1));
  EXPECT_STREQ(t.words[1], "b");
}

TEST(GetWordsInLine, FailedStreamReturnsOneAndCountZero) {
  std::istringstream in("a b\n");
  in.setstate(std::ios::failbit);
  Table t;
  int count = 7;
  EXPECT_EQ(GetWordsInLine(in, count, t.words), 1);
  EXPECT_EQ(count, 0);
}

// The words of the line after a search, or "<end>".
std::string NextLine(std::istream& in, char** words) {
  // Returns "<end>" when the reader reports the end.
  int count = 0;
  if (GetWordsInLine(in, count, words) != 0) return "<end>";
  std::string s;
  for (int i = 0; i < count; ++i) s += (i ? " " : "") + std::string(words[i]);
  return s;
}

TEST(FindNextMinusOne, OnlyTheLoneWordMinusOneIsADelimiter) {
  // "-10", "-1.0", "-1 0" and " 0 -1" are not delimiters. The blank-padded lone -1 is. The next
  // search finds no delimiter left and returns 1.
  std::istringstream in("-10\n-1.0\n-1 0\n 0 -1\n   -1  \nafter\n");
  Table t;
  EXPECT_EQ(FindNextMinusOne(in, t.words), 0);
  EXPECT_EQ(NextLine(in, t.words), "after");
  EXPECT_EQ(FindNextMinusOne(in, t.words), 1);
}

struct SearchCase {
  const char* name;
  std::string text;
  int number;
  int result;
  std::string next;  // the line after the search
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class UffFindNextUffTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(UffFindNextUffTest, FindsTheDatasetAndConsumesItsNumberLine) {
  // After a match, the next line is the first record of the dataset: both the delimiter and the
  // number line have been read.
  const SearchCase& c = GetParam();
  std::istringstream in(c.text);
  Table t;
  EXPECT_EQ(FindNextUff(in, c.number, t.words), c.result);
  EXPECT_EQ(NextLine(in, t.words), c.next);
}

// Dataset 151 contains a line "15". Searching for 15 must skip that dataset whole and find the
// node dataset.
const char* const k151_15_82 =
    "    -1\n   151\nmodel\n    15\n    -1\n"
    "    -1\n    15\n         1         0         0        11  0.0  0.0  0.0\n    -1\n"
    "    -1\n    82\n         1         2         8\ntrace\n 1 1\n    -1\n";

// The number is converted like strtol, so "15.0", "+82" and "0055" match. A number line with more
// words never matches, and the search resumes at the next dataset. A match on the last line
// returns 0, followed by the end.
INSTANTIATE_TEST_SUITE_P(
    Datasets, UffFindNextUffTest,
    ::testing::Values(
        SearchCase{"EmptyDataset", "-1\n15\n-1\n", 15, 0, "-1"},
        SearchCase{"SkipsOthersWhole", k151_15_82, 82, 0, "1 2 8"},
        SearchCase{"FindsTheFirst", k151_15_82, 15, 0, "1 0 0 11 0.0 0.0 0.0"},
        SearchCase{"Absent", k151_15_82, 55, 1, "<end>"},
        SearchCase{"NumberConvertedLikeStrtol", "-1\n15.0\nrec\n-1\n", 15, 0, "rec"},
        SearchCase{"SignedNumber", "-1\n+82\nrec\n-1\n", 82, 0, "rec"},
        SearchCase{"LeadingZeros", "-1\n0055\nrec\n-1\n", 55, 0, "rec"},
        SearchCase{"NumberLineWithMoreWordsNeverMatches", "-1\n55 1\nrec\n-1\n-1\n55\nyes\n-1\n", 55, 0,
                   "yes"},
        SearchCase{"NumberOnTheLastLine", "-1\n55", 55, 0, "<end>"},
        SearchCase{"UnclosedDataset", "-1\n15\n 1 2\n", 82, 1, "<end>"},
        SearchCase{"CrLf", "    -1\r\n   151\r\nx\r\n    -1\r\n    -1\r\n    82\r\nrec\r\n", 82, 0, "rec"},
        SearchCase{"EmptyFile", "", 15, 1, "<end>"}),
    [](const ::testing::TestParamInfo<SearchCase>& c) { return c.param.name; });

TEST(ReadUffToken, ReadsAcrossLinesAndStopsAtTheEnd) {
  std::istringstream in("  1   2\n\r\n  3\t0\n4");
  char token[20];
  std::vector<std::string> tokens;
  while (ReadUffToken(in, token, sizeof token) == 0) tokens.emplace_back(token);
  EXPECT_EQ(tokens, (std::vector<std::string>{"1", "2", "3", "0", "4"}));
}

TEST(ReadUffToken, LongTokensStayWithinTheirBuffer) {
  std::istringstream in(std::string(100, 'n') + " m");
  char token[8];
  ASSERT_EQ(ReadUffToken(in, token, sizeof token), 0);
  // An 8-byte buffer keeps 7 characters plus the terminator. The rest of the token is discarded,
  // so "m" comes next.
  EXPECT_EQ(std::string(token), std::string(7, 'n'));
  ASSERT_EQ(ReadUffToken(in, token, sizeof token), 0);
  EXPECT_STREQ(token, "m");
}

struct NumberCase {
  const char* text;
  double value;
};

TEST(UffToDouble, ConvertsLikeStrtodWithAPeriod) {
  // The D exponent is not understood, so "1.5D+02" converts to its mantissa, 1.5. A comma ends the
  // number. Text that is not a number gives 0.
  const NumberCase cases[] = {{"1.25000E+01", 12.5},  {"-2.5e-1", -0.25}, {"1.5D+02", 1.5},
                              {"  7", 7.0},           {"3.", 3.0},        {"abc", 0.0},
                              {"1,5", 1.0},           {"+.5", 0.5},       {"-3.00000E+00", -3.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(UffToDouble(c.text), c.value) << c.text;
  // Out-of-range text gives infinity, and "nan" is converted, not rejected.
  EXPECT_TRUE(std::isinf(UffToDouble("1e400")));
  EXPECT_TRUE(std::isnan(UffToDouble("nan")));
}

TEST(UffToLong, ConvertsLikeStrtol) {
  EXPECT_EQ(UffToLong("15"), 15);
  // Conversion stops at the period, so "15.0" gives 15.
  EXPECT_EQ(UffToLong("15.0"), 15);
  EXPECT_EQ(UffToLong("-1"), -1);
  EXPECT_EQ(UffToLong("x"), 0);
}

}  // namespace

namespace {

// A stream of `length` copies of one character, then " end\n", produced
// block by block so that words longer than any int hold no memory.
class LongWordBuf : public std::streambuf {
 public:
  // Each block is 2^20 characters of 'w'.
  explicit LongWordBuf(long long length) : left_(length), block_(1 << 20, 'w') {}

 protected:
  // Hands out full blocks while characters remain, then the tail once, then end of file.
  int_type underflow() override {
    if (left_ > 0) {
      // The last block is shortened to what remains. For 2^31 + 1 characters, that is 2048 full
      // blocks followed by a block of 1.
      const long long n = left_ < static_cast<long long>(block_.size()) ? left_ : block_.size();
      left_ -= n;
      setg(&block_[0], &block_[0], &block_[0] + n);
      return traits_type::to_int_type(block_[0]);
    }
    if (!tailDone_) {
      tailDone_ = true;
      // Five characters: the tail without its terminator.
      setg(&tail_[0], &tail_[0], &tail_[0] + 5);
      return traits_type::to_int_type(tail_[0]);
    }
    return traits_type::eof();
  }

 private:
  long long left_;
  std::string block_;
  char tail_[6] = " end\n";
  bool tailDone_ = false;
};

// 2^31 + 1 characters: a length counted without bound would wrap to a
// negative int and the word would read as no word at all.
constexpr long long kHugeWord = (1LL << 31) + 1;

TEST(GetWordsInLine, AWordLongerThanAnyIntIsOneWord) {
  LongWordBuf buf(kHugeWord);
  std::istream in(&buf);
  Table t;
  int count = -1;
  ASSERT_EQ(GetWordsInLine(in, count, t.words), 0);
  // The huge word counts once, cut to UFF_WORD_SIZE - 1 characters, and "end" still follows as the
  // second word.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(t.words[0]), std::string(UFF_WORD_SIZE - 1, 'w'));
  EXPECT_STREQ(t.words[1], "end");
}

TEST(ReadUffToken, ATokenLongerThanAnyIntIsOneToken) {
  LongWordBuf buf(kHugeWord);
  std::istream in(&buf);
  char token[8];
  ASSERT_EQ(ReadUffToken(in, token, sizeof token), 0);
  // The huge token is cut to 7 characters, and "end" is still read as the next token.
  EXPECT_EQ(std::string(token), std::string(7, 'w'));
  ASSERT_EQ(ReadUffToken(in, token, sizeof token), 0);
  EXPECT_STREQ(token, "end");
}

}  // namespace
