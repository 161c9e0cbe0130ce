// Functions at the nodes of a geometry: matching, shapes at a line, the sum
// of magnitudes and its peaks, and the filling of nodes without a
// measurement (see responses.h).
#include "readers/responses.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "readers/uff_nodes.h"
#include "readers/uff_records.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

using DofKey = std::pair<std::string, int>;

// Degrees of freedom in the order first met, with how many functions name each.
struct DofCount {
  std::map<DofKey, int> index;
  std::vector<std::pair<DofKey, int>> entries;
  void Add(const UffDof& d) {
    const DofKey k(d.node, d.direction);
    auto it = index.find(k);
    if (it == index.end()) {
      index.emplace(k, static_cast<int>(entries.size()));
      entries.push_back({k, 1});
    } else {
      ++entries[static_cast<std::size_t>(it->second)].second;
    }
  }
  // The most named, the first met on a tie.
  UffDof Most() const {
    UffDof d;
    int best = 0;
    for (const auto& e : entries) {
      if (e.second > best) {
        best = e.second;
        d.node = e.first.first;
        d.direction = e.first.second;
      }
    }
    return d;
  }
};

// Nodes by their labels read as integers, the last of a label winning (as
// GetNumNodeOfName does), made when a label is not found as text.
class NumericLabels {
 public:
  int Find(const def_scene& s, const std::string& label) {
    long v = 0;
    if (!UffIntOf(label, v)) return -1;
    if (!built_) {
      built_ = true;
      for (int i = 0; i < s.nbrNodes; ++i) {
        long n = 0;
        if (UffIntOf(s.nodes[i].name, n)) index_[n] = i;
      }
    }
    auto it = index_.find(v);
    return it == index_.end() ? -1 : it->second;
  }

 private:
  bool built_ = false;
  std::unordered_map<long, int> index_;
};

// The abscissas of a function.
std::vector<double> AbscissaOf(const UffFunction& f) {
  std::vector<double> x(static_cast<std::size_t>(f.Count()));
  for (int i = 0; i < f.Count(); ++i) x[static_cast<std::size_t>(i)] = f.X(i);
  return x;
}

bool SameLines(const UffFunction& f, const std::vector<double>& lines) {
  if (static_cast<std::size_t>(f.Count()) != lines.size()) return false;
  for (int i = 0; i < f.Count(); ++i) {
    const double a = f.X(i), b = lines[static_cast<std::size_t>(i)];
    if (std::fabs(a - b) > 1e-9 * std::max(1.0, std::fabs(b))) return false;
  }
  return true;
}

// The function's values on the set's lines: as they stand when sampled
// alike, else interpolated linearly (0 outside its abscissas).
void ValuesOnLines(UffFunction& f, const std::vector<double>& lines, std::vector<std::complex<double>>& v,
                   int& nonFinite) {
  auto finite = [&nonFinite](std::complex<double> z) {
    if (std::isfinite(z.real()) && std::isfinite(z.imag())) return z;
    ++nonFinite;
    return std::complex<double>();
  };
  v.assign(lines.size(), std::complex<double>());
  if (SameLines(f, lines)) {
    for (int i = 0; i < f.Count(); ++i) v[static_cast<std::size_t>(i)] = finite(f.Value(i));
  } else {
    const int n = f.Count();
    int j = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const double x = lines[k];
      if (n == 0 || !(x >= f.X(0)) || !(x <= f.X(n - 1))) continue;
      while (j + 1 < n - 1 && f.X(j + 1) < x) ++j;
      if (n == 1) {
        v[k] = finite(f.Value(0));
        continue;
      }
      const double x0 = f.X(j), x1 = f.X(j + 1);
      const double t = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0;
      v[k] = finite(f.Value(j) * (1.0 - t) + f.Value(j + 1) * t);
    }
  }
  std::vector<double>().swap(f.values);
  std::vector<double>().swap(f.x);
}

}  // namespace

int ResponseSet::LineOf(double x) const {
  if (lines.empty() || !std::isfinite(x)) return lines.empty() ? -1 : 0;
  const auto it = std::lower_bound(lines.begin(), lines.end(), x);
  if (it == lines.begin()) return 0;
  if (it == lines.end()) return LineCount() - 1;
  const int k = static_cast<int>(it - lines.begin());
  return x - lines[static_cast<std::size_t>(k - 1)] <= lines[static_cast<std::size_t>(k)] - x ? k - 1 : k;
}

bool ResponseSet::HasRates() const {
  for (const ResponseChannel& c : channels)
    if (c.quantity == UFF_DATA_VELOCITY || c.quantity == UFF_DATA_ACCELERATION) return true;
  return false;
}

int BuildResponseSet(def_scene& s, const std::vector<char>& lastOfName, const double* dispAxes,
                     UffFunctionFile& file, UffFunctionKind kind, ResponseSet& set) {
  set = ResponseSet();
  set.kind = kind;
  set.measured.assign(static_cast<std::size_t>(s.nbrNodes > 0 ? s.nbrNodes : 0), 0);
  std::vector<int> of;
  for (std::size_t i = 0; i < file.functions.size(); ++i)
    if (file.functions[i].Kind() == kind && file.functions[i].Count() > 0) of.push_back(static_cast<int>(i));
  if (of.empty()) return 0;

  // Which end moves: the one whose degrees of freedom vary.
  DofCount responses, references;
  for (int i : of) {
    responses.Add(file.functions[static_cast<std::size_t>(i)].response);
    references.Add(file.functions[static_cast<std::size_t>(i)].reference);
  }
  set.roving = references.entries.size() > responses.entries.size() ? Roving::References : Roving::Responses;
  set.fixed = set.roving == Roving::References ? responses.Most() : references.Most();

  NumericLabels numeric;
  std::vector<char> taken(static_cast<std::size_t>(3) * set.measured.size(), 0);
  int guess = 0;
  for (int i : of) {
    UffFunction& f = file.functions[static_cast<std::size_t>(i)];
    const bool hammer = set.roving == Roving::References;
    const UffDof& moving = hammer ? f.reference : f.response;
    const UffDof& fixed = hammer ? f.response : f.reference;
    if (fixed != set.fixed) {
      ++set.otherFixed;
      continue;
    }
    const int direction = moving.direction;
    const int axis = direction < 0 ? -direction : direction;
    if (axis < 1 || axis > 3) {
      ++set.notTranslation;
      continue;
    }
    int node = NodeOfLabel(s, lastOfName, moving.node.c_str(), guess);
    if (node < 0) node = numeric.Find(s, moving.node);
    if (node < 0) {
      ++set.offGeometry;
      continue;
    }
    guess = node + 1;
    char& seen = taken[static_cast<std::size_t>(3 * node + axis - 1)];
    if (seen != 0) {
      ++set.repeated;
      continue;
    }
    seen = 1;
    ResponseChannel c;
    c.function = i;
    c.node = node;
    c.direction = direction;
    const double sense = direction < 0 ? -1.0 : 1.0;
    for (int j = 0; j < 3; ++j) {
      const double component = dispAxes != nullptr ? dispAxes[9 * static_cast<std::size_t>(node) + 3 * (axis - 1) + j]
                                                   : (j == axis - 1 ? 1.0 : 0.0);
      c.axis[j] = sense * component;
    }
    c.quantity = f.Quantity();
    c.power = f.type == UFF_FN_AUTO_SPECTRUM || f.type == UFF_FN_PSD;
    c.toSI = f.ToSI(file.info);
    if (!std::isfinite(c.toSI) || !(c.toSI > 0.0)) c.toSI = 1.0;
    if (set.channels.empty()) set.lines = AbscissaOf(f);
    ValuesOnLines(f, set.lines, c.v, set.nonFinite);
    set.measured[static_cast<std::size_t>(node)] = 1;
    set.channels.push_back(std::move(c));
  }
  return static_cast<int>(set.channels.size());
}

std::complex<double> ShownValue(const ResponseSet& set, const ResponseChannel& c, int line, bool asDisplacement) {
  std::complex<double> v = c.v[static_cast<std::size_t>(line)] * c.toSI;
  if (!asDisplacement || set.kind != UffFunctionKind::Frequency) return v;
  const bool acceleration = c.quantity == UFF_DATA_ACCELERATION, velocity = c.quantity == UFF_DATA_VELOCITY;
  if (!acceleration && !velocity) return v;
  const double w = kTwoPi * set.lines[static_cast<std::size_t>(line)];
  if (w == 0.0 || !std::isfinite(w)) return std::complex<double>();
  if (c.power) return v / (acceleration ? w * w * w * w : w * w);
  return acceleration ? v / (-w * w) : v / std::complex<double>(0.0, w);
}

void ShapeAtLine(const ResponseSet& set, int line, bool asDisplacement, int nodes, std::vector<std::complex<double>>& u) {
  u.assign(3 * static_cast<std::size_t>(nodes > 0 ? nodes : 0), std::complex<double>());
  if (line < 0 || line >= set.LineCount()) return;
  for (const ResponseChannel& c : set.channels) {
    if (c.node < 0 || c.node >= nodes) continue;
    const std::complex<double> v = ShownValue(set, c, line, asDisplacement);
    for (int a = 0; a < 3; ++a) u[3 * static_cast<std::size_t>(c.node) + a] += v * c.axis[a];
  }
}

std::vector<double> SumOfMagnitudes(const ResponseSet& set, bool asDisplacement) {
  const std::size_t n = set.lines.size();
  std::vector<double> sum(n, 0.0);
  // |shown value| = |value| * toSI * the magnitude of the conversion, which
  // depends only on the line and the kind of quantity: made once a kind.
  std::vector<double> factors[5];  // as is; ÷ω; ÷ω²; ÷ω⁴ (÷ω² twice is the squared velocity)
  const bool convert = asDisplacement && set.kind == UffFunctionKind::Frequency;
  auto factor = [&](int power) -> const std::vector<double>& {
    std::vector<double>& f = factors[power];
    if (f.empty()) {
      f.resize(n);
      for (std::size_t k = 0; k < n; ++k) {
        const double w = kTwoPi * set.lines[k];
        f[k] = w == 0.0 || !std::isfinite(w) ? 0.0 : 1.0 / std::pow(std::fabs(w), power);
      }
    }
    return f;
  };
  for (const ResponseChannel& c : set.channels) {
    int power = 0;
    if (convert && c.quantity == UFF_DATA_ACCELERATION) power = c.power ? 4 : 2;
    if (convert && c.quantity == UFF_DATA_VELOCITY) power = c.power ? 2 : 1;
    const std::complex<double>* v = c.v.data();
    const double scale = c.toSI;
    if (power == 0) {
      for (std::size_t k = 0; k < n; ++k) sum[k] += std::sqrt(std::norm(v[k])) * scale;
    } else {
      const double* f = factor(power).data();
      for (std::size_t k = 0; k < n; ++k) sum[k] += std::sqrt(std::norm(v[k])) * scale * f[k];
    }
  }
  return sum;
}

std::vector<SpectrumPeak> FindSpectrumPeaks(const std::vector<double>& lines, const std::vector<double>& sum,
                                            double prominence, int limit) {
  std::vector<SpectrumPeak> peaks;
  const std::size_t n = std::min(lines.size(), sum.size());
  if (n < 3) return peaks;
  const double low = -1e300;
  std::vector<double> l(n);
  for (std::size_t k = 0; k < n; ++k) l[k] = sum[k] > 0.0 && std::isfinite(sum[k]) ? std::log10(sum[k]) : low;
  std::vector<std::pair<double, std::size_t>> found;  // prominence, line
  for (std::size_t k = 1; k + 1 < n; ++k) {
    if (!(l[k] > l[k - 1] && l[k] >= l[k + 1]) || l[k] == low) continue;
    // The lowest point on each side before higher ground (or the end).
    double leftMin = l[k], rightMin = l[k];
    for (std::size_t j = k; j-- > 0;) {
      if (l[j] > l[k]) break;
      leftMin = std::min(leftMin, l[j]);
    }
    for (std::size_t j = k + 1; j < n; ++j) {
      if (l[j] > l[k]) break;
      rightMin = std::min(rightMin, l[j]);
    }
    const double rise = l[k] - std::max(leftMin, rightMin);
    if (rise >= prominence) found.push_back({rise, k});
  }
  std::sort(found.begin(), found.end(),
            [](const std::pair<double, std::size_t>& a, const std::pair<double, std::size_t>& b) {
              return a.first > b.first || (a.first == b.first && a.second < b.second);
            });
  if (limit >= 0 && found.size() > static_cast<std::size_t>(limit)) found.resize(static_cast<std::size_t>(limit));
  std::sort(found.begin(), found.end(),
            [](const std::pair<double, std::size_t>& a, const std::pair<double, std::size_t>& b) {
              return a.second < b.second;
            });
  for (const auto& p : found) {
    const std::size_t k = p.second;
    SpectrumPeak peak;
    peak.line = static_cast<int>(k);
    peak.frequency = lines[k];
    peak.value = sum[k];
    // Half-power points: where the sum falls to 1/sqrt(2) of the peak,
    // before it rises above the peak again.
    const double half = sum[k] / std::sqrt(2.0);
    double f1 = -1.0, f2 = -1.0;
    for (std::size_t j = k; j-- > 0;) {
      if (sum[j] > sum[k]) break;
      if (sum[j] <= half) {
        f1 = lines[j] + (lines[j + 1] - lines[j]) * (half - sum[j]) / (sum[j + 1] - sum[j]);
        break;
      }
    }
    for (std::size_t j = k + 1; j < n; ++j) {
      if (sum[j] > sum[k]) break;
      if (sum[j] <= half) {
        f2 = lines[j - 1] + (lines[j] - lines[j - 1]) * (sum[j - 1] - half) / (sum[j - 1] - sum[j]);
        break;
      }
    }
    if (f1 >= 0.0 && f2 > f1 && lines[k] > 0.0) peak.damping = (f2 - f1) / (2.0 * lines[k]);
    peaks.push_back(peak);
  }
  return peaks;
}

FillPlan PlanFill(const def_scene& s, const double* positions, const std::vector<char>& measured) {
  FillPlan plan;
  const int n = s.nbrNodes;
  if (n <= 0 || positions == nullptr || measured.size() != static_cast<std::size_t>(n)) return plan;
  std::vector<std::vector<int>> next(static_cast<std::size_t>(n));
  auto link = [&](int a, int b) {
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
    next[static_cast<std::size_t>(a)].push_back(b);
    next[static_cast<std::size_t>(b)].push_back(a);
  };
  for (int e = 0; e < s.nbrEdges; ++e) link(s.edges[e].node1, s.edges[e].node2);
  for (int f = 0; f < s.nbrSides; ++f) {
    const def_side& side = s.sides[f];
    for (int v = 0; v < side.nbrVertices; ++v) link(side.vertices[v], side.vertices[(v + 1) % side.nbrVertices]);
  }
  for (std::vector<int>& list : next) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  std::vector<char> known(measured.begin(), measured.end());
  std::vector<int> wave;
  for (int i = 0; i < n; ++i) {
    if (known[static_cast<std::size_t>(i)]) continue;
    for (int j : next[static_cast<std::size_t>(i)])
      if (known[static_cast<std::size_t>(j)]) {
        wave.push_back(i);
        break;
      }
  }
  while (!wave.empty()) {
    const std::size_t first = plan.steps.size();
    for (int i : wave) {
      FillPlan::Step step;
      step.node = i;
      double total = 0.0;
      const double* p = positions + 3 * static_cast<std::size_t>(i);
      std::vector<FillPlan::Source> coincident;
      for (int j : next[static_cast<std::size_t>(i)]) {
        if (!known[static_cast<std::size_t>(j)]) continue;
        const double* q = positions + 3 * static_cast<std::size_t>(j);
        const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                   (p[2] - q[2]) * (p[2] - q[2]));
        if (!(d > 0.0)) {
          coincident.push_back({j, 1.0});
        } else if (std::isfinite(d)) {
          step.from.push_back({j, 1.0 / d});
          total += 1.0 / d;
        }
      }
      // A neighbour at the same place gives its value alone.
      if (!coincident.empty()) {
        step.from.swap(coincident);
        total = static_cast<double>(step.from.size());
      }
      if (step.from.empty() || !(total > 0.0) || !std::isfinite(total)) continue;
      for (FillPlan::Source& src : step.from) src.weight /= total;
      plan.steps.push_back(std::move(step));
    }
    // Nodes of this wave count as known for the next one only.
    std::vector<int> following;
    for (std::size_t k = first; k < plan.steps.size(); ++k) known[static_cast<std::size_t>(plan.steps[k].node)] = 1;
    for (std::size_t k = first; k < plan.steps.size(); ++k)
      for (int j : next[static_cast<std::size_t>(plan.steps[k].node)])
        if (!known[static_cast<std::size_t>(j)]) following.push_back(j);
    std::sort(following.begin(), following.end());
    following.erase(std::unique(following.begin(), following.end()), following.end());
    wave.swap(following);
  }
  return plan;
}

void ApplyFill(const FillPlan& plan, std::vector<std::complex<double>>& u) {
  for (const FillPlan::Step& step : plan.steps) {
    std::complex<double> v[3];
    for (const FillPlan::Source& src : step.from)
      for (int a = 0; a < 3; ++a) v[a] += src.weight * u[3 * static_cast<std::size_t>(src.node) + a];
    for (int a = 0; a < 3; ++a) u[3 * static_cast<std::size_t>(step.node) + a] = v[a];
  }
}
