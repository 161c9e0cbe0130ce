// Universal-file text primitives: the word table, line splitting, delimiter
// and dataset search, and locale-independent number conversion.
#include "readers/uff_text.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>
#include <streambuf>
#include <system_error>

#include "readers/file_reader.h"

namespace {

inline bool IsBlank(int c) { return c == ' ' || c == '\t'; }
inline bool IsLineEnd(int c) { return c == '\n' || c == '\r' || c == '\f'; }

// The "C" locale, created once: files always use the period as decimal
// separator, whatever locale the program runs under.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

char** NewWordTable() {
  // One block for the pointers, one for the text; both zeroed so that
  // entries never written read as empty words.
  char** words = new (std::nothrow) char*[UFF_MAX_WORDS];
  if (words == nullptr) return nullptr;
  char* text = new (std::nothrow) char[UFF_MAX_WORDS * UFF_WORD_SIZE]();
  if (text == nullptr) {
    delete[] words;
    return nullptr;
  }
  for (int i = 0; i < UFF_MAX_WORDS; ++i) words[i] = text + i * UFF_WORD_SIZE;
  return words;
}

void DeleteWordTable(char** words) {
  if (words == nullptr) return;
  delete[] words[0];
  delete[] words;
}

// Words past the table's 20 entries are counted but not stored, and a word
// keeps its first 29 characters: the count stays exact for the callers that
// compare it, and nothing is written past the table.
namespace {

// GetWordsInLine over a file's block buffer: the same steps, taking
// characters straight from the buffer instead of one call each.
int GetWordsInBlock(std::istream& in, FileBuf& fb, int& count, char** words) {
  const int eof = std::char_traits<char>::eof();
  const char* p = fb.cur();
  const char* e = fb.end();
  auto peek = [&]() -> int {
    if (p == e) {
      fb.advance_to(p);
      if (!fb.refill()) return eof;
      p = fb.cur();
      e = fb.end();
    }
    return static_cast<unsigned char>(*p);
  };
  int c = peek();
  for (;;) {
    while (IsBlank(c)) {
      ++p;
      c = peek();
    }
    int len = 0;
    char* word = count < UFF_MAX_WORDS ? words[count] : nullptr;
    while (c != eof && !IsBlank(c) && !IsLineEnd(c)) {
      if (word != nullptr && len < UFF_WORD_SIZE - 1) word[len] = c == '\0' ? ' ' : static_cast<char>(c);
      if (len < UFF_WORD_SIZE) ++len;
      ++p;
      c = peek();
    }
    if (len > 0) {
      if (word != nullptr) word[len < UFF_WORD_SIZE - 1 ? len : UFF_WORD_SIZE - 1] = '\0';
      if (count < INT_MAX) ++count;
    }
    if (c == eof || IsLineEnd(c)) break;
  }
  while (IsLineEnd(c)) {
    ++p;
    c = peek();
  }
  fb.advance_to(p);
  if (c == eof) in.setstate(std::ios_base::eofbit);
  return 0;
}

}  // namespace

int GetWordsInLine(std::istream& in, int& count, char** words) {
  count = 0;
  if (!in.good()) return 1;
  if (FileBuf* fb = dynamic_cast<FileBuf*>(in.rdbuf())) return GetWordsInBlock(in, *fb, count, words);
  std::streambuf* sb = in.rdbuf();
  const int eof = std::char_traits<char>::eof();
  int c = sb->sgetc();
  for (;;) {
    while (IsBlank(c)) c = sb->snextc();
    int len = 0;
    char* word = count < UFF_MAX_WORDS ? words[count] : nullptr;
    // Lengths and counts stop growing once they say "long enough": a word
    // or line of billions of characters must not overflow them.
    while (c != eof && !IsBlank(c) && !IsLineEnd(c)) {
      // A NUL byte is stored as a blank, which no word holds otherwise: the
      // word keeps its full length in comparisons ("-1" NUL "x" is not "-1").
      if (word != nullptr && len < UFF_WORD_SIZE - 1) word[len] = c == '\0' ? ' ' : static_cast<char>(c);
      if (len < UFF_WORD_SIZE) ++len;
      c = sb->snextc();
    }
    if (len > 0) {
      if (word != nullptr) word[len < UFF_WORD_SIZE - 1 ? len : UFF_WORD_SIZE - 1] = '\0';
      if (count < INT_MAX) ++count;
    }
    if (c == eof || IsLineEnd(c)) break;
  }
  while (IsLineEnd(c)) c = sb->snextc();
  if (c == eof) in.setstate(std::ios_base::eofbit);
  return 0;
}

int FindNextMinusOne(std::istream& in, char** words) {
  int count = 0;
  while (GetWordsInLine(in, count, words) == 0) {
    if (count == 1 && std::strcmp(words[0], "-1") == 0) return 0;
  }
  return 1;
}

int FindNextUff(std::istream& in, int number, char** words) {
  for (;;) {
    if (FindNextMinusOne(in, words) != 0) return 1;
    int count = 0;
    if (GetWordsInLine(in, count, words) != 0) return 1;
    if (count == 1 && UffToLong(words[0]) == number) return 0;
    const int binary = SkipBinaryDataset(in, count, words);
    if (binary == 1) return 1;
    if (binary < 0 && FindNextMinusOne(in, words) != 0) return 1;
    if (!in.good()) return 1;
  }
}

double UffToDouble(const char* text) {
  // The common decimal forms through a correctly rounded conversion (the
  // value strtod gives); signs written '+', hexadecimal, infinities, NaNs
  // and values out of range through strtod itself.
  const char* first = text;
  const char* last = first + std::strlen(first);
  if (first != last && *first != '+' && last - first < 64) {
    bool plain = true;
    for (const char* q = first; q != last; ++q) {
      const char ch = *q;
      if (!((ch >= '0' && ch <= '9') || ch == '.' || ch == 'e' || ch == 'E' || ch == '-' || ch == '+')) {
        plain = false;
        break;
      }
    }
    if (plain) {
      double v = 0.0;
      const std::from_chars_result r = std::from_chars(first, last, v);
      if (r.ec == std::errc() && r.ptr != first) return v;
    }
  }
  return strtod_l(text, nullptr, CLocale());
}

long UffToLong(const char* text) { return strtol_l(text, nullptr, 10, CLocale()); }

int ReadUffToken(std::istream& in, char* buffer, int size) {
  if (size > 0) buffer[0] = '\0';
  if (!in.good()) return 1;
  std::streambuf* sb = in.rdbuf();
  const int eof = std::char_traits<char>::eof();
  int c = sb->sgetc();
  while (IsBlank(c) || IsLineEnd(c)) c = sb->snextc();
  int len = 0;
  while (c != eof && !IsBlank(c) && !IsLineEnd(c)) {
    if (len < size - 1) buffer[len] = c == '\0' ? ' ' : static_cast<char>(c);
    if (len <= size) ++len;
    c = sb->snextc();
  }
  if (size > 0) buffer[len < size - 1 ? len : size - 1] = '\0';
  if (c == eof) in.setstate(std::ios_base::eofbit);
  if (len == 0) {
    in.setstate(std::ios_base::failbit);
    return 1;
  }
  return 0;
}

// Dataset 58b: its number line "58b" is followed by the byte order, the
// number format, the count of text lines and the count of bytes of binary
// data that follow. The binary bytes are skipped by their count, never read
// as text: they may hold anything, a line "-1" included.
int SkipBinaryDataset(std::istream& in, int count, char** words) {
  if (count < 5 || std::strcmp(words[0], "58b") != 0) return -1;
  char* end = nullptr;
  const long lines = std::strtol(words[3], &end, 10);
  if (*end != '\0' || lines < 0 || lines > 1000) return -1;
  const long long bytes = std::strtoll(words[4], &end, 10);
  if (*end != '\0' || bytes < 0) return -1;
  std::streambuf* sb = in.rdbuf();
  const int eof = std::char_traits<char>::eof();
  for (long i = 0; i < lines; ++i) {
    int c = sb->sbumpc();
    while (c != eof && c != '\n') c = sb->sbumpc();
    if (c == eof) {
      in.setstate(std::ios_base::eofbit);
      return 1;
    }
  }
  for (long long left = bytes; left > 0;) {
    const std::streamsize step = left > (1 << 30) ? (1 << 30) : static_cast<std::streamsize>(left);
    in.ignore(step);
    if (in.gcount() != step) return 1;
    left -= step;
  }
  return FindNextMinusOne(in, words);
}
