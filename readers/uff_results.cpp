// FE results of dataset 2414 that are not modes (static, transient and
// frequency response analyses) gathered into series and turned into
// functions at nodes.
#include "readers/uff_results.h"

#include <cmath>
#include <cstdio>

#include "readers/uff_text.h"

namespace {

// Result types the series take: displacement, velocity, acceleration.
bool MotionResult(long type) { return type == 8 || type == 11 || type == 12; }

// The series an analysis type belongs to: 0 static, 1 transient, 2
// frequency response; -1 none.
int SeriesOf(long analysis) {
  if (analysis == 1 || analysis == 9) return 0;
  if (analysis == 4) return 1;
  if (analysis == 5) return 2;
  return -1;
}

bool EvenlySpaced(const std::vector<double>& x) {
  if (x.size() < 2) return false;
  const double step = x[1] - x[0];
  if (!(step > 0.0) || !std::isfinite(step)) return false;
  for (std::size_t i = 2; i < x.size(); ++i)
    if (std::fabs(x[i] - (x[0] + step * static_cast<double>(i))) > 1e-9 * std::fabs(step) * static_cast<double>(i))
      return false;
  return true;
}

}  // namespace

void UffResultSeries::BeginLine(double x, int quantity, bool complex) {
  abscissa_.push_back(x);
  if (quantity_ == 0) quantity_ = quantity;
  lineComplex_ = complex;
  if (complex && !complex_ && kind_ == UffFunctionKind::Frequency) {
    // Values of earlier lines become pairs with an imaginary part of 0.
    for (std::vector<double>& v : values_) {
      std::vector<double> pairs(2 * v.size(), 0.0);
      for (std::size_t i = 0; i < v.size(); ++i) pairs[2 * i] = v[i];
      v.swap(pairs);
    }
    complex_ = true;
  }
}

void UffResultSeries::Add(const char* label, const double* values) {
  const std::size_t per = complex_ ? 6 : 3;
  auto found = slotOf_.find(label);
  int slot;
  if (found == slotOf_.end()) {
    slot = static_cast<int>(labels_.size());
    slotOf_.emplace(label, slot);
    labels_.emplace_back(label);
    values_.emplace_back();
  } else {
    slot = found->second;
  }
  std::vector<double>& v = values_[static_cast<std::size_t>(slot)];
  const std::size_t line = abscissa_.size() - 1;
  // A node named twice on a line keeps its first values.
  if (v.size() > line * per) return;
  v.resize(line * per, 0.0);
  for (int a = 0; a < 3; ++a) {
    // Complex values on a real series keep their real part.
    const double re = lineComplex_ ? values[2 * a] : values[a];
    const double im = lineComplex_ ? values[2 * a + 1] : 0.0;
    v.push_back(re);
    if (complex_) v.push_back(im);
  }
}

void UffResultSeries::EndLine() {
  const std::size_t per = complex_ ? 6 : 3;
  for (std::vector<double>& v : values_) v.resize(abscissa_.size() * per, 0.0);
}

void UffResultSeries::DropLine() {
  if (abscissa_.empty()) return;
  abscissa_.pop_back();
  EndLine();
}

void UffResultSeries::MoveInto(std::vector<UffFunction>& out, int number) {
  const bool even = EvenlySpaced(abscissa_);
  const std::size_t lines = abscissa_.size();
  const std::size_t per = complex_ ? 6 : 3;
  for (std::size_t s = 0; s < labels_.size(); ++s) {
    for (int a = 0; a < 3; ++a) {
      UffFunction f;
      f.number = number++;
      f.dataset = 2414;
      f.type = kind_ == UffFunctionKind::Time ? UFF_FN_TIME : kind_ == UffFunctionKind::Frequency ? UFF_FN_FRF : 0;
      f.response.node = labels_[s];
      f.response.direction = a + 1;
      f.ordinateType = complex_ ? 6 : 4;
      f.ordinate.dataType = quantity_;
      f.abscissa.dataType = kind_ == UffFunctionKind::Time        ? UFF_DATA_TIME
                            : kind_ == UffFunctionKind::Frequency ? UFF_DATA_FREQUENCY
                                                                  : 0;
      f.id[0] = kind_ == UffFunctionKind::Static ? "Static result" : kind_ == UffFunctionKind::Time ? "Transient result"
                                                                                                 : "Frequency response";
      if (even) {
        f.even = true;
        f.xMin = abscissa_[0];
        f.xStep = abscissa_[1] - abscissa_[0];
      } else {
        f.even = false;
        f.x = abscissa_;
      }
      const std::vector<double>& v = values_[s];
      f.values.reserve(lines * (complex_ ? 2 : 1));
      for (std::size_t l = 0; l < lines; ++l) {
        if (complex_) {
          f.values.push_back(v[l * per + 2 * static_cast<std::size_t>(a)]);
          f.values.push_back(v[l * per + 2 * static_cast<std::size_t>(a) + 1]);
        } else {
          f.values.push_back(v[l * per + static_cast<std::size_t>(a)]);
        }
      }
      out.push_back(std::move(f));
    }
    std::vector<double>().swap(values_[s]);
  }
}

UffResultRead ReadUffResult2414(std::istream& in, char** words, UffResultSeries* series[3], bool& closed,
                                std::string& what) {
  closed = false;
  int count = 0;
  long v = 0;
  auto next = [&]() {
    if (GetWordsInLine(in, count, words) != 0) return false;
    if (IsMinusOne(count, words)) {
      closed = true;
      return false;
    }
    return true;
  };
  // Record 1 label, record 2 name, record 3 location (1: data at nodes).
  if (!next() || !next() || !next()) return UffResultRead::Damaged;
  if (count != 1 || !UffWordToLong(words[0], v) || v != 1) return UffResultRead::Other;
  // Records 4 to 8: five lines of text (empty ones merged into the line
  // before); record 9: the first line of six integers.
  long f[6] = {};
  bool found = false;
  for (int i = 0; i < 6 && !found; ++i) {
    if (!next()) return UffResultRead::Damaged;
    if (count != 6) continue;
    found = true;
    for (int k = 0; k < 6 && found; ++k) found = UffWordToLong(words[k], f[k]);
  }
  if (!found) return UffResultRead::Other;
  // Model type, analysis type, data characteristic (2 translations, 3 with
  // rotations), result type, data type (2, 4 real; 5, 6 complex), values a node.
  const int which = SeriesOf(f[1]);
  if (which < 0 || (f[0] != 0 && f[0] != 1) || (f[2] != 2 && f[2] != 3) || !MotionResult(f[3]))
    return UffResultRead::Other;
  if ((f[4] != 2 && f[4] != 4 && f[4] != 5 && f[4] != 6) || f[5] != (f[2] == 3 ? 6 : 3))
    return UffResultRead::Other;
  const bool complex = f[4] == 5 || f[4] == 6;
  // Record 10: design set, iteration, solution set, boundary condition, load
  // set, mode, time step, frequency numbers. Record 11: two integers.
  // Records 12 and 13: twelve reals, time and frequency the first two.
  long loadSet = 0;
  if (!next()) return UffResultRead::Damaged;
  if (count >= 5) UffWordToLong(words[4], loadSet);
  if (!next()) return UffResultRead::Damaged;
  double r[12];
  const int got = ReadUffValues(in, 12, r, words);
  if (got == 3) closed = true;
  if (got != 0) return UffResultRead::Damaged;
  UffResultSeries& s = *series[which];
  char text[96];
  double x = 0.0;
  if (which == 0) {
    x = static_cast<double>(s.Lines() + 1);
    std::snprintf(text, sizeof text, "static, load set %ld", loadSet);
  } else {
    x = which == 1 ? r[0] : r[1];
    if (!std::isfinite(x)) return UffResultRead::Damaged;
    std::snprintf(text, sizeof text, which == 1 ? "transient, time %g s" : "frequency response, %g Hz", x);
  }
  what = text;
  s.BeginLine(x, static_cast<int>(f[3]), complex);
  const int want = static_cast<int>(f[5]) * (complex ? 2 : 1);
  double values[12];
  bool damaged = false;
  for (;;) {
    if (GetWordsInLine(in, count, words) != 0) {
      damaged = true;
      break;
    }
    if (IsMinusOne(count, words)) {
      closed = true;
      break;
    }
    if (count == 0) continue;
    // The node label, then its values on as many lines as they take.
    char label[UFF_WORD_SIZE];
    std::snprintf(label, sizeof label, "%s", words[0]);
    const int rv = ReadUffValues(in, want, values, words);
    if (rv != 0) {
      if (rv == 3) closed = true;
      damaged = true;
      break;
    }
    s.Add(label, values);
  }
  if (damaged) {
    s.DropLine();
    return UffResultRead::Damaged;
  }
  s.EndLine();
  return UffResultRead::Read;
}
