// Functions at the nodes of a geometry: the measured functions of a file (or
// its FE results) matched to the nodes and directions they were measured
// at, the deflection shape at a line, the sum of magnitudes over frequency
// and its peaks, and nodes without a measurement filled from their
// neighbours. Plain computations on a scene's nodes and edges; the scene
// that shows them is def_ufffun (ufffun.h).
//
// Matching (BuildResponseSet), for the functions of one kind (frequency,
// time or static):
//   - Roving response or roving hammer, told from the functions themselves:
//     the end of the functions whose degrees of freedom vary is the one that
//     moves. With more distinct references (node and direction) than
//     distinct responses the set is a roving-hammer set: the reference
//     nodes carry the motion (reciprocity: H_ij = H_ji) and the one response
//     is the fixed end. Otherwise the responses carry it (time records and
//     FE results have no reference). When the fixed end has several degrees
//     of freedom (several references of a roving-response set), the one of
//     the most functions is used (the first met on a tie); the others are
//     counted in otherFixed.
//   - A moving degree of freedom names a node by its label (as text, else as
//     a number) and a direction: ±1..±3 are translations along the node's
//     displacement axes (the axes of its displacement coordinate system, in
//     global components, as for modes); ±4..±6 rotations and 0 scalars are
//     not drawn. A node and axis given twice keep their first function.
//   - Every function is put on the lines of the first function matched (its
//     abscissa); one sampled otherwise is interpolated linearly (0 outside
//     its range). Values that are not finite count as 0.
//
// Nodes without a measured direction stay at rest, unless filled (PlanFill):
// each is given the inverse-distance mean of its neighbours along edges
// (and side outlines) that have a value, in waves: first the nodes next to
// measured ones, then the nodes next to those, and so on; measured nodes are
// never changed, and nodes no path of edges joins to a measured node stay at
// rest. Displacements are complex 3-vectors in global axes, 3 a node.
#pragma once

#include <complex>
#include <string>
#include <utility>
#include <vector>

#include "readers/uff_functions.h"
#include "scene/scene.h"


enum class Roving {
  Responses,   // one (or a few) references, the responses rove: the response nodes move
  References,  // a roving-hammer set: one response, the references rove and move
};

// One measured direction at a node.
struct ResponseChannel {
  int function = -1;      // index of its function in the file's functions
  int node = -1;          // index of the node in the scene
  int direction = 0;      // as written (±1..±3)
  double axis[3] = {0, 0, 0};  // global direction of the motion, its sense included
  int quantity = 0;       // UffDataType of the values (8 displacement, 11 velocity, 12 acceleration)
  bool power = false;     // a squared quantity (auto spectrum, PSD)
  double toSI = 1.0;      // values times this are SI units (dataset 164)
  std::vector<std::complex<double>> v; // a value a line, as the file gives it
};

struct ResponseSet {
  UffFunctionKind kind = UffFunctionKind::Unused;
  Roving roving = Roving::Responses;
  UffDof fixed;                // the fixed end: the reference (roving responses) or the response (hammer)
  std::vector<double> lines;   // abscissa of each line: Hz, s, or load case number
  std::vector<ResponseChannel> channels;
  std::vector<char> measured;  // a node: 1 when a channel moves it
  // The functions of the kind left out, by reason.
  int offGeometry = 0;     // their node is not in the geometry
  int notTranslation = 0;  // a rotation or a scalar
  int otherFixed = 0;      // measured against another fixed end
  int repeated = 0;        // a node and axis given before
  int nonFinite = 0;       // values not finite, taken as 0

  int LineCount() const { return static_cast<int>(lines.size()); }
  bool Empty() const { return channels.empty(); }
  // The line nearest to abscissa x (-1 without lines).
  int LineOf(double x) const;
  // Some channel holds velocities or accelerations (the set can be shown as displacement).
  bool HasRates() const;
};

// The functions of `kind` in `file` matched to the scene's nodes (see the
// top of this file); lastOfName as MarkLastOfName makes it, dispAxes the
// nodes' displacement axes (9 a node) or null. Each function matched gives
// its values to its channel (its own vector is emptied). Returns the
// number of channels.
int BuildResponseSet(def_scene& s, const std::vector<char>& lastOfName, const double* dispAxes,
                     UffFunctionFile& file, UffFunctionKind kind, ResponseSet& set);

// The value a channel shows at a line: in SI units, and as a displacement
// when asked (accelerations ÷(−ω²), velocities ÷(iω), ω = 2π f; squared
// quantities ÷ω⁴ and ÷ω²; 0 at 0 Hz) for frequency sets.
std::complex<double> ShownValue(const ResponseSet& set, const ResponseChannel& c, int line, bool asDisplacement);

// The complex displacement of every node at `line` (3 a node, global axes,
// nodes without a channel at 0): each channel's shown value along its axis.
void ShapeAtLine(const ResponseSet& set, int line, bool asDisplacement, int nodes, std::vector<std::complex<double>>& u);

// Sum over the channels of the magnitudes of their shown values, a value a line.
std::vector<double> SumOfMagnitudes(const ResponseSet& set, bool asDisplacement);

struct SpectrumPeak {
  int line = 0;
  double frequency = 0.0;  // the line's abscissa
  double value = 0.0;      // the sum there
  // Half-power estimate of the damping ratio from the sum's width, 0 when
  // its half-power points are not found between the neighbouring peaks.
  double damping = 0.0;
};

// The peaks of a sum of magnitudes, in order of frequency: lines higher than
// both neighbours whose prominence (how far they rise above the higher of
// the two lowest points that separate them from higher ground) is at least
// `prominence` decades; the `limit` most prominent are kept.
std::vector<SpectrumPeak> FindSpectrumPeaks(const std::vector<double>& lines, const std::vector<double>& sum,
                                            double prominence = 0.15, int limit = 40);

// --- Nodes without a measurement --------------------------------------------------

struct FillPlan {
  struct Source {
    int node;
    double weight;  // weights of a step add up to 1
  };
  struct Step {
    int node;
    std::vector<Source> from;
  };
  std::vector<Step> steps;  // in wave order: each takes values set before it
  int Filled() const { return static_cast<int>(steps.size()); }
};

// The plan that fills the nodes not `measured` (see the top of this file),
// distances taken between `positions` (3 a node: the geometry as read).
FillPlan PlanFill(const def_scene& s, const double* positions, const std::vector<char>& measured);
// Applies it to u (3 values a node).
void ApplyFill(const FillPlan& plan, std::vector<std::complex<double>>& u);
