// FE results at nodes in dataset 2414 that are not modes: static (analysis
// type 1, and 9 non-linear static), transient (4) and frequency response (5)
// displacements, velocities or accelerations. Each dataset is one line of a
// series (a load case, a time step, a frequency); the series becomes three
// functions a node (directions +1, +2, +3 along the node's displacement
// axes), as if measured (see uff_functions.h).
#pragma once

#include <istream>
#include <string>
#include <unordered_map>
#include <vector>

#include "readers/uff_functions.h"

// The results of one kind of analysis gathered dataset by dataset.
class UffResultSeries {
 public:
  explicit UffResultSeries(UffFunctionKind kind) : kind_(kind) {}
  UffFunctionKind Kind() const { return kind_; }
  int Lines() const { return static_cast<int>(abscissa_.size()); }
  bool Complex() const { return complex_; }

  // A new line at abscissa x (s, Hz or load set) whose values are of this
  // quantity (UffDataType); complex: its values come in pairs.
  void BeginLine(double x, int quantity, bool complex);
  // The translations of a node on the current line (3 values, or 3 pairs).
  void Add(const char* label, const double* values);
  // Nodes met before but not on this line stay at 0 there.
  void EndLine();
  // Forgets the current line (a damaged dataset).
  void DropLine();
  // Three functions a node, appended to `out`, numbered from `number`.
  void MoveInto(std::vector<UffFunction>& out, int number);

 private:
  UffFunctionKind kind_;
  bool complex_ = false;
  int quantity_ = 0;
  std::vector<double> abscissa_;
  std::vector<std::string> labels_;
  std::unordered_map<std::string, int> slotOf_;
  // Per node, per line: x, y, z, or (re, im) x 3 once the series is complex.
  std::vector<std::vector<double>> values_;
  bool lineComplex_ = false;
};

enum class UffResultRead {
  Read,     // a result of the series' analyses, added as a line
  Other,    // a dataset 2414 of something else (modes, stresses, elements): not read
  Damaged,  // a result cut short or unreadable
};

// After the number line of a dataset 2414: its records, and its values
// added to the series of its analysis (static, transient, frequency; the
// three are given). `closed` tells whether the dataset's closing "-1" was
// read; `what` is the result's one-line description for the progress.
UffResultRead ReadUffResult2414(std::istream& in, char** words, UffResultSeries* series[3], bool& closed,
                                std::string& what);
