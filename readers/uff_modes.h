// Mode shapes of universal files: dataset 55 (modal analyses and test
// systems) and dataset 2414 (results of FE solvers), the index of where a
// file's modes start, and the listing of a file's modes (ListUffModes,
// declared with the other listings in mode_list.h).
#pragma once

#include <vector>

#include "readers/modal.h"

// Where a mode dataset of a modal universal file starts: the offset of its
// first record (just after its number line) and the dataset's number.
struct UffModeOffset {
  long long offset;
  int dataset;  // 55, or 2414 in a file without dataset 55
  // Just after the line "-1" that closes the dataset, when a read of the
  // mode met no other "-1" line before it (-1: unknown).
  long long end = -1;
};

// Mode n of the scene's modal file (s.fullName) as the scene's current
// mode: the n-th dataset 55 or, in a file that holds none, the n-th dataset
// 2414 of displacements at nodes of a normal or complex mode. Datasets whose
// offsets `offsets` holds are reached by them while the file is the one
// they were found in (s.modeIdentity); the offsets found on the way are
// added. Labels are looked up with lastOfName (see MarkLastOfName);
// displacements along local axes are turned by dispAxes (null: none).
// Returns MODE_LOADED, MODE_NOT_FOUND, MODE_UNREADABLE or MODE_INCONSISTENT;
// every result but the first leaves the reference shape without images.
int ReadUffMode(def_modal& s, int n, std::vector<UffModeOffset>& offsets, const std::vector<char>& lastOfName,
                const double* dispAxes);
