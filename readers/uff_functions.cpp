// Measured functions of universal files: datasets 58 and 58b read in one pass
// with the file's 151, 164 and its 2414 results; values of text functions
// taken straight from the file's blocks.
#include "readers/uff_functions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>

#include "readers/file_reader.h"
#include "readers/uff_progress.h"
#include "readers/uff_records.h"
#include "readers/uff_results.h"
#include "readers/uff_text.h"

namespace {

// --- Numbers -------------------------------------------------------------------

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\f'; }
constexpr bool IsSeparator(char c) { return IsBlank(c) || IsLineEnd(c); }

// A number written as formats write them ("-1.23456E-01", "0.5", "3",
// "1.0D+02"): digits whose integer is below 2^53 and a power of ten within
// 10^22 convert exactly with one multiplication or division, the value a
// correctly rounded conversion gives. False for every other word.
inline bool ShortDecimal(const char* p, const char* e, double& value) {
  static const double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  bool negative = false;
  if (p != e && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::uint64_t digits = 0;
  int n = 0, fraction = 0;
  for (; p != e && static_cast<unsigned>(*p - '0') < 10; ++p, ++n) {
    if (n == 19) return false;
    digits = digits * 10 + static_cast<unsigned>(*p - '0');
  }
  if (p != e && *p == '.') {
    for (++p; p != e && static_cast<unsigned>(*p - '0') < 10; ++p, ++n, ++fraction) {
      if (n == 19) return false;
      digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
  }
  if (n == 0) return false;
  int exponent = 0;
  if (p != e && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    ++p;
    bool minus = false;
    if (p != e && (*p == '-' || *p == '+')) minus = *p++ == '-';
    if (p == e || static_cast<unsigned>(*p - '0') >= 10) return false;
    for (int k = 0; p != e && static_cast<unsigned>(*p - '0') < 10; ++p, ++k) {
      if (k == 4) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    if (minus) exponent = -exponent;
  }
  if (p != e || digits > (std::uint64_t(1) << 53)) return false;
  exponent -= fraction;
  if (exponent < -22 || exponent > 22) return false;
  double v = static_cast<double>(digits);
  v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
  value = negative ? -v : v;
  return true;
}

// Any other number: a correctly rounded conversion of the word (D
// exponents read as E). False when the word is no number.
bool LongDecimal(const char* p, const char* e, double& value) {
  char copy[64];
  if (e - p >= static_cast<long>(sizeof copy) || p == e) return false;
  std::size_t n = 0;
  for (const char* q = p; q != e; ++q) copy[n++] = (*q == 'D' || *q == 'd') ? 'E' : *q;
  const char* s = copy;
  if (*s == '+') ++s;
  if (s == copy + n) return false;
  const std::from_chars_result r = std::from_chars(s, copy + n, value);
  return r.ec == std::errc() && r.ptr == copy + n;
}

inline bool ParseNumber(const char* p, const char* e, double& value) {
  return ShortDecimal(p, e, value) || LongDecimal(p, e, value);
}

// --- Values of text functions ---------------------------------------------------

// Reads numbers straight from the file's blocks; the stream's position is
// brought up to date when the scanner ends.
class ValueScanner {
 public:
  enum Result { kDone, kClosed, kEnd, kBad };

  explicit ValueScanner(InFile& in) : in_(in), fb_(in.file()), p_(fb_.cur()), e_(fb_.end()) {}
  ~ValueScanner() {
    fb_.advance_to(p_);
    if (atEnd_) in_.setstate(std::ios_base::eofbit);
  }
  ValueScanner(const ValueScanner&) = delete;
  ValueScanner& operator=(const ValueScanner&) = delete;

  // Appends numbers to `out` until it holds `want` of them: kDone then;
  // kClosed when the closing "-1" line comes first (it is consumed); kEnd
  // when the file ends first; kBad at a word that is no number.
  Result Read(std::size_t want, std::vector<double>& out) {
    while (out.size() < want) {
      std::string_view word;
      const Result r = NextWord(word);
      if (r != kDone) return r;
      double v;
      if (!ParseNumber(word.data(), word.data() + word.size(), v)) return kBad;
      out.push_back(v);
    }
    return kDone;
  }
  // After the values: kClosed when the closing "-1" line follows, kBad when
  // more values do, kEnd when the file ends.
  Result Closing() {
    std::string_view word;
    const Result r = NextWord(word);
    return r == kDone ? kBad : r;
  }

 private:
  // False at the end of the file.
  bool Fill() {
    fb_.advance_to(p_);
    if (!fb_.refill()) {
      p_ = e_ = fb_.cur();
      atEnd_ = true;
      return false;
    }
    p_ = fb_.cur();
    e_ = fb_.end();
    return true;
  }

  // The next word: kDone with it, kClosed at the delimiter line, kEnd, kBad
  // for a word too long to be a number.
  Result NextWord(std::string_view& word) {
    for (;;) {
      if (p_ == e_ && !Fill()) return kEnd;
      const char c = *p_;
      if (IsBlank(c)) {
        ++p_;
      } else if (IsLineEnd(c)) {
        ++p_;
        lineStart_ = true;
      } else {
        break;
      }
    }
    const char* s = p_;
    const char* t = s;
    while (t != e_ && !IsSeparator(*t)) ++t;
    if (t != e_) {
      word = std::string_view(s, static_cast<std::size_t>(t - s));
      p_ = t;
    } else {
      // The word runs to the block's end: gathered into the scanner's own
      // buffer across the next block.
      std::size_t n = 0;
      for (;;) {
        while (p_ != e_ && !IsSeparator(*p_)) {
          if (n == sizeof word_) return kBad;
          word_[n++] = *p_++;
        }
        if (p_ != e_ || !Fill()) break;
      }
      word = std::string_view(word_, n);
    }
    const bool first = lineStart_;
    lineStart_ = false;
    if (first && word == "-1" && RestOfLineBlank()) return kClosed;
    return kDone;
  }

  // Passes the blanks after a word; true (the line ends passed too) when
  // the line ends there.
  bool RestOfLineBlank() {
    for (;;) {
      if (p_ == e_ && !Fill()) return true;
      if (!IsBlank(*p_)) break;
      ++p_;
    }
    if (!IsLineEnd(*p_)) return false;
    for (;;) {
      if (p_ == e_ && !Fill()) return true;
      if (!IsLineEnd(*p_)) return true;
      ++p_;
    }
  }

  InFile& in_;
  FileBuf& fb_;
  const char* p_;
  const char* e_;
  bool atEnd_ = false;
  bool lineStart_ = true;
  char word_[64];
};

// --- Records ----------------------------------------------------------------------

bool AllInts(const std::vector<std::string_view>& w, std::initializer_list<int> at, long* out) {
  int k = 0;
  for (int i : at) {
    if (i >= static_cast<int>(w.size()) || !UffIntOf(w[static_cast<std::size_t>(i)], out[k])) return false;
    ++k;
  }
  return true;
}

bool FitsInt(long v) { return v >= -2147483647L && v <= 2147483647L; }

std::string NodeText(long node) { return std::to_string(node); }

void SetRecord6(UffFunction& f, const long* v, std::string_view responseEntity, std::string_view referenceEntity) {
  f.type = static_cast<int>(v[0]);
  f.functionId = v[1];
  f.version = v[2];
  f.loadCase = v[3];
  f.response.node = NodeText(v[4]);
  f.response.direction = static_cast<int>(v[5]);
  f.reference.node = NodeText(v[6]);
  f.reference.direction = static_cast<int>(v[7]);
  f.responseEntity = std::string(responseEntity);
  f.referenceEntity = std::string(referenceEntity);
}

bool ValidRecord6(const long* v) {
  for (int i = 0; i < 8; ++i)
    if (!FitsInt(v[i])) return false;
  return v[5] >= -6 && v[5] <= 6 && v[7] >= -6 && v[7] <= 6;
}

// Reads `want` numbers of a binary function into `out`, by the byte order
// and precision given.
void ConvertBinary(const unsigned char* b, std::size_t want, bool big, bool doubles, std::vector<double>& out) {
  const std::size_t size = doubles ? 8 : 4;
  out.resize(want);
  for (std::size_t i = 0; i < want; ++i, b += size) {
    std::uint64_t u = 0;
    for (std::size_t k = 0; k < size; ++k) {
      const std::size_t shift = 8 * (big ? size - 1 - k : k);
      u |= static_cast<std::uint64_t>(b[k]) << shift;
    }
    if (doubles) {
      double d;
      std::memcpy(&d, &u, sizeof d);
      out[i] = d;
    } else {
      const std::uint32_t w = static_cast<std::uint32_t>(u);
      float fl;
      std::memcpy(&fl, &w, sizeof fl);
      out[i] = fl;
    }
  }
}

// --- The reader -------------------------------------------------------------------

class FunctionReader {
 public:
  FunctionReader(InFile& in, char** words, UffFunctionFile& file) : in_(in), words_(words), file_(file) {}

  void Run() {
    UffResultSeries statics(UffFunctionKind::Static), transient(UffFunctionKind::Time),
        response(UffFunctionKind::Frequency);
    UffResultSeries* series[3] = {&statics, &transient, &response};
    UffDatasetLine d;
    bool header = false, units = false;
    int results = 0;
    while (NextUffDataset(in_, d, words_)) {
      bool closed = false;
      if (d.number == 58) {
        closed = Function(d);
      } else if ((d.number == 151 && !header) || (d.number == 164 && !units)) {
        closed = Info(d.number);
        (d.number == 151 ? header : units) = true;
      } else if (d.number == 2414) {
        std::string what;
        ++results;
        const UffResultRead r = ReadUffResult2414(in_, words_, series, closed, what);
        if (r == UffResultRead::Read) {
          ++file_.results2414;
          UffOut() << "Result " << results << ": " << what.c_str() << '\n';
        } else if (r == UffResultRead::Damaged) {
          ++file_.damaged;
          UffOut() << "Result " << results << " skipped: its records are cut short or unreadable\n";
        }
      } else {
        if (!SkipUffDataset(in_, d, words_)) break;
        closed = true;
      }
      if (!closed && FindNextMinusOne(in_, words_) != 0) break;
      if (!in_.good()) break;
    }
    int number = file_.datasets58 + 1;
    for (UffResultSeries* s : series) {
      s->MoveInto(file_.functions, number);
      number = static_cast<int>(file_.functions.size()) + 1;
    }
  }

 private:
  // Dataset 58 or 58b from after its number line. Returns whether its
  // closing "-1" was read.
  bool Function(const UffDatasetLine& d) {
    const int n = ++file_.datasets58;
    UffFunction f;
    f.number = n;
    f.binary = d.binary;
    // Records 1 to 11 as they stand (empty ones included); a binary dataset
    // says how many lines of text it has.
    const long textLines = d.binary ? d.textLines : 11;
    std::string records[11];
    for (long k = 0; k < textLines; ++k) {
      std::string line;
      if (!ReadUffRecord(in_, line, d.binary)) return Skip(n, "the file ends inside its header", true);
      if (!d.binary && IsUffDelimiter(line)) return Skip(n, "its header ends at record " + std::to_string(k + 1), true);
      if (k < 11) records[k] = line;
    }
    if (textLines < 11) return SkipBinary(d, n, "its header has fewer than 11 records");
    for (int k = 0; k < 5; ++k) f.id[k] = UffTrimmedRecord(records[k]);
    if (!ParseUffRecord6(records[5], f)) return SkipBinary(d, n, "record 6 cannot be read");
    if (f.Kind() == UffFunctionKind::Unused) {
      ++file_.unusedTypes;
      UffOut() << "Function " << n << ": type " << f.type << " not used\n";
      return SkipRest(d);
    }
    if (!ParseUffRecord7(records[6], f)) return SkipBinary(d, n, "record 7 cannot be read");
    ParseUffAxis(records[7], f.abscissa);
    ParseUffAxis(records[8], f.ordinate);
    ParseUffAxis(records[9], f.denominator);
    ParseUffAxis(records[10], f.zAxis);

    const long long points = f.points;
    const int perPoint = (f.Complex() ? 2 : 1) + (f.even ? 0 : 1);
    const long long want = points * perPoint;
    std::vector<double> raw;
    bool closed = false;
    if (d.binary) {
      if (!ReadBinary(d, n, f, want, raw, closed)) return closed;
    } else {
      // Each value takes at least two characters: a count beyond that is
      // not reserved for.
      const long long left = Remaining();
      raw.reserve(static_cast<std::size_t>(want < left / 2 + 1 ? want : left / 2 + 1));
      ValueScanner scan(in_);
      const ValueScanner::Result r = scan.Read(static_cast<std::size_t>(want), raw);
      if (r != ValueScanner::kDone) {
        const long long lines = static_cast<long long>(raw.size()) / perPoint;
        if (r == ValueScanner::kBad)
          return Skip(n, "a value that is no number after " + std::to_string(lines) + " of " + std::to_string(points) +
                             " lines", false);
        return Skip(n, std::string(r == ValueScanner::kEnd ? "the file ends" : "its values end") + " after " +
                           std::to_string(lines) + " of " + std::to_string(points) + " lines",
                    r == ValueScanner::kClosed);
      }
      const ValueScanner::Result c = scan.Closing();
      if (c == ValueScanner::kBad) return Skip(n, "more values than its header gives", false);
      closed = c == ValueScanner::kClosed;
    }
    // Abscissas of uneven functions come first in each point.
    if (!f.even) {
      f.x.resize(static_cast<std::size_t>(points));
      f.values.resize(static_cast<std::size_t>(points) * (f.Complex() ? 2 : 1));
      std::size_t j = 0;
      for (long long i = 0; i < points; ++i) {
        f.x[static_cast<std::size_t>(i)] = raw[static_cast<std::size_t>(i * perPoint)];
        for (int k = 1; k < perPoint; ++k) f.values[j++] = raw[static_cast<std::size_t>(i * perPoint + k)];
      }
    } else {
      f.values.swap(raw);
    }
    UffOut() << "Function " << n << ": type " << f.type << ", response " << f.response.Text().c_str()
             << ", reference " << f.reference.Text().c_str() << ", " << static_cast<long long>(points) << " lines\n";
    file_.functions.push_back(std::move(f));
    return closed;
  }

  // The values of a 58b: `want` numbers of the precision of the ordinate
  // data type, in the dataset's byte order. False (the function skipped,
  // `closed` telling whether the dataset's "-1" was read) when they cannot be.
  bool ReadBinary(const UffDatasetLine& d, int n, const UffFunction& f, long long want, std::vector<double>& out,
                  bool& closed) {
    closed = false;
    const long long size = f.Double() ? 8 : 4;
    if (d.byteOrder != 1 && d.byteOrder != 2) {
      closed = SkipBinary(d, n, "its byte order " + std::to_string(d.byteOrder) + " is unknown");
      return false;
    }
    if (d.floatFormat != 2) {
      closed = SkipBinary(d, n, "its floating-point format " + std::to_string(d.floatFormat) + " is not IEEE 754");
      return false;
    }
    if (d.bytes > Remaining()) {
      closed = Skip(n, "the file ends inside its values", false);
      return false;
    }
    if (want > d.bytes / size) {
      closed = SkipBinary(d, n, "its " + std::to_string(d.bytes) + " bytes hold fewer values than its header gives");
      return false;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(want * size));
    in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in_.gcount() != static_cast<std::streamsize>(bytes.size())) {
      closed = Skip(n, "the file ends inside its values", false);
      return false;
    }
    ConvertBinary(bytes.data(), static_cast<std::size_t>(want), d.byteOrder == 2, f.Double(), out);
    const long long rest = d.bytes - want * size;
    if (rest > 0) in_.ignore(static_cast<std::streamsize>(rest));
    closed = FindNextMinusOne(in_, words_) == 0;
    return true;
  }

  long long Remaining() { return static_cast<long long>(in_.file().identity().size) - in_.tell(); }

  // A function left out with its progress line; returns `closed`.
  bool Skip(int n, const std::string& why, bool closed) {
    ++file_.damaged;
    UffOut() << "Function " << n << " skipped: " << why.c_str() << '\n';
    return closed;
  }
  // The same, past a binary dataset's bytes first (their count is known).
  bool SkipBinary(const UffDatasetLine& d, int n, const std::string& why) {
    Skip(n, why, false);
    return SkipRest(d);
  }
  // Passes a function's values: a binary one's bytes, then the "-1".
  bool SkipRest(const UffDatasetLine& d) {
    if (d.binary) {
      if (d.bytes > Remaining()) return false;
      for (long long left = d.bytes; left > 0;) {
        const std::streamsize step = left > (1 << 30) ? (1 << 30) : static_cast<std::streamsize>(left);
        in_.ignore(step);
        if (in_.gcount() != step) return false;
        left -= step;
      }
    }
    return FindNextMinusOne(in_, words_) == 0;
  }

  // Datasets 151 and 164: their records up to the "-1".
  bool Info(long number) {
    std::string records[8];
    int count = 0;
    std::string line;
    bool closed = false;
    while (ReadUffRecord(in_, line)) {
      if (IsUffDelimiter(line)) {
        closed = true;
        break;
      }
      if (count < 8) records[count++] = line;
    }
    if (number == 151)
      ParseUff151(records, count, file_.info);
    else
      ParseUff164(records, count, file_.info);
    return closed;
  }

  InFile& in_;
  char** words_;
  UffFunctionFile& file_;
};

}  // namespace

// --- Records -------------------------------------------------------------------------

bool ParseUffRecord6(const std::string& line, UffFunction& f) {
  std::vector<std::string_view> w;
  UffWordsOf(line, w);
  long v[8];
  if (w.size() == 10 && AllInts(w, {0, 1, 2, 3, 5, 6, 8, 9}, v) && ValidRecord6(v)) {
    SetRecord6(f, v, w[4], w[7]);
    return true;
  }
  if (w.size() == 8 && AllInts(w, {0, 1, 2, 3, 4, 5, 6, 7}, v) && ValidRecord6(v)) {
    SetRecord6(f, v, std::string_view(), std::string_view());
    return true;
  }
  // By columns: I5, I10, I5, I10, 1X, 10A1, I10, I4, 1X, 10A1, I10, I4.
  static const std::size_t kFrom[8] = {1, 6, 16, 21, 42, 52, 67, 77};
  static const std::size_t kWidth[8] = {5, 10, 5, 10, 10, 4, 10, 4};
  for (int i = 0; i < 8; ++i)
    if (!UffIntOf(UffColumns(line, kFrom[i], kWidth[i]), v[i])) return false;
  if (!ValidRecord6(v)) return false;
  SetRecord6(f, v, UffColumns(line, 32, 10), UffColumns(line, 57, 10));
  return true;
}

bool ParseUffRecord7(const std::string& line, UffFunction& f) {
  std::vector<std::string_view> w;
  UffWordsOf(line, w);
  long type = 0, count = 0, spacing = 0;
  double r[3] = {0.0, 0.0, 0.0};
  bool ok = w.size() == 6 && UffIntOf(w[0], type) && UffIntOf(w[1], count) && UffIntOf(w[2], spacing) &&
            UffRealOf(w[3], r[0]) && UffRealOf(w[4], r[1]) && UffRealOf(w[5], r[2]);
  if (!ok) {
    // By columns: 3I10, 3E13.5.
    ok = UffIntOf(UffColumns(line, 1, 10), type) && UffIntOf(UffColumns(line, 11, 10), count) &&
         UffIntOf(UffColumns(line, 21, 10), spacing) && UffRealOf(UffColumns(line, 31, 13), r[0]) &&
         UffRealOf(UffColumns(line, 44, 13), r[1]);
    if (ok && !UffRealOf(UffColumns(line, 57, 13), r[2])) r[2] = 0.0;
  }
  if (!ok) return false;
  if (type != 2 && type != 4 && type != 5 && type != 6) return false;
  if (count < 1 || count > 0x7fffffffL / 4) return false;
  if (spacing != 0 && spacing != 1) return false;
  if (spacing == 1 && (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !(r[1] > 0.0))) return false;
  f.ordinateType = static_cast<int>(type);
  f.even = spacing == 1;
  f.xMin = f.even ? r[0] : 0.0;
  f.xStep = f.even ? r[1] : 0.0;
  f.zValue = std::isfinite(r[2]) ? r[2] : 0.0;
  f.points = count;
  return true;
}

void ParseUffAxis(const std::string& line, UffAxis& axis) {
  std::vector<std::string_view> w;
  UffWordsOf(line, w);
  long v[4] = {0, 0, 0, 0};
  // The integers by their columns (I10, 3I5) when the record is laid out so,
  // else as its first four words.
  bool columns = line.size() >= 25;
  for (int i = 0; columns && i < 4; ++i)
    columns = UffIntOf(UffColumns(line, i == 0 ? 1 : 11 + 5 * (i - 1), i == 0 ? 10 : 5), v[i]);
  if (!columns) {
    for (int i = 0; i < 4; ++i)
      if (i >= static_cast<int>(w.size()) || !UffIntOf(w[static_cast<std::size_t>(i)], v[i])) v[i] = 0;
  }
  for (long& x : v)
    if (!FitsInt(x)) x = 0;
  axis.dataType = static_cast<int>(v[0]);
  axis.lengthExponent = static_cast<int>(v[1]);
  axis.forceExponent = static_cast<int>(v[2]);
  axis.temperatureExponent = static_cast<int>(v[3]);
  if (columns && line.size() > 26) {
    axis.label = std::string(UffColumns(line, 27, 20));
    axis.units = std::string(UffColumns(line, 48, 20));
  } else {
    axis.label = w.size() > 4 ? std::string(w[4]) : std::string();
    axis.units = w.size() > 5 ? std::string(w[5]) : std::string();
  }
}

// --- Functions -------------------------------------------------------------------------

int UffAxis::LengthExponent() const {
  if (lengthExponent != 0 || forceExponent != 0 || temperatureExponent != 0) return lengthExponent;
  return dataType == UFF_DATA_DISPLACEMENT || dataType == UFF_DATA_VELOCITY || dataType == UFF_DATA_ACCELERATION ? 1
                                                                                                                 : 0;
}

int UffAxis::ForceExponent() const {
  if (lengthExponent != 0 || forceExponent != 0 || temperatureExponent != 0) return forceExponent;
  return dataType == UFF_DATA_FORCE ? 1 : 0;
}

std::string UffDof::Text() const {
  static const char* const kAxes[7] = {"", "X", "Y", "Z", "RX", "RY", "RZ"};
  if (direction == 0 || direction < -6 || direction > 6) return node;
  return node + (direction < 0 ? "-" : "+") + kAxes[direction < 0 ? -direction : direction];
}

std::complex<double> UffFunction::Value(int i) const {
  const std::size_t k = static_cast<std::size_t>(i);
  return Complex() ? std::complex<double>(values[2 * k], values[2 * k + 1]) : std::complex<double>(values[k], 0.0);
}

UffFunctionKind UffKindOfType(int type) {
  switch (type) {
    case UFF_FN_TIME: return UffFunctionKind::Time;
    case UFF_FN_AUTO_SPECTRUM:
    case UFF_FN_CROSS_SPECTRUM:
    case UFF_FN_FRF:
    case UFF_FN_TRANSMISSIBILITY:
    case UFF_FN_PSD:
    case UFF_FN_SPECTRUM: return UffFunctionKind::Frequency;
    default: return UffFunctionKind::Unused;
  }
}

UffFunctionKind UffFunction::Kind() const {
  if (dataset == 2414) return type == 0 ? UffFunctionKind::Static : UffKindOfType(type);
  return UffKindOfType(type);
}

double UffFunction::ToSI(const UffFileInfo& units) const {
  return units.ToSI(ordinate.LengthExponent() - denominator.LengthExponent(),
                    ordinate.ForceExponent() - denominator.ForceExponent());
}

int ReadUffFunctions(const char* path, UffFunctionFile& file) {
  file = UffFunctionFile();
  const long long errors = FileReadErrors();
  int status = UFF_FUNCTIONS_READ;
  try {
    InFile in(path == nullptr ? "" : path);
    if (!in.is_open()) {
      status = UFF_FUNCTIONS_UNREADABLE;
    } else {
      WordTable table;
      if (table.words == nullptr) throw std::bad_alloc();
      FunctionReader reader(in, table.words, file);
      reader.Run();
      UffOut() << "Number of functions:" << static_cast<long long>(file.functions.size()) << '\n';
    }
  } catch (const std::bad_alloc&) {
    file.functions.clear();
    file.functions.shrink_to_fit();
    status = UFF_FUNCTIONS_NO_MEMORY;
  }
  if (FileReadErrors() != errors) status = UFF_FUNCTIONS_UNREADABLE;
  UffOut().Flush();
  return status;
}
