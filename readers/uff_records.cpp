// Records of universal files read as they stand: physical lines, their
// words and columns, numbers in whole words, and the walk over datasets.
#include "readers/uff_records.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "readers/uff_text.h"

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

bool ReadUffRecord(std::istream& in, std::string& line, bool lineFeedOnly) {
  line.clear();
  if (!in.good()) return false;
  std::streambuf* sb = in.rdbuf();
  const int eof = std::char_traits<char>::eof();
  int c = sb->sgetc();
  if (c == eof) {
    in.setstate(std::ios_base::eofbit);
    return false;
  }
  while (c != eof && c != '\n' && (lineFeedOnly || c != '\r')) {
    if (line.size() < UFF_RECORD_KEEP) line.push_back(static_cast<char>(c));
    c = sb->snextc();
  }
  if (c == '\r') c = sb->snextc();
  if (c == '\n') c = sb->snextc();
  if (lineFeedOnly && !line.empty() && line.back() == '\r') line.pop_back();
  if (c == eof) in.setstate(std::ios_base::eofbit);
  return true;
}

bool IsUffDelimiter(std::string_view line) {
  std::size_t a = 0, b = line.size();
  while (a < b && IsBlank(line[a])) ++a;
  while (b > a && IsBlank(line[b - 1])) --b;
  return b - a == 2 && line[a] == '-' && line[a + 1] == '1';
}

void UffWordsOf(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < n && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
}

std::string_view UffColumns(std::string_view line, std::size_t from, std::size_t width) {
  if (from < 1 || from > line.size()) return std::string_view();
  std::string_view s = line.substr(from - 1, width);
  std::size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::string UffTrimmedRecord(std::string_view line) {
  std::size_t b = line.size();
  while (b > 0 && IsBlank(line[b - 1])) --b;
  return std::string(line.substr(0, b));
}

bool UffIntOf(std::string_view word, long& value) {
  const char* p = word.data();
  const char* e = p + word.size();
  if (p != e && *p == '+') ++p;
  if (p == e) return false;
  long v = 0;
  const std::from_chars_result r = std::from_chars(p, e, v);
  if (r.ec != std::errc() || r.ptr != e) return false;
  value = v;
  return true;
}

bool UffRealOf(std::string_view word, double& value) {
  // Words of a record are short; a longer one is no number of a format.
  char copy[64];
  if (word.empty() || word.size() >= sizeof copy) return false;
  std::size_t n = 0;
  for (char c : word) copy[n++] = (c == 'D' || c == 'd') ? 'E' : c;
  copy[n] = '\0';
  const char* p = copy;
  if (*p == '+') ++p;
  if (*p == '\0') return false;
  double v = 0.0;
  const std::from_chars_result r = std::from_chars(p, copy + n, v);
  if (r.ec != std::errc() || r.ptr != copy + n) return false;
  value = v;
  return true;
}

namespace {

// The number line's words as a dataset: "58b" and the four fields after it
// make a binary dataset when they are counts (as SkipBinaryDataset reads
// them, so that both walks pair the same delimiters).
void ParseNumberLine(const std::vector<std::string_view>& w, UffDatasetLine& d) {
  d = UffDatasetLine();
  if (w.empty()) return;
  if (w[0] == "58b") {
    long lines = 0;
    long long bytes = 0;
    const std::string_view b = w.size() >= 5 ? w[4] : std::string_view();
    const std::from_chars_result r =
        std::from_chars(b.data(), b.data() + b.size(), bytes);
    if (w.size() >= 5 && UffIntOf(w[3], lines) && lines >= 0 && lines <= 1000 && !b.empty() &&
        r.ec == std::errc() && r.ptr == b.data() + b.size() && bytes >= 0) {
      d.number = 58;
      d.binary = true;
      d.textLines = lines;
      d.bytes = bytes;
      if (!UffIntOf(w[1], d.byteOrder)) d.byteOrder = 0;
      if (!UffIntOf(w[2], d.floatFormat)) d.floatFormat = 0;
    }
    return;
  }
  long n = 0;
  if (w.size() == 1 && UffIntOf(w[0], n)) d.number = n;
}

}  // namespace

bool NextUffDataset(std::istream& in, UffDatasetLine& dataset, char** words) {
  if (FindNextMinusOne(in, words) != 0) return false;
  std::string line;
  if (!ReadUffRecord(in, line)) return false;
  std::vector<std::string_view> w;
  UffWordsOf(line, w);
  ParseNumberLine(w, dataset);
  return true;
}

bool SkipUffDataset(std::istream& in, const UffDatasetLine& dataset, char** words) {
  if (dataset.binary) {
    std::string line;
    for (long i = 0; i < dataset.textLines; ++i)
      if (!ReadUffRecord(in, line, true)) return false;
    for (long long left = dataset.bytes; left > 0;) {
      const std::streamsize step = left > (1 << 30) ? (1 << 30) : static_cast<std::streamsize>(left);
      in.ignore(step);
      if (in.gcount() != step) return false;
      left -= step;
    }
  }
  return FindNextMinusOne(in, words) == 0;
}
