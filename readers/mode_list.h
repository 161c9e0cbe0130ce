// The modes a mode file (.vmo) or a universal file holds, listed without
// loading any: number, frequency, damping and whether the mode is complex.
// Each is listed by its reader: ListVmoModes beside the .vmo reader
// (volvmo.cpp), ListUffModes beside the universal modes (uff_modes.cpp).
#pragma once

#include <vector>

struct ModeSummary {
  int number = 0;          // as LoadMode numbers it, from 1 in file order
  float frequency = 0.0f;  // Hz, as LoadMode computes it
  float damping = 0.0f;    // ratio (0.02 is 2 %)
  bool complex = false;    // has an imaginary part
};

// At most this many modes are listed.
constexpr int MODE_LIST_LIMIT = 100000;

// The complete modes of the mode file at `path` for a structure of nbrNodes
// nodes whose reference positions are refPos (x, y, z a node; null: every
// mode counts as real). Stops at the first incomplete or unreadable mode.
std::vector<ModeSummary> ListVmoModes(const char* path, int nbrNodes, const double* refPos);

// The datasets 55 of the universal file at `path`, numbered by rank; a
// dataset whose header cannot be read keeps its number and is left out. In
// a file without dataset 55, its datasets 2414 of mode shapes.
std::vector<ModeSummary> ListUffModes(const char* path);
