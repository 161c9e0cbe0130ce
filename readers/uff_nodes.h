// Nodes of universal files: dataset 15 (one line a node) and dataset 2411
// (FE solvers and test systems, two lines a node), the modal scene's node
// arrays and bounding box, and node labels looked up in record order.
#pragma once

#include <cstddef>
#include <istream>
#include <vector>

#include "readers/modal.h"
#include "readers/uff_text.h"

// Counts and indices beyond these come only from damaged or hostile files
// and could not be allocated anyway.
constexpr long long UFF_MAX_NODES = 0x7fffffff / 4;

// A node as the file gives it: its label, the coordinate systems its
// position and its displacements are written in, its position.
struct UffNodeRecord {
  char label[UFF_WORD_SIZE];
  long defSystem;
  long dispSystem;
  double xyz[3];
};

// Each node's two coordinate systems, in node order.
struct UffNodeSystems {
  std::vector<long> def;   // of its position
  std::vector<long> disp;  // of its displacements
};

// --- Dataset 15 read in passes: counted, then read into arrays made for it.
// Each pass starts at the dataset's first record and stops after its
// closing "-1"; lines of blanks among the records are no nodes.

// The number of node records. Returns 0, 7 when the file ends first, 5 when
// there are more than could be allocated.
int CountUffNodes15(std::istream& in, char** words, long long& count);
// The arrays of AllocateUffNodes filled from `count` records (positions
// within single precision's range), the bounding box set and the node count
// made `count`. Returns 0 or 7 (a record cut short or out of range, or the
// dataset not closed).
int ReadUffNodes15(def_modal& s, std::istream& in, char** words, long long count);
// The systems of the first n node records. Returns 0 or 7.
int ReadUffNodeSystems15(std::istream& in, char** words, int n, UffNodeSystems& systems);

// --- Nodes as records, for files read without their dataset 15 or 82.

// The records of the first dataset 15 of the file, else those of every
// dataset 2411. Returns 0, 5, 6 (no file), 7 (a damaged dataset) or 8 (no
// node dataset).
int ReadUffNodeRecords(const char* path, char** words, std::vector<UffNodeRecord>& records);
// The records as the scene's nodes (the records are then released): their
// arrays, bounding box and count, and their systems. Returns 0, 5, or 7 for
// a position beyond single precision's range.
int InstallUffNodes(def_modal& s, std::vector<UffNodeRecord>& records, UffNodeSystems& systems);

// The node arrays (nodes, refPos, realPos, imagPos) for n nodes, left
// unfilled, and the scene's quadric. Returns 0 or 5.
int AllocateUffNodes(def_modal& s, std::size_t n);
// The bounding box of the reference positions, compared in single precision.
void SetUffBoundingBox(def_modal& s);

// --- Labels. lastOfName[i] != 0 when no later node has node i's name: mode
// and element records usually follow the node order, and such a node is
// then found without a search.
void MarkLastOfName(const def_scene& s, std::vector<char>& lastOfName);
// GetNumNodeOfName(label), trying first the node `guess`: when it has that
// name and no later node has it, it is the answer.
int NodeOfLabel(def_scene& s, const std::vector<char>& lastOfName, const char* label, int guess);
