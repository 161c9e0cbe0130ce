// Straight runs of edges: which edges join into one line, and when a run
// found straight stops being straight at new positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scene/edge_runs.h"

namespace {

struct P {
  double x, y, z;
};

std::vector<def_node> Nodes(const std::vector<P>& at) {
  std::vector<def_node> n(at.size());
  for (size_t i = 0; i < at.size(); ++i) {
    n[i].x = at[i].x;
    n[i].y = at[i].y;
    n[i].z = at[i].z;
    n[i].name[0] = '\0';
  }
  return n;
}

struct Case {
  const char* what;
  std::vector<P> nodes;
  std::vector<int> edges;  // node, other node, colour
  size_t lines;            // lines drawn
  int edgesInRuns;
};

TEST(EdgeRuns, JoinOnlyEdgesOfOneColourContinuingEachOtherStraight) {
  std::vector<P> star;
  std::vector<int> starEdges;
  star.push_back({0, 0, 0});
  for (int k = 0; k < 40; ++k) {  // 20 straight lines through node 0
    const double a = 3.14159265358979 * (k / 2) / 20.0, s = k % 2 ? -1.0 : 1.0;
    star.push_back({s * std::cos(a), s * std::sin(a), 0});
    starEdges.insert(starEdges.end(), {0, k + 1, 3});
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"straight, edges either way round", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
       {0, 1, 5, 2, 1, 5, 2, 3, 5, 4, 3, 5}, 1, 4},
      {"colour changes halfway", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
       {0, 1, 5, 1, 2, 5, 2, 3, 6, 3, 4, 6}, 2, 4},
      {"bend", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {2, 3, 2}}, {0, 1, 2, 1, 2, 2, 2, 3, 2}, 2, 2},
      {"cross", {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}},
       {1, 0, 4, 0, 2, 4, 3, 0, 4, 0, 4, 4}, 2, 4},
      {"slightly bent", {{0, 0, 0}, {1, 0.002, 0}, {2, 0, 0}}, {0, 1, 1, 1, 2, 1}, 2, 0},
      {"coinciding nodes", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 1, 1, 2, 1, 2, 3, 1}, 3, 0},
      {"the same edge twice", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 1, 0, 1, 1, 1, 2, 1}, 2, 2},
      {"a node not a number", {{0, 0, 0}, {nan, 0, 0}, {2, 0, 0}}, {0, 1, 1, 1, 2, 1}, 2, 0},
      {"a node of 40 edges joins none", star, starEdges, 40, 0},
      {"a lone edge", {{0, 0, 0}, {1, 2, 3}}, {0, 1, 9}, 1, 0},
  };
  for (const Case& c : cases) {
    const std::vector<def_node> n = Nodes(c.nodes);
    EdgeRuns runs;
    FindEdgeRuns(c.edges, n.data(), static_cast<int>(n.size()), runs);
    EXPECT_EQ(runs.lines.size(), 3 * c.lines) << c.what;
    EXPECT_EQ(runs.edgesInRuns, c.edgesInRuns) << c.what;
    EXPECT_EQ(runs.runStarts.size() - 1 > 0, c.edgesInRuns > 0) << c.what;
    EXPECT_TRUE(EdgeRunsStraight(runs, n.data())) << c.what;
  }
}

TEST(EdgeRuns, ARunIsDrawnFromEndToEndTheWayItsFirstEdgePoints) {
  const std::vector<def_node> n = Nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 5, 0}});
  EdgeRuns runs;
  // Node 4 hangs off node 1 in another direction; the run is 3-2-1-0.
  FindEdgeRuns({3, 2, 7, 1, 2, 7, 1, 0, 7, 1, 4, 7}, n.data(), 5, runs);
  ASSERT_EQ(runs.lines.size(), 6u);
  EXPECT_EQ(runs.lines[0], 3);
  EXPECT_EQ(runs.lines[1], 0);
  EXPECT_EQ(runs.lines[2], 7);
  EXPECT_EQ(runs.lines[3], 1);
  EXPECT_EQ(runs.lines[4], 4);
  EXPECT_EQ(runs.edgesInRuns, 3);
  ASSERT_EQ(runs.runStarts.size(), 2u);
  EXPECT_EQ(std::vector<int>(runs.runNodes.begin(), runs.runNodes.end()), (std::vector<int>{3, 2, 1, 0}));
}

TEST(EdgeRuns, ARunStopsBeingStraightWhenAnInnerNodeLeavesTheLineOrItsPlace) {
  std::vector<def_node> n = Nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EdgeRuns runs;
  FindEdgeRuns({0, 1, 2, 1, 2, 2, 2, 3, 2}, n.data(), 4, runs);
  ASSERT_EQ(runs.lines.size(), 3u);
  struct Move {
    const char* what;
    P to;
    bool straight;
  };
  const Move moves[] = {
      {"along the line", {1.5, 0, 0}, true},
      {"off the line", {1, 0.01, 0}, false},
      {"past the next node", {2.5, 0, 0}, false},
      {"past the end", {3.5, 0, 0}, false},
      {"before the start", {-0.5, 0, 0}, false},
      {"onto the start", {0, 0, 0}, false},
      {"to no number", {std::nan(""), 0, 0}, false},
  };
  for (const Move& m : moves) {
    std::vector<def_node> moved = n;
    moved[1].x = m.to.x;
    moved[1].y = m.to.y;
    moved[1].z = m.to.z;
    EXPECT_EQ(EdgeRunsStraight(runs, moved.data()), m.straight) << m.what;
  }
  // The whole run moved, turned and stretched stays straight.
  std::vector<def_node> turned = n;
  for (int i = 0; i < 4; ++i) {
    turned[i].x = 5 + 2 * i;
    turned[i].y = -1 + 3 * i;
    turned[i].z = 7 - i;
  }
  EXPECT_TRUE(EdgeRunsStraight(runs, turned.data()));
}

// A still shape's lines: chains of gently turning edges drawn as the fewest
// lines within the tolerance of every node; sharp turns, other colours and
// loose ends break chains.
TEST(SimplifiedLines, ChainsStayWithinTheToleranceOfEveryNode) {
  // An arc of 41 nodes over a quarter turn (radius 10), then a sharp corner.
  std::vector<P> at;
  std::vector<int> edges;
  for (int i = 0; i <= 40; ++i) {
    const double a = 1.5707963 * i / 40;
    at.push_back({10 * std::cos(a), 10 * std::sin(a), 0});
    if (i > 0) edges.insert(edges.end(), {i - 1, i, 3});
  }
  at.push_back({3, 4, 0});  // a sharp turn down from the arc's end (0, 10)
  edges.insert(edges.end(), {40, 41, 3});
  at.push_back({20, 0, 0});   // another colour going on straight from the arc's start
  edges.insert(edges.end(), {42, 0, 5});
  const auto nodes = Nodes(at);
  for (double tolerance : {0.0, 0.01, 0.1, 1.0}) {
    std::vector<int> lines;
    SimplifiedEdgeLines(edges, nodes.data(), static_cast<int>(nodes.size()), tolerance, lines);
    ASSERT_EQ(lines.size() % 3, 0u);
    // Every arc node lies within the tolerance of a line drawn over the arc.
    int arcLines = 0;
    for (int i = 0; i <= 40; ++i) {
      double nearest = HUGE_VAL;
      for (size_t k = 0; k < lines.size(); k += 3) {
        if (lines[k + 2] != 3 || lines[k] > 40 || lines[k + 1] > 40) continue;
        const P& a = at[lines[k]];
        const P& b = at[lines[k + 1]];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        double t = ((at[i].x - a.x) * dx + (at[i].y - a.y) * dy) / l2;
        t = std::fmax(0.0, std::fmin(1.0, t));
        nearest = std::fmin(nearest, std::hypot(at[i].x - a.x - t * dx, at[i].y - a.y - t * dy));
      }
      EXPECT_LE(nearest, tolerance + 1e-9) << tolerance << " node " << i;
    }
    for (size_t k = 0; k < lines.size(); k += 3) arcLines += lines[k + 2] == 3 && lines[k] <= 40 && lines[k + 1] <= 40;
    if (tolerance == 0.0) {
      EXPECT_EQ(arcLines, 40);
    } else if (tolerance == 1.0) {
      EXPECT_LE(arcLines, 4);
    }
    // The sharp corner and the other colour stay lines of their own.
    int corner = 0, other = 0;
    for (size_t k = 0; k < lines.size(); k += 3) {
      corner += (lines[k] == 41 || lines[k + 1] == 41) && lines[k + 2] == 3;
      other += lines[k + 2] == 5;
    }
    EXPECT_EQ(corner, 1);
    EXPECT_EQ(other, 1);
  }
  std::vector<int> none;
  SimplifiedEdgeLines({}, nodes.data(), 0, 1.0, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace
