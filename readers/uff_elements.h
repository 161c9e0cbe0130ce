// Lines and elements of universal files: the trace lines of dataset 82 and
// the elements of dataset 2412 (beams and two-node elements as edges, shells
// as sides with their outlines, solids by their outer faces).
#pragma once

#include <istream>
#include <vector>

#include "readers/file_reader.h"
#include "scene/scene.h"

// Counts beyond this come only from damaged or hostile files and could not
// be allocated anyway.
constexpr long long UFF_MAX_EDGES = 0x7fffffff / 4;

// --- Dataset 82 read in passes, as dataset 15 is: its segments counted,
// then read into an array made for them. A segment is a pair of consecutive
// entries of the trace line, neither of them the break entry "0".

// Dataset 82 up to its entries: record 1 (n, the number of entries, is its
// second word) and record 2. From `at` (just after the number line) when it
// is not negative, else from the next dataset 82, whose position is then put
// in *found (when the stream is still good). Returns 0, 4 (no dataset 82)
// or 3 (its records cut short).
int ReadUffTraceHeader(InFile& in, char** words, long& n, long long at = -1, long long* found = nullptr);
// Counting pass over the n entries and the closing "-1"; prints the count.
// Returns 0, 3 (entries or delimiter missing) or 5 (more than could be
// allocated).
int CountUffSegments(std::istream& in, char** words, long n, long long& segments);
// The edge array for `count` edges, zeroed. Returns 0 or 5.
int AllocateUffEdges(def_scene& s, long long count);
// Reading pass: an edge of colour 1 a segment, appended to s.edges (at most
// `capacity` of them), its entries and node indices printed; then the count
// printed and the closing "-1" passed. Returns 0, 3 (entries or delimiter
// missing, or more segments than counted) or 4 (an entry names no node).
int ReadUffSegments(def_scene& s, const std::vector<char>& lastOfName, std::istream& in, char** words, long n,
                    long long capacity);

// --- Lines as a whole, for files read without their dataset 15 or 82: the
// first dataset 82 of the file at `path` (printed as the reading pass prints
// it), else the elements of every dataset 2412, as the scene's edges and
// sides. Returns 0, 3 (a damaged dataset), 4 (neither dataset, or a node the
// scene lacks), 5 or 6 (no file).
int ReadUffLines(def_scene& s, const std::vector<char>& lastOfName, const char* path, char** words);
