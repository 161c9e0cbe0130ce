// Functions at the nodes of a geometry, on small scenes made here: which end
// of a set moves (roving responses or roving hammer), what is left out and
// why, directions along the nodes' axes, functions put on one set of lines,
// values shown as displacements, the sum's peaks and the filling of nodes
// without a measurement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "readers/responses.h"
#include "readers/uff_nodes.h"

namespace {

using C = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586476925286766559;

// A row of n nodes labelled 1..n along x, one edge between neighbours
// (edges: pairs of indices; default the chain).
struct Row {
  def_scene s;
  std::vector<char> lastOfName;
  std::vector<double> positions;
  explicit Row(int n, std::vector<std::pair<int, int>> edges = {}) {
    s.nodes = new def_node[static_cast<std::size_t>(n)];
    s.nbrNodes = n;
    for (int i = 0; i < n; ++i) {
      std::snprintf(s.nodes[i].name, sizeof s.nodes[i].name, "%d", i + 1);
      s.nodes[i].x = i;
      s.nodes[i].y = s.nodes[i].z = 0.0;
      positions.insert(positions.end(), {double(i), 0.0, 0.0});
    }
    if (edges.empty())
      for (int i = 0; i + 1 < n; ++i) edges.push_back({i, i + 1});
    s.edges = new def_edge[edges.size()];
    s.nbrEdges = static_cast<int>(edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e) {
      s.edges[e].node1 = edges[e].first;
      s.edges[e].node2 = edges[e].second;
      s.edges[e].color = 1;
      s.edges[e].name[0] = '\0';
    }
    MarkLastOfName(s, lastOfName);
  }
};

// A frequency function of 5 lines (0, 1, 2, 3, 4 Hz) from `response` to
// `reference` with the value v at every line.
UffFunction Frf(const std::string& response, int rd, const std::string& reference, int fd, C v = C(1.0, 0.5),
                int quantity = UFF_DATA_DISPLACEMENT) {
  UffFunction f;
  f.type = UFF_FN_FRF;
  f.response = {response, rd};
  f.reference = {reference, fd};
  f.ordinateType = 5;
  f.even = true;
  f.xMin = 0.0;
  f.xStep = 1.0;
  f.ordinate.dataType = quantity;
  for (int i = 0; i < 5; ++i) f.values.insert(f.values.end(), {v.real(), v.imag()});
  return f;
}

ResponseSet Match(Row& row, std::vector<UffFunction> functions, const double* axes = nullptr) {
  UffFunctionFile file;
  file.functions = std::move(functions);
  ResponseSet set;
  BuildResponseSet(row.s, row.lastOfName, axes, file, UffFunctionKind::Frequency, set);
  return set;
}

// --- Which end moves --------------------------------------------------------------

struct RovingCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> dofs;  // response, reference ("node:direction")
  Roving roving;
  const char* fixed;
  int channels, otherFixed;
};
void PrintTo(const RovingCase& c, std::ostream* os) { *os << c.name; }

class RovingTest : public ::testing::TestWithParam<RovingCase> {};

std::pair<std::string, int> Dof(const std::string& text) {
  const std::size_t colon = text.find(':');
  return {text.substr(0, colon), std::stoi(text.substr(colon + 1))};
}

TEST_P(RovingTest, TheEndWhoseDegreesOfFreedomVaryMoves) {
  const RovingCase& c = GetParam();
  Row row(6);
  std::vector<UffFunction> fs;
  for (const auto& p : c.dofs) {
    const auto r = Dof(p.first), f = Dof(p.second);
    fs.push_back(Frf(r.first, r.second, f.first, f.second));
  }
  const ResponseSet set = Match(row, fs);
  EXPECT_EQ(set.roving, c.roving);
  EXPECT_EQ(set.fixed.Text(), c.fixed);
  EXPECT_EQ(static_cast<int>(set.channels.size()), c.channels);
  EXPECT_EQ(set.otherFixed, c.otherFixed);
}

INSTANTIATE_TEST_SUITE_P(
    Roving, RovingTest,
    ::testing::Values(
        RovingCase{"OneFunction", {{"2:3", "1:3"}}, Roving::Responses, "1+Z", 1, 0},
        RovingCase{"ResponsesRove", {{"2:3", "1:3"}, {"3:3", "1:3"}, {"4:1", "1:3"}}, Roving::Responses, "1+Z", 3, 0},
        RovingCase{"HammerRoves", {{"1:3", "2:3"}, {"1:3", "3:3"}, {"1:3", "4:-3"}}, Roving::References, "1+Z", 3, 0},
        RovingCase{"DirectionsRoveAtOnePoint", {{"1:3", "5:1"}, {"1:3", "5:2"}}, Roving::References, "1+Z", 2, 0},
        // Two references of a roving-response set: the one of more functions.
        RovingCase{"TwoReferences",
                   {{"2:3", "1:3"}, {"3:3", "1:3"}, {"2:3", "6:1"}, {"3:3", "6:1"}, {"4:3", "6:1"}},
                   Roving::Responses, "6+X", 3, 2},
        // As many of each: the responses move (the usual way).
        RovingCase{"SquareSet", {{"2:3", "1:3"}, {"3:3", "4:3"}}, Roving::Responses, "1+Z", 1, 1},
        RovingCase{"TimeRecordsWithoutReference", {{"2:3", "0:0"}, {"3:2", "0:0"}}, Roving::Responses, "0", 2, 0}),
    [](const ::testing::TestParamInfo<RovingCase>& i) { return i.param.name; });

TEST(Matching, WhatIsLeftOutAndWhy) {
  Row row(4);
  const ResponseSet set = Match(row, {Frf("2", 3, "1", 3), Frf("2", 5, "1", 3), Frf("3", 0, "1", 3),
                                      Frf("9", 3, "1", 3), Frf("2", -3, "1", 3), Frf("4", 1, "1", 3)});
  EXPECT_EQ(set.channels.size(), 2u);
  EXPECT_EQ(set.notTranslation, 2);
  EXPECT_EQ(set.offGeometry, 1);
  EXPECT_EQ(set.repeated, 1);  // 2-Z after 2+Z: the same axis
  EXPECT_EQ(set.measured, (std::vector<char>{0, 1, 0, 1}));
}

TEST(Matching, LabelsAsTextThenAsNumbers) {
  Row row(3);
  std::snprintf(row.s.nodes[2].name, sizeof row.s.nodes[2].name, "0003");
  MarkLastOfName(row.s, row.lastOfName);
  const ResponseSet set = Match(row, {Frf("3", 1, "1", 1), Frf("2", 1, "1", 1)});
  ASSERT_EQ(set.channels.size(), 2u);
  EXPECT_EQ(set.channels[0].node, 2);
  EXPECT_EQ(set.channels[1].node, 1);
}

TEST(Matching, DirectionsAlongTheNodesAxesWithTheirSense) {
  Row row(2);
  // Node 2's axes: x along global y, y along -x, z along z.
  const double axes[18] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 1};
  const ResponseSet set = Match(row, {Frf("2", 1, "1", 3, C(2.0)), Frf("2", -2, "1", 3, C(3.0))}, axes);
  std::vector<C> u;
  ShapeAtLine(set, 1, false, 2, u);
  EXPECT_EQ(u[3], C(3.0));  // -y of node 2 is +x: +3 along x
  EXPECT_EQ(u[4], C(2.0));  // +x of node 2 is +y
  EXPECT_EQ(u[5], C());
  EXPECT_EQ(u[0], C());
}

TEST(Matching, FunctionsPutOnTheLinesOfTheFirst) {
  Row row(3);
  UffFunction a = Frf("2", 3, "1", 3);
  UffFunction b = Frf("3", 3, "1", 3);
  // b: 3 lines at 0.5, 1.5, 2.5 Hz with values 1, 3, 5 (uneven).
  b.even = false;
  b.x = {0.5, 1.5, 2.5};
  b.values = {1, 0, 3, 0, 5, 0};
  UffFunction c = Frf("1", 3, "1", 3, C(NAN, 1.0));
  const ResponseSet set = Match(row, {a, b, c});
  ASSERT_EQ(set.lines, (std::vector<double>{0, 1, 2, 3, 4}));
  ASSERT_EQ(set.channels.size(), 3u);
  // Interpolated linearly, 0 outside its range.
  EXPECT_EQ(set.channels[1].v, (std::vector<C>{C(0), C(2), C(4), C(0), C(0)}));
  // Values not finite count as 0.
  EXPECT_EQ(set.nonFinite, 5);
  EXPECT_EQ(set.channels[2].v[2], C());
  EXPECT_EQ(set.LineOf(2.4), 2);
  EXPECT_EQ(set.LineOf(2.6), 3);
  EXPECT_EQ(set.LineOf(-7.0), 0);
  EXPECT_EQ(set.LineOf(1e9), 4);
}

TEST(Matching, ValuesShownAsDisplacements) {
  Row row(4);
  std::vector<UffFunction> fs = {Frf("1", 3, "1", 3, C(2.0, 1.0), UFF_DATA_ACCELERATION),
                                 Frf("2", 3, "1", 3, C(2.0, 1.0), UFF_DATA_VELOCITY),
                                 Frf("3", 3, "1", 3, C(2.0, 1.0), UFF_DATA_DISPLACEMENT),
                                 Frf("4", 3, "1", 3, C(2.0, 0.0), UFF_DATA_ACCELERATION)};
  fs[3].type = UFF_FN_AUTO_SPECTRUM;
  const ResponseSet set = Match(row, fs);
  ASSERT_EQ(set.channels.size(), 4u);
  EXPECT_TRUE(set.HasRates());
  const double w = kTwoPi * 3.0;
  EXPECT_EQ(ShownValue(set, set.channels[0], 3, false), C(2.0, 1.0));
  EXPECT_LE(std::abs(ShownValue(set, set.channels[0], 3, true) - C(2.0, 1.0) / (-w * w)), 1e-15);
  EXPECT_LE(std::abs(ShownValue(set, set.channels[1], 3, true) - C(2.0, 1.0) / C(0.0, w)), 1e-15);
  EXPECT_EQ(ShownValue(set, set.channels[2], 3, true), C(2.0, 1.0));
  // A squared acceleration: ÷ω⁴.
  EXPECT_LE(std::abs(ShownValue(set, set.channels[3], 3, true) - C(2.0 / (w * w * w * w))), 1e-18);
  // Nothing at 0 Hz.
  EXPECT_EQ(ShownValue(set, set.channels[0], 0, true), C());
  const std::vector<double> sum = SumOfMagnitudes(set, false);
  EXPECT_NEAR(sum[2], 3 * std::abs(C(2.0, 1.0)) + 2.0, 1e-12);
}

// --- Peaks -----------------------------------------------------------------------------

TEST(Peaks, ProminentOnesInOrderOfFrequency) {
  std::vector<double> lines, sum;
  for (int k = 0; k <= 400; ++k) {
    const double f = 0.5 * k;
    lines.push_back(f);
    // Three resonances (the second small), a ripple of 2 % everywhere.
    double s = 0.0;
    for (const auto& m : {std::pair<double, double>{30.0, 1.0}, {90.0, 0.05}, {150.0, 0.3}})
      s += m.second / std::abs(C(m.first * m.first - f * f, 2 * 0.01 * m.first * f));
    sum.push_back(s * (1.0 + 0.02 * std::sin(7.0 * k)));
  }
  const std::vector<SpectrumPeak> peaks = FindSpectrumPeaks(lines, sum);
  ASSERT_EQ(peaks.size(), 3u);
  EXPECT_EQ(peaks[0].frequency, 30.0);
  EXPECT_EQ(peaks[1].frequency, 90.0);
  EXPECT_EQ(peaks[2].frequency, 150.0);
  EXPECT_NEAR(peaks[0].damping, 0.01, 0.003);
  // Only the most prominent when fewer are wanted; none on a flat curve or
  // at the ends.
  EXPECT_EQ(FindSpectrumPeaks(lines, sum, 0.15, 1).at(0).frequency, 30.0);
  EXPECT_TRUE(FindSpectrumPeaks(lines, std::vector<double>(lines.size(), 1.0)).empty());
  EXPECT_TRUE(FindSpectrumPeaks({0, 1, 2}, {3, 2, 1}).empty());
  EXPECT_TRUE(FindSpectrumPeaks({0, 1}, {1, 2}).empty());
  std::vector<double> holes(lines.size(), 0.0);
  holes[200] = 1.0;
  EXPECT_EQ(FindSpectrumPeaks(lines, holes).size(), 1u);
}

// --- Filling ---------------------------------------------------------------------------

TEST(Fill, WavesAlongEdgesByInverseDistanceMeasuredNodesUntouched) {
  // 0 - 1 - 2 - 3   4 (alone)    with 0 and 3 measured; node 1 at x = 1
  // is next to 0, node 2 next to 3; the chain filled in one wave.
  Row row(5, {{0, 1}, {1, 2}, {2, 3}});
  row.positions[3 * 2] = 1.5;  // node 2 at x = 1.5
  std::vector<char> measured = {1, 0, 0, 1, 0};
  const FillPlan plan = PlanFill(row.s, row.positions.data(), measured);
  EXPECT_EQ(plan.Filled(), 2);
  std::vector<C> u(15, C());
  u[0] = C(1.0);      // node 0 along x
  u[9] = C(4.0, 2.0); // node 3 along x
  ApplyFill(plan, u);
  // Node 1: only node 0 was known in the first wave (node 2 was not).
  EXPECT_EQ(u[3], C(1.0));
  // Node 2: node 3 known (distance 1.5); node 1 not yet in that wave.
  EXPECT_EQ(u[6], C(4.0, 2.0));
  EXPECT_EQ(u[12], C());  // node 4 joined to nothing
  EXPECT_EQ(u[0], C(1.0));
  // A node between two measured ones takes their mean by inverse distance.
  Row tee(3, {{0, 1}, {1, 2}});
  tee.positions[3 * 2] = 4.0;  // node 2 three away from node 1
  std::vector<C> v(9, C());
  v[0] = C(3.0);
  v[6] = C(7.0);
  ApplyFill(PlanFill(tee.s, tee.positions.data(), {1, 0, 1}), v);
  EXPECT_NEAR(v[3].real(), (3.0 / 1.0 + 7.0 / 3.0) / (1.0 + 1.0 / 3.0), 1e-12);
  // A second wave takes the first wave's values.
  Row chain(4);
  std::vector<C> w(12, C());
  w[0] = C(2.0);
  const FillPlan second = PlanFill(chain.s, chain.positions.data(), {1, 0, 0, 0});
  EXPECT_EQ(second.Filled(), 3);
  ApplyFill(second, w);
  EXPECT_EQ(w[9], C(2.0));
}

TEST(Fill, NothingWithoutEdgesOrWithAWrongMeasure) {
  Row row(3, {{0, 0}});
  EXPECT_EQ(PlanFill(row.s, row.positions.data(), {1, 0, 0}).Filled(), 0);
  Row chain(3);
  EXPECT_EQ(PlanFill(chain.s, chain.positions.data(), {1, 0}).Filled(), 0);
  EXPECT_EQ(PlanFill(chain.s, nullptr, {1, 0, 0}).Filled(), 0);
}

}  // namespace
