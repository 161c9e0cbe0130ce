// Header (151) and units (164) of universal files, and their texts made fit
// to be shown.
#include "readers/uff_info.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "readers/file_reader.h"
#include "readers/uff_records.h"
#include "readers/uff_text.h"

namespace {

// Relative tolerance of a millionth of b. A factor of 1000 matches anything from 999.999 to
// 1000.001, and a b of 0 matches only an exact 0.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::fabs(b); }

// The length of a valid UTF-8 sequence starting at s[i] (2 to 4), else 0.
std::size_t Utf8Length(const std::string& s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  unsigned min = 0;
  unsigned v = 0;
  // Lead bytes 0xC0, 0xC1 and 0xF5 and above are refused, because they can only start overlong or
  // out-of-range sequences.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, min = 0x80, v = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, min = 0x800, v = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, min = 0x10000, v = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the string gives 0, so its lead byte falls to the Latin-1
  // case of UffDisplayText.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    v = (v << 6) | (d & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), code points past U+10FFFF and the
  // surrogates.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string UffFileInfo::LengthUnit() const {
  static const struct {
    double factor;
    const char* name;
  } kUnits[] = {{1.0, "m"}, {1000.0, "mm"}, {100.0, "cm"}, {1.0 / 0.0254, "in"}, {1.0 / 0.3048, "ft"}};
  for (const auto& u : kUnits)
    if (Near(lengthFactor, u.factor)) return u.name;
  return "units";
}

// Example: millimetres (1000) and a force factor of 1, for length exponent 1 and force exponent
// -1, give 1/(1000 × 1) = 0.001.
double UffFileInfo::ToSI(int lengthExponent, int forceExponent) const {
  // Values divided by a factor per unit of each dimension.
  return 1.0 / (std::pow(lengthFactor, lengthExponent) * std::pow(forceFactor, forceExponent));
}

void ParseUff151(const std::string* records, int count, UffFileInfo& info) {
  // Records are numbered from 1; one past count reads as empty.
  auto record = [&](int k) { return k <= count ? UffTrimmedRecord(records[k - 1]) : std::string(); };
  info.hasHeader = true;
  info.model = record(1);
  info.description = record(2);
  // Records 6 and 7 win over 3 and 4 unless they are empty.
  info.program = record(6).empty() ? record(3) : record(6);
  info.date = record(7).empty() ? record(4) : record(7);
}

bool ParseUff164(const std::string* records, int count, UffFileInfo& info) {
  if (count < 2) return false;
  std::vector<std::string_view> words;
  UffWordsOf(records[0], words);
  long code = 1;
  // Record 1 must begin with an integer code, else nothing in info changes.
  if (words.empty() || !UffIntOf(words[0], code)) return false;
  // The factors: the first three numbers after record 1, wherever their
  // lines break.
  double factors[3];
  int have = 0;
  for (int k = 1; k < count && have < 3; ++k) {
    std::vector<std::string_view> w;
    UffWordsOf(records[k], w);
    for (std::string_view word : w) {
      if (have == 3) break;
      // Any unreadable word among the first three fails the whole dataset.
      if (!UffRealOf(word, factors[have])) return false;
      ++have;
    }
  }
  if (have < 3) return false;
  // Only length and force must be finite and positive; the third number only has to parse.
  for (double f : {factors[0], factors[1]})
    if (!std::isfinite(f) || !(f > 0.0)) return false;
  info.hasUnits = true;
  // Codes outside 0 to 99 are kept as 0.
  info.unitsCode = code < 0 || code > 99 ? 0 : static_cast<int>(code);
  // The description stands between the code and the temperature mode: the
  // columns 11 to 30 of the record as formats write it, else the words
  // between the first and the last.
  std::string_view text;
  if (records[0].size() >= 30) {
    text = UffColumns(records[0], 11, 20);
  } else if (words.size() >= 3) {
    // The span runs from the second word to the end of the next-to-last one, with the blanks
    // between them as the record has them.
    const char* from = words[1].data();
    const char* to = words[words.size() - 2].data() + words[words.size() - 2].size();
    text = std::string_view(from, static_cast<std::size_t>(to - from));
  }
  info.unitsText = std::string(text);
  info.lengthFactor = factors[0];
  info.forceFactor = factors[1];
  return true;
}

UffFileInfo ReadUffFileInfo(const char* path) {
  UffFileInfo info;
  InFile in(path);
  if (!in.is_open()) return info;
  WordTable table;
  // The one exception the reader lets out, for a word table it could not allocate.
  if (table.words == nullptr) throw std::bad_alloc();
  UffDatasetLine d;
  bool header = false, units = false;
  // Only a dataset's first eight records are kept; later lines are read and dropped.
  std::string records[8];
  while (!(header && units) && NextUffDataset(in, d, table.words)) {
    if ((d.number == 151 && !header) || (d.number == 164 && !units)) {
      int n = 0;
      bool closed = false;
      std::string line;
      while (ReadUffRecord(in, line)) {
        if (IsUffDelimiter(line)) {
          closed = true;
          break;
        }
        if (n < 8) records[n++] = line;
      }
      if (d.number == 151) {
        ParseUff151(records, n, info);
        header = true;
      } else {
        // Its result is not checked: a 164 that fails still ends the search for units, so no later
        // 164 is tried.
        ParseUff164(records, n, info);
        units = true;
      }
      // No delimiter means the input ran out inside the dataset, so reading stops there.
      if (!closed) break;
    } else if (!SkipUffDataset(in, d, table.words)) {
      break;
    }
  }
  return info;
}

// Control bytes become blanks, valid UTF-8 is copied as it is, and any other byte is taken as
// Latin-1. A lone 0xE9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
std::string UffDisplayText(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c < 0x80) {
      out.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
      ++i;
      continue;
    }
    const std::size_t n = Utf8Length(raw, i);
    if (n > 0) {
      out.append(raw, i, n);
      i += n;
      continue;
    }
    // Latin-1: the byte is the code point. The C1 controls become blanks.
    if (c < 0xA0) {
      out.push_back(' ');
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    ++i;
  }
  // Blanks at either end are trimmed, including those left by control bytes.
  std::size_t a = 0, b = out.size();
  while (a < b && out[a] == ' ') ++a;
  while (b > a && out[b - 1] == ' ') --b;
  return out.substr(a, b - a);
}

// Builds "model - description (program, date), units mm", leaving out empty parts and their
// separators.
std::string UffInfoLine(const UffFileInfo& info) {
  std::string line;
  if (info.hasHeader) {
    line = UffDisplayText(info.model);
    const std::string description = UffDisplayText(info.description);
    if (!description.empty()) line += (line.empty() ? "" : " - ") + description;
    const std::string program = UffDisplayText(info.program), date = UffDisplayText(info.date);
    if (!program.empty() || !date.empty())
      line += " (" + program + (!program.empty() && !date.empty() ? ", " : "") + date + ")";
  }
  if (info.hasUnits) line += std::string(line.empty() ? "" : ", ") + "units " + info.LengthUnit();
  return line;
}
