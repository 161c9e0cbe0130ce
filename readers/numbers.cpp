// Formatted number extraction without iostreams' locale machinery: the
// characters a "C" locale extraction takes, then a correctly rounded
// conversion (the same value as strtod/strtof in the "C" locale).
#include "readers/numbers.h"

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

bool FitsInFloat(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

namespace {

inline bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text of one number as extraction gathers it: an optional sign, leading
// zeros folded into one, digits with at most one decimal point, and an
// exponent (e or E after at least one digit, with an optional sign).
class Gathered {
 public:
  void push(char c) {
    if (len_ < sizeof small_) {
      small_[len_++] = c;
    } else {
      if (big_.empty()) big_.assign(small_, len_);
      big_.push_back(c);
      ++len_;
    }
  }
  const char* data() const { return big_.empty() ? small_ : big_.c_str(); }
  std::size_t size() const { return len_; }
  // NUL-terminated copy for the C library.
  std::string str() const { return std::string(data(), len_); }

  bool valid = false;     // digits in the mantissa, and in the exponent if any
  bool mayOverflow = true;

 private:
  char small_[96];
  std::size_t len_ = 0;
  std::string big_;
};

// The characters of one number; false when the stream was not good or held
// only white space (the state is then set as extraction sets it).
bool Gather(std::istream& in, Gathered& g, bool& atEnd) {
  atEnd = false;
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  std::streambuf* sb = in.rdbuf();
  const int eof = std::char_traits<char>::eof();
  int c = sb->sgetc();
  while (c != eof && IsSpace(c)) c = sb->snextc();
  if (c == eof) {
    in.setstate(std::ios::eofbit | std::ios::failbit);
    return false;
  }
  bool testeof = false;
  if (c == '+' || c == '-') {
    g.push(static_cast<char>(c));
    c = sb->snextc();
    if (c == eof) testeof = true;
  }
  bool mantissa = false;
  while (!testeof && c == '0') {
    if (!mantissa) {
      g.push('0');
      mantissa = true;
    }
    c = sb->snextc();
    if (c == eof) testeof = true;
  }
  bool dec = false, sci = false, expDigits = false;
  int intSig = 0;       // integer digits from the first non-zero one
  bool nonZero = false;
  long exponent = 0;
  bool expNegative = false;
  while (!testeof) {
    if (c >= '0' && c <= '9') {
      g.push(static_cast<char>(c));
      if (sci) {
        expDigits = true;
        if (exponent < 100000) exponent = exponent * 10 + (c - '0');
      } else {
        mantissa = true;
        if (c != '0') nonZero = true;
        if (!dec && nonZero && intSig < 100000) ++intSig;
      }
    } else if (c == '.' && !dec && !sci) {
      g.push('.');
      dec = true;
    } else if ((c == 'e' || c == 'E') && !sci && mantissa) {
      g.push('e');
      sci = true;
      c = sb->snextc();
      if (c == eof) {
        testeof = true;
        break;
      }
      if (c == '+' || c == '-') {
        g.push(static_cast<char>(c));
        expNegative = c == '-';
      } else {
        continue;
      }
    } else {
      break;
    }
    c = sb->snextc();
    if (c == eof) testeof = true;
  }
  g.valid = mantissa && (!sci || expDigits);
  const long magnitude = intSig + (sci ? (expNegative ? -exponent : exponent) : 0);
  g.mayOverflow = nonZero && magnitude > 37;
  atEnd = testeof;
  return true;
}

template <typename T>
T FromText(const Gathered& g, bool& ok) {
  const char* first = g.data();
  const char* last = first + g.size();
  if (first < last && *first == '+') ++first;
  T v = 0;
  const std::from_chars_result r = std::from_chars(first, last, v);
  if (r.ec == std::errc() && r.ptr == last) {
    ok = true;
    return v;
  }
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: the C library says which, as extraction sees it.
    const std::string s = g.str();
    char* end = nullptr;
    if constexpr (sizeof(T) == sizeof(float)) {
      v = strtof_l(s.c_str(), &end, CLocale());
    } else {
      v = strtod_l(s.c_str(), &end, CLocale());
    }
    ok = end != s.c_str() && *end == '\0';
    return ok ? v : T(0);
  }
  ok = false;
  return T(0);
}

// The value of a gathered number when it has at most 15 significant digits
// and a small power of ten: the digits are exact as a double and so is the
// power, so one multiplication or division rounds correctly (the same value
// as a full conversion). False for anything else.
bool SimpleDecimal(const Gathered& g, double& v) {
  static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = g.data();
  const char* end = p + g.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  unsigned long long digits = 0;
  int significant = 0, scale = 0;
  bool point = false;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    const int d = *p - '0';
    if (digits == 0 && d == 0) {
      if (point) --scale;
      continue;
    }
    if (++significant > 15) return false;
    digits = digits * 10 + static_cast<unsigned>(d);
    if (point) --scale;
  }
  if (p < end) {
    ++p;
    bool expNegative = false;
    if (p < end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
    int e = 0;
    for (; p < end; ++p) {
      if (e > 1000) return false;
      e = e * 10 + (*p - '0');
    }
    scale += expNegative ? -e : e;
  }
  if (scale < -22 || scale > 22) return false;
  const double m = static_cast<double>(digits);
  v = scale >= 0 ? m * kPowers[scale] : m / kPowers[-scale];
  if (negative) v = -v;
  return true;
}

long long gExtractions = 0;

template <typename T>
bool Extract(std::istream& in, T& v) {
  ++gExtractions;
  Gathered g;
  bool atEnd = false;
  // Nothing to read: the value is left as it was, as extraction leaves it.
  if (!Gather(in, g, atEnd)) return false;
  bool ok = false;
  T value = g.valid ? FromText<T>(g, ok) : T(0);
  std::ios::iostate state = std::ios::goodbit;
  if (!ok) {
    value = 0;
    state |= std::ios::failbit;
  } else if (std::isinf(value)) {
    value = value > 0 ? std::numeric_limits<T>::max() : -std::numeric_limits<T>::max();
    state |= std::ios::failbit;
  }
  if (atEnd) state |= std::ios::eofbit;
  v = value;
  if (state != std::ios::goodbit) in.setstate(state);
  return !in.fail();
}

}  // namespace

bool ExtractNumber(std::istream& in, double& v) { return Extract(in, v); }
bool ExtractNumber(std::istream& in, float& v) { return Extract(in, v); }

long long NumberExtractions() { return gExtractions; }

bool SkipFloat(std::istream& in, bool* large, double* value) {
  ++gExtractions;
  Gathered g;
  bool atEnd = false;
  if (value != nullptr) *value = std::numeric_limits<double>::quiet_NaN();
  if (!Gather(in, g, atEnd)) return false;
  bool ok = g.valid;
  if (ok && value != nullptr) {
    double v = 0.0;
    bool converted = SimpleDecimal(g, v);
    if (!converted) v = FromText<double>(g, converted);
    if (converted) *value = v;
  }
  if (ok && g.mayOverflow) {
    if (large != nullptr) *large = true;
    const float v = FromText<float>(g, ok);
    if (ok && std::isinf(v)) ok = false;
  }
  std::ios::iostate state = ok ? std::ios::goodbit : std::ios::failbit;
  if (atEnd) state |= std::ios::eofbit;
  if (state != std::ios::goodbit) in.setstate(state);
  return !in.fail();
}
