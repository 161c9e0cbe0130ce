// Universal files as FE solvers, meshers and modal test systems write them:
// nodes of dataset 2411, elements of 2412, results at nodes of 2414, and
// node positions and displacements in local coordinate systems.
#pragma once

#include <istream>
#include <vector>

#include "readers/mode_list.h"

class def_uff;

// Progress lines of these readers go where the universal-file reader prints
// its own (standard output, in its order); defined beside it.
void UffPrint(const char* text);
void UffPrintFrequency(float frequency, float damping);

// The geometry of a file that lacks dataset 15 or dataset 82: nodes of the
// first dataset 15, else of every dataset 2411; lines of the first dataset
// 82, else the elements of every dataset 2412; node positions in local
// coordinate systems made global. nodesAnnounced: the caller already printed
// the node count. Returns 0 or a status of the universal constructor.
int ReadUffOtherGeometry(def_uff& s, const char* path, char** words, bool nodesAnnounced);

// The coordinate systems of a file read through datasets 15 and 82: when
// the file defines any, node positions become global and each node's
// displacement axes are kept. A file that defines none is left as read.
int ApplyUffFrames(def_uff& s, const char* path, char** words);

// The header of a result dataset 2414 that holds a mode shape at nodes.
struct UffModeHeader {
  int analysis = 0;  // 2 normal mode, 3 or 7 complex mode
  bool complexValues = false;
  int valuesPerNode = 3;  // 3 translations, 6 with rotations
};

// Moves to mode n of a modal file: the n-th dataset 55, or, in a file that
// holds no dataset 55, the n-th dataset 2414 of displacements at nodes of a
// normal or complex mode. Returns 55 (the stream is at the dataset's first
// record), 2414 (the stream is past its record 9, header filled) or 0 when
// there is no such mode.
int FindModeDataset(std::istream& in, int n, char** words, UffModeHeader& header);

// Reads the rest of a dataset 2414 found by FindModeDataset into the scene's
// realPos, imagPos, ampMax, frequency and damping. Returns 0, or 2 when the
// dataset is damaged or names a node the scene lacks.
int ReadUffFeMode(def_uff& s, std::istream& in, char** words, const UffModeHeader& header);

// The modes of datasets 2414 of the universal file at `path`, numbered as
// FindModeDataset counts them (for a file without dataset 55).
std::vector<ModeSummary> ListUffFeModes(const char* path);

// A displacement along a node's local axes turned into global components
// (no change for nodes without local axes).
void UffToGlobalDisplacement(const def_uff& s, int node, double v[3]);
