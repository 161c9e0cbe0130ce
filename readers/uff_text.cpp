// Universal-file text primitives: the word table, line splitting, delimiter
// and dataset search, locale-independent number conversion and values over
// several lines.
#include "readers/uff_text.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <streambuf>
#include <system_error>
#include <typeinfo>

#include "readers/file_reader.h"
#include "readers/numbers.h"

namespace {

constexpr bool IsBlank(int c) { return c == ' ' || c == '\t'; }
constexpr bool IsLineEnd(int c) { return c == '\n' || c == '\r' || c == '\f'; }

// How far ahead the block scans look for a line's LF: a line longer than
// that, or a file whose lines end in CR alone, goes character by character.
constexpr std::size_t kLineWindow = 4096;

// The LF that ends the line starting at p, when it is within the window
// and the block; nullptr otherwise.
inline const char* LineFeedAhead(const char* p, const char* e) {
  const std::size_t n = static_cast<std::size_t>(e - p) < kLineWindow ? static_cast<std::size_t>(e - p) : kLineWindow;
  return n == 0 ? nullptr : static_cast<const char*>(std::memchr(p, '\n', n));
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

// The stream's buffer when it is a file's block buffer (that class exactly:
// cheaper to ask than a cast through the class hierarchy, asked every line).
FileBuf* AsFileBuf(std::istream& in) {
  std::streambuf* sb = in.rdbuf();
  return sb != nullptr && typeid(*sb) == typeid(FileBuf) ? static_cast<FileBuf*>(sb) : nullptr;
}

// Stores the word [w, w + len) as entry `count` (its first 29 characters,
// NUL bytes as blanks) and counts it.
inline void StoreWord(const char* w, std::size_t len, int& count, char** words) {
  if (count < UFF_MAX_WORDS) {
    char* word = words[count];
    const std::size_t keep = len < UFF_WORD_SIZE - 1 ? len : UFF_WORD_SIZE - 1;
    for (std::size_t k = 0; k < keep; ++k) word[k] = w[k] == '\0' ? ' ' : w[k];
    word[keep] = '\0';
  }
  if (count < INT_MAX) ++count;
}

struct CharClasses {
  // 1 for a character that belongs to a word: neither blank nor line end.
  unsigned char word[256] = {};
  constexpr CharClasses() {
    for (int c = 0; c < 256; ++c) word[c] = IsBlank(c) || IsLineEnd(c) ? 0 : 1;
  }
};
constexpr CharClasses kClasses;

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
  int c;
  if (LineFeedAhead(p, e) != nullptr) {
    // The line's LF is in the block: it is split without looking for the
    // block's end, as every scan stops at a line end at the latest.
    for (;;) {
      while (IsBlank(static_cast<unsigned char>(*p))) ++p;
      const char* w = p;
      while (kClasses.word[static_cast<unsigned char>(*p)] != 0) ++p;
      if (p != w) StoreWord(w, static_cast<std::size_t>(p - w), count, words);
      if (IsLineEnd(static_cast<unsigned char>(*p))) break;
    }
    c = static_cast<unsigned char>(*p);
  } else {
    c = peek();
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
  if (FileBuf* fb = AsFileBuf(in)) return GetWordsInBlock(in, *fb, count, words);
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

namespace {

// True when the line [p, e) (which holds no LF) could hold the lone word
// "-1": a '-' that starts a word, then '1' that ends it. A line without one
// cannot be the delimiter, whatever CR or form feed splits it.
bool MayHoldMinusOne(const char* p, const char* e) {
  for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '-', static_cast<std::size_t>(e - q)))) != nullptr;
       ++q) {
    const bool starts = q == p || IsBlank(static_cast<unsigned char>(q[-1])) || IsLineEnd(static_cast<unsigned char>(q[-1]));
    if (starts && e - q >= 2 && q[1] == '1' &&
        (e - q == 2 || IsBlank(static_cast<unsigned char>(q[2])) || IsLineEnd(static_cast<unsigned char>(q[2]))))
      return true;
  }
  return false;
}

// FindNextMinusOne over a file's block buffer: lines that end in the block
// and cannot hold the delimiter are passed over whole; every other line is
// read as GetWordsInLine reads it, so the search stops at the same place.
int FindMinusOneInBlock(std::istream& in, FileBuf& fb, char** words) {
  for (;;) {
    if (!in.good()) return 1;
    const char* p = fb.cur();
    const char* e = fb.end();
    if (p == e) {
      if (!fb.refill()) {
        in.setstate(std::ios_base::eofbit);
        return 1;
      }
      continue;
    }
    const char* lf = LineFeedAhead(p, e);
    if (lf != nullptr && !MayHoldMinusOne(p, lf)) {
      fb.advance_to(lf + 1);
      continue;
    }
    int count = 0;
    GetWordsInBlock(in, fb, count, words);
    if (IsMinusOne(count, words)) return 0;
  }
}

}  // namespace

int FindNextMinusOne(std::istream& in, char** words) {
  if (!in.good()) return 1;
  if (FileBuf* fb = AsFileBuf(in)) return FindMinusOneInBlock(in, *fb, words);
  int count = 0;
  while (GetWordsInLine(in, count, words) == 0) {
    if (IsMinusOne(count, words)) return 0;
  }
  return 1;
}

namespace {

// From a position between datasets, the next dataset whose number line holds
// one word, a number that `wanted` takes; that line is consumed. False when
// the stream ends first.
template <typename Wanted>
bool NextDataset(std::istream& in, char** words, Wanted wanted) {
  for (;;) {
    if (FindNextMinusOne(in, words) != 0) return false;
    int count = 0;
    if (GetWordsInLine(in, count, words) != 0) return false;
    if (count == 1 && wanted(UffToLong(words[0]))) return true;
    const int binary = SkipBinaryDataset(in, count, words);
    if (binary == 1) return false;
    if (binary < 0 && FindNextMinusOne(in, words) != 0) return false;
    if (!in.good()) return false;
  }
}

}  // namespace

int FindNextUff(std::istream& in, int number, char** words) {
  return NextDataset(in, words, [number](long v) { return v == number; }) ? 0 : 1;
}

long FindNextUffOf(std::istream& in, const long* numbers, int n, char** words) {
  long found = -1;
  auto wanted = [&](long v) {
    for (int i = 0; i < n; ++i) {
      if (numbers[i] == v) {
        found = v;
        return true;
      }
    }
    return false;
  };
  return NextDataset(in, words, wanted) ? found : -1;
}

bool UffFileHasDataset(const char* path, long number, char** words) {
  InFile in(path);
  if (!in.is_open()) return false;
  return FindNextUffOf(in, &number, 1, words) == number;
}

namespace {

// Plain decimal words ("-1.23456E-01", "250", "0.5") whose digits make an
// integer below 2^53 and whose power of ten is within 10^22: both are exact
// doubles, and one multiplication or division of exact doubles is correctly
// rounded, so this is the value strtod gives. False for every other word.
bool ExactShortDecimal(const char* p, double& value) {
  static const double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool negative = *p == '-';
  if (negative) ++p;
  // At most 19 digits (leading zeros included): the integer cannot overflow.
  unsigned long long digits = 0;
  int n = 0, fraction = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++n) {
    if (n == 19) return false;
    digits = digits * 10 + static_cast<unsigned>(*p - '0');
  }
  if (*p == '.') {
    for (++p; *p >= '0' && *p <= '9'; ++p, ++n, ++fraction) {
      if (n == 19) return false;
      digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  if (n == 0) return false;
  int exponent = 0;
  if (*p == 'e' || *p == 'E') {
    ++p;
    const bool minus = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    for (int k = 0; *p >= '0' && *p <= '9'; ++p, ++k) {
      if (k == 4) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    if (minus) exponent = -exponent;
  }
  if (*p != '\0' || digits > (1ULL << 53)) return false;
  exponent -= fraction;
  if (exponent < -22 || exponent > 22) return false;
  double v = static_cast<double>(digits);
  v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
  value = negative ? -v : v;
  return true;
}

}  // namespace

double UffToDouble(const char* text) {
  double exact = 0.0;
  if (ExactShortDecimal(text, exact)) return exact;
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

double UffToDoubleD(const char* text) {
  char copy[UFF_WORD_SIZE];
  std::size_t i = 0;
  for (; text[i] != '\0' && i < sizeof copy - 1; ++i) {
    copy[i] = (text[i] == 'D' || text[i] == 'd') ? 'E' : text[i];
  }
  copy[i] = '\0';
  return UffToDouble(copy);
}

bool UffWordToLong(const char* text, long& value) {
  if (text[0] == '\0') return false;
  value = UffToLong(text);
  // Digits only after an optional sign: the word is one integer.
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  if (*p == '\0') return false;
  for (; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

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

int ReadUffValues(std::istream& in, int want, double* values, char** words) {
  int have = 0;
  while (have < want) {
    int count = 0;
    if (GetWordsInLine(in, count, words) != 0) return 1;
    if (IsMinusOne(count, words)) return 3;
    if (count > want - have || count > UFF_MAX_WORDS) return 2;
    for (int i = 0; i < count; ++i) values[have++] = UffToDoubleD(words[i]);
  }
  return 0;
}
