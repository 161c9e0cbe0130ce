// The universal-file primitives over a file read in blocks of every size
// give, call after call, what they give over an in-memory stream: the same
// results, words, counts, stream states and places, lines that straddle
// blocks, long lines, CR, form feeds and NUL bytes included.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "readers/file_reader.h"
#include "readers/uff_text.h"
#include "scratch.h"

namespace {

struct Table {
  char** words = NewWordTable();
  ~Table() { DeleteWordTable(words); }
};

std::vector<std::string> Texts() {
  std::vector<std::string> t = {
      "",
      "\n",
      "-1",
      "-1\n",
      "    -1\n    55\nrec\n    -1\n",
      "-10\n-1.0\n-1 0\n 0 -1\n   -1  \nafter\n",
      "x\r-1\rafter\r",
      "x\r\n-1\r\n55\r\nrec\r\n-1\r\n",
      "a\f-1\fb\n",
      "\n\n\r\n  \t\n-1\n\n\n55\n",
      "1 -1\n-1 1\n--1\na-1\n-1-1\n-1a\n\t-1\t\n",
      "  -1\n  58b     1     1    11     2     0\nhead\n\x01-1\n-1\n  -1\n  55\nok\n",
      "-1\n55\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23\n-1\n",
      "-1\n55\n" + std::string(40, 'w') + " " + std::string(29, 'v') + " " + std::string(30, 'u') + "\n-1\n",
      "-1\n55\n" + std::string(5000, 'x') + "\n-1\n55\n" + std::string(5000, ' ') + "-1\n",
      std::string(6000, '\r') + "-1\r55\rlast",
      "no line end at all -1",
  };
  t.push_back(std::string("a\n-1\0x\n-1\nafter\n", 17));
  t.push_back(std::string("-1\n55\n\0\n1\0 2\n-1\n", 17));
  // Random texts over the characters that matter.
  std::mt19937 gen(11);
  const char alphabet[] = {'-', '1', '1', '5', '0', ' ', ' ', '\t', '\n', '\n', '\r', '\f', 'a', '\0', 'E', '.'};
  for (int i = 0; i < 400; ++i) {
    std::string s;
    const int len = static_cast<int>(gen() % 300);
    for (int k = 0; k < len; ++k) s.push_back(alphabet[gen() % sizeof alphabet]);
    t.push_back(s);
  }
  // Many small datasets: searches that run over many lines and blocks.
  std::string many;
  for (int d = 0; d < 200; ++d) {
    many += "    -1\n" + std::string(d % 3 == 0 ? "    55" : "   151") + "\n";
    for (int r = 0; r < d % 7; ++r) many += "  1.00000E+00 -1.00000E-01 -1\n";
    many += "    -1\n";
  }
  t.push_back(many);
  return t;
}

// What each call gave: its result, the words it left, the stream's state.
std::string Trace(std::istream& in, char** words) {
  std::ostringstream out;
  // The calls in turn, so that each starts where another stopped (a token
  // leaves the stream inside a line).
  for (int step = 0; step < 400; ++step) {
    int count = -1, r = 0;
    char token[8];
    switch (step % 5) {
      case 0:
      case 3:
        r = GetWordsInLine(in, count, words);
        out << "L" << r << ":" << count;
        for (int i = 0; i < count && i < UFF_MAX_WORDS; ++i) out << "|" << words[i];
        break;
      case 1:
        r = FindNextMinusOne(in, words);
        out << "M" << r;
        if (r == 0) out << ":" << words[0];
        break;
      case 2:
        r = ReadUffToken(in, token, sizeof token);
        out << "T" << r << ":" << token;
        break;
      case 4:
        r = FindNextUff(in, 55, words);
        out << "U" << r;
        break;
    }
    out << " s" << in.rdstate() << "\n";
    if (!in.good()) break;
  }
  return out.str();
}

TEST(UffBlocks, EveryCallGivesWhatItGivesOverAStringWhateverTheBlockSize) {
  const std::string path = ovfiles::TestScratch().file("uff_blocks.unv");
  const std::vector<std::string> texts = Texts();
  for (std::size_t n = 0; n < texts.size(); ++n) {
    const std::string& text = texts[n];
    {
      FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
      std::fclose(f);
    }
    Table a, b;
    std::istringstream reference(text);
    const std::string expected = Trace(reference, a.words);
    for (std::size_t block : {1u, 2u, 3u, 7u, 64u, 4099u, 256u * 1024u}) {
      InFile in(path.c_str(), block);
      ASSERT_TRUE(in.is_open());
      ASSERT_EQ(Trace(in, b.words), expected) << "text " << n << ", blocks of " << block;
      if (HasFailure()) return;
    }
  }
  std::remove(path.c_str());
}

}  // namespace
