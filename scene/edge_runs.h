// Straight runs of edges: consecutive edges of one colour that continue each
// other along a straight line, so that the fast drawing can draw a run as one
// line (or one cylinder) covering the same pixels as its edges.
#pragma once

#include <vector>

#include "scene/scene.h"

struct EdgeRuns {
  // What to draw: per line its first node, last node and colour (3 ints). A
  // run of several edges is one line; every other edge is its own line.
  std::vector<int> lines;
  // The nodes of every run of two edges or more, end to end, and where each
  // run starts in it (one entry more than there are runs).
  std::vector<int> runNodes;
  std::vector<int> runStarts;
  int edgesInRuns = 0;  // edges drawn as part of a longer line
};

// Finds the runs among `edges` (node, other node, colour; 3 ints an edge,
// nodes within 0..nodeCount-1) at the given positions. Edges are joined only
// where, at a node they share, they leave it in opposite directions with the
// same colour; a node of more than 32 edges joins none. Lines come in the
// order of the edges they start from.
void FindEdgeRuns(const std::vector<int>& edges, const def_node* nodes, int nodeCount, EdgeRuns& out);

// Whether every run is still a straight line at these positions: its inner
// nodes on the line between its ends (within 1e-5 of its length) and
// in order along it. A run that bends or folds back would not be drawn as
// its edges by its single line.
bool EdgeRunsStraight(const EdgeRuns& runs, const def_node* nodes);

// Lines for a shape that does not move (the undeformed shape): edges that
// continue each other within 30 degrees at a node of the same colour are
// chained, and each chain drawn as the fewest lines passing within
// `tolerance` (model units) of every node of it; lines as (node, node,
// colour). With a tolerance of 0, every edge that is not on a straight
// line with its neighbours is its own line.
void SimplifiedEdgeLines(const std::vector<int>& edges, const def_node* nodes, int nodeCount, double tolerance,
                         std::vector<int>& lines);
