// Straight runs of edges for the fast drawing: edges joined at the nodes
// where they continue each other, walked end to end and checked straight.
#include "scene/edge_runs.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace {

constexpr int kMostEdgesAtAJoin = 32;
constexpr double kOpposite = -0.999999;  // cosine of two directions taken as opposite
constexpr double kStraight = 1e-5;       // distance off the line, as a share of its length

// Unit direction from node a to node b; false when they coincide.
bool Direction(const def_node* nodes, int a, int b, double u[3]) {
  const double d[3] = {nodes[b].x - nodes[a].x, nodes[b].y - nodes[a].y, nodes[b].z - nodes[a].z};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(len > 0.0) || !std::isfinite(len)) return false;
  for (int k = 0; k < 3; ++k) u[k] = d[k] / len;
  return true;
}

// Nodes first..end-1 of `run` lie in order on the line between its ends.
bool Straight(const def_node* nodes, const int* run, int count) {
  const def_node& a = nodes[run[0]];
  const def_node& b = nodes[run[count - 1]];
  const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (!(len2 > 0.0) || !std::isfinite(len2)) return false;
  const double tol2 = kStraight * kStraight * len2;
  double previous = 0.0;
  for (int k = 1; k + 1 < count; ++k) {
    const def_node& p = nodes[run[k]];
    const double v[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
    const double t = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / len2;
    if (!(t > previous) || !(t < 1.0)) return false;
    double off2 = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double o = v[c] - t * d[c];
      off2 += o * o;
    }
    if (!(off2 <= tol2)) return false;
    previous = t;
  }
  return true;
}

}  // namespace

namespace {

// Joins each edge end to at most one other edge end at the same node: one
// of the same colour leaving it in a direction whose cosine with its own is
// at most `opposite`. A node of more than kMostEdgesAtAJoin edges joins none.
std::vector<int> JoinEnds(const std::vector<int>& edges, const def_node* nodes, int nodeCount, double opposite) {
  const size_t count = edges.size() / 3;
  // The edge ends at every node (2 * edge + end), as offsets into one array.
  std::vector<int> first(static_cast<size_t>(nodeCount) + 1, 0);
  for (size_t e = 0; e < count; ++e)
    for (int end = 0; end < 2; ++end) ++first[static_cast<size_t>(edges[3 * e + end]) + 1];
  for (int n = 0; n < nodeCount; ++n) first[n + 1] += first[n];
  std::vector<int> ends(2 * count);
  {
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (size_t e = 0; e < count; ++e)
      for (int end = 0; end < 2; ++end) ends[fill[edges[3 * e + end]]++] = static_cast<int>(2 * e) + end;
  }
  std::vector<int> joined(2 * count, -1);
  for (int n = 0; n < nodeCount; ++n) {
    const int from = first[n], to = first[n + 1];
    if (to - from < 2 || to - from > kMostEdgesAtAJoin) continue;
    double dir[kMostEdgesAtAJoin][3];
    bool has[kMostEdgesAtAJoin];
    for (int k = from; k < to; ++k) {
      const int e = ends[k] / 2, end = ends[k] % 2;
      // Outwards: from this node to the edge's other end.
      has[k - from] = Direction(nodes, n, edges[3 * e + (1 - end)], dir[k - from]);
    }
    for (int i = from; i < to; ++i) {
      if (!has[i - from] || joined[ends[i]] >= 0) continue;
      // The most opposite of the free ends that qualify.
      int best = -1;
      double bestCos = opposite;
      for (int j = i + 1; j < to; ++j) {
        if (!has[j - from] || joined[ends[j]] >= 0) continue;
        const int ei = ends[i] / 2, ej = ends[j] / 2;
        if (ei == ej || edges[3 * ei + 2] != edges[3 * ej + 2]) continue;
        const double* a = dir[i - from];
        const double* b = dir[j - from];
        const double c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        if (c > bestCos) continue;
        best = j;
        bestCos = c;
        if (opposite <= kOpposite) break;  // straight runs: the first that qualifies
      }
      if (best < 0) continue;
      joined[ends[i]] = ends[best];
      joined[ends[best]] = ends[i];
    }
  }
  return joined;
}

// Walks every chain of joined edges from an end joined to nothing, handing
// `chain` its nodes, its edges and the end of its first edge it starts from;
// edges left over (loops) go to `alone` one by one.
template <class Chain, class Alone>
void WalkChains(const std::vector<int>& edges, const std::vector<int>& joined, Chain chain, Alone alone) {
  const size_t count = edges.size() / 3;
  std::vector<char> done(count, 0);
  std::vector<int> run, runEdges;
  for (size_t e0 = 0; e0 < count; ++e0) {
    if (done[e0]) continue;
    int startEnd = -1;
    if (joined[2 * e0] < 0) startEnd = 0;
    else if (joined[2 * e0 + 1] < 0) startEnd = 1;
    if (startEnd < 0) continue;
    run.clear();
    runEdges.clear();
    run.push_back(edges[3 * e0 + startEnd]);
    int e = static_cast<int>(e0), in = startEnd;
    for (;;) {
      done[e] = 1;
      runEdges.push_back(e);
      run.push_back(edges[3 * e + (1 - in)]);
      const int next = joined[2 * e + (1 - in)];
      if (next < 0 || done[next / 2]) break;
      e = next / 2;
      in = next % 2;
    }
    chain(run, runEdges, static_cast<int>(e0), startEnd);
  }
  for (size_t e = 0; e < count; ++e)
    if (!done[e]) alone(static_cast<int>(e));
}

// The fewest lines through the nodes of `run` that pass within `tolerance`
// of every node between their ends (Douglas-Peucker, with a stack of its
// own: a chain may hold every node of a model), as (node, node, colour).
void Simplify(const def_node* nodes, const std::vector<int>& run, double tolerance, int colour,
              std::vector<int>& lines) {
  std::vector<std::pair<size_t, size_t>> pending{{0, run.size() - 1}};
  std::vector<std::pair<size_t, size_t>> done;
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    const def_node& a = nodes[run[from]];
    const def_node& b = nodes[run[to]];
    const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double worst = -1.0;
    size_t at = from;
    for (size_t k = from + 1; k < to; ++k) {
      const def_node& p = nodes[run[k]];
      const double v[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
      double t = len2 > 0.0 ? (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / len2 : 0.0;
      t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
      double off2 = 0.0;
      for (int c = 0; c < 3; ++c) off2 += (v[c] - t * d[c]) * (v[c] - t * d[c]);
      if (!std::isfinite(off2)) off2 = HUGE_VAL;  // not a number counts as the worst
      if (off2 > worst) {
        worst = off2;
        at = k;
      }
    }
    if (to - from < 2 || worst <= tolerance * tolerance) {
      done.emplace_back(from, to);
      continue;
    }
    // The second half waits below the first: lines come out in chain order.
    pending.emplace_back(at, to);
    pending.emplace_back(from, at);
  }
  for (const auto& [from, to] : done) lines.insert(lines.end(), {run[from], run[to], colour});
}

}  // namespace

void FindEdgeRuns(const std::vector<int>& edges, const def_node* nodes, int nodeCount, EdgeRuns& out) {
  out = EdgeRuns();
  if (edges.size() / 3 == 0 || nodeCount <= 0) return;
  const std::vector<int> joined = JoinEnds(edges, nodes, nodeCount, kOpposite);
  out.runStarts.push_back(0);
  auto emit = [&](int a, int b, int colour) { out.lines.insert(out.lines.end(), {a, b, colour}); };
  WalkChains(
      edges, joined,
      [&](const std::vector<int>& run, const std::vector<int>& runEdges, int e0, int startEnd) {
        if (runEdges.size() >= 2 && Straight(nodes, run.data(), static_cast<int>(run.size()))) {
          // Pointing the way its first edge points (cylinders then turn their
          // facets as that edge's do).
          if (startEnd == 0) emit(run.front(), run.back(), edges[3 * e0 + 2]);
          else emit(run.back(), run.front(), edges[3 * e0 + 2]);
          out.runNodes.insert(out.runNodes.end(), run.begin(), run.end());
          out.runStarts.push_back(static_cast<int>(out.runNodes.size()));
          out.edgesInRuns += static_cast<int>(runEdges.size());
        } else {
          for (int k : runEdges) emit(edges[3 * k], edges[3 * k + 1], edges[3 * k + 2]);
        }
      },
      [&](int e) { emit(edges[3 * e], edges[3 * e + 1], edges[3 * e + 2]); });
}

void SimplifiedEdgeLines(const std::vector<int>& edges, const def_node* nodes, int nodeCount, double tolerance,
                         std::vector<int>& lines) {
  lines.clear();
  if (edges.size() / 3 == 0 || nodeCount <= 0) return;
  // Edges that meet at less than 30 degrees from straight continue each other.
  const std::vector<int> joined = JoinEnds(edges, nodes, nodeCount, -0.866);
  WalkChains(
      edges, joined,
      [&](const std::vector<int>& run, const std::vector<int>&, int e0, int) {
        Simplify(nodes, run, tolerance, edges[3 * e0 + 2], lines);
      },
      [&](int e) { lines.insert(lines.end(), {edges[3 * e], edges[3 * e + 1], edges[3 * e + 2]}); });
}

bool EdgeRunsStraight(const EdgeRuns& runs, const def_node* nodes) {
  for (size_t r = 0; r + 1 < runs.runStarts.size(); ++r) {
    const int from = runs.runStarts[r], to = runs.runStarts[r + 1];
    if (!Straight(nodes, runs.runNodes.data() + from, to - from)) return false;
  }
  return true;
}
