// Coordinate systems of universal files (datasets 18 and 2420): positions
// given in a local system turned into global coordinates, and the global
// directions of a node's local displacement axes.
#pragma once

#include <istream>
#include <vector>

#include "readers/modal.h"
#include "readers/uff_nodes.h"

struct UffFrame {
  long label = 0;
  int type = 0;  // 0 cartesian, 1 cylindrical, 2 spherical
  // axes[3 * i + j]: component j (global x, y, z) of the local axis i.
  double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double origin[3] = {0, 0, 0};
};

class UffFrames {
 public:
  bool Empty() const { return frames_.empty(); }
  int Count() const { return static_cast<int>(frames_.size()); }
  // The system of that label, or nullptr (the global system).
  const UffFrame* Find(long label) const;
  // A position written in system `label` (x y z, r theta z or r theta phi,
  // angles in degrees) in global coordinates. Unknown labels are global.
  void ToGlobal(long label, const double local[3], double global[3]) const;
  // Global directions of the displacement axes of system `label` at the
  // global position `at` (radial and angular axes of curved systems depend
  // on it): axes[3 * i + j] as in UffFrame. Returns false for the global
  // system or an unknown label (axes are then the identity).
  bool AxesAt(long label, const double at[3], double axes[9]) const;

  // Reads every dataset 2420 and 18 of the stream (from its start). A
  // system defined twice keeps its last definition. Returns 0, or 1 when a
  // dataset is damaged (it is then ignored from the damage on).
  int Read(std::istream& in, char** words);

 private:
  void Add(const UffFrame& f);
  std::vector<UffFrame> frames_;
};

// Rotates v (components along the local axes) into global components.
inline void UffRotate(const double axes[9], const double v[3], double out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = v[0] * axes[j] + v[1] * axes[3 + j] + v[2] * axes[6 + j];
}

// Every system the file at `path` defines. Returns 0, or 6 when the file
// cannot be opened (a damaged dataset only ends the systems read from it).
int ReadUffFrames(const char* path, char** words, UffFrames& frames);

// The nodes whose systems the file defines: positions made global (the
// bounding box follows) and, when any node's displacements are given in a
// defined system, every node's displacement axes (9 doubles a node, global
// directions of its local axes) made in dispAxes. Prints the count of
// systems. Returns 0, or 7 for a position beyond single precision's range.
// A file that defines no system leaves the scene as it is.
int ApplyUffFrames(def_modal& s, const UffFrames& frames, const UffNodeSystems& systems, double*& dispAxes);

// A displacement along node `node`'s local axes turned into global
// components (no change without displacement axes).
void UffToGlobalDisplacement(const double* dispAxes, int node, double v[3]);
