// Universal-file scene: def_uff assembled from the readers of each family of
// datasets (nodes, lines and elements, coordinate systems, mode shapes) in
// the passes its constructor makes over the geometry file.
#include "readers/uff.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "readers/mode_list.h"
#include "readers/uff_csys.h"
#include "readers/uff_elements.h"
#include "readers/uff_nodes.h"
#include "readers/uff_progress.h"
#include "readers/uff_text.h"

namespace {

// Where a geometry is read to: the scene and what its modes are read with.
struct UffGeometry {
  def_modal& scene;
  std::vector<char>& lastOfName;
  double*& dispAxes;
};

// What a geometry without lines prints in their place.
const char kNodesOnly[] = "No trace line: nodes only\n";

// The counts that end the reading of a geometry.
void PrintCounts(const def_scene& s) {
  UffProgress& out = UffOut();
  out << "Number of nodes:" << s.nbrNodes << '\n' << "Number of edges:" << s.nbrEdges << '\n';
  if (s.nbrSides > 0) out << "Number of sides:" << s.nbrSides << '\n';
}

// A file that lacks dataset 15 or dataset 82: nodes of the first dataset 15,
// else of every dataset 2411; node positions in local coordinate systems
// made global; lines of the first dataset 82, else the elements of every
// dataset 2412, else none (the nodes alone). nodesAnnounced: the node count
// is printed already.
int ReadOtherGeometry(UffGeometry& g, const char* path, char** words, bool nodesAnnounced) {
  def_modal& s = g.scene;
  std::vector<UffNodeRecord> records;
  int r = ReadUffNodeRecords(path, words, records);
  if (r != UFF_OK) return r;
  if (!nodesAnnounced) UffOut() << "Number of nodes:" << static_cast<long long>(records.size()) << '\n';
  UffNodeSystems systems;
  r = InstallUffNodes(s, records, systems);
  if (r != UFF_OK) return r;
  MarkLastOfName(s, g.lastOfName);
  UffFrames frames;
  r = ReadUffFrames(path, words, frames);
  if (r != UFF_OK) return r;
  r = ApplyUffFrames(s, frames, systems, g.dispAxes);
  if (r != UFF_OK) return r;
  r = ReadUffLines(s, g.lastOfName, path, words);
  // Neither a trace line nor elements: a measurement grid of nodes alone.
  if (r == UFF_BLOCK82_NOT_FOUND && s.nbrEdges == 0 && s.nbrSides == 0 && !UffFileHasDataset(path, 82, words) &&
      !UffFileHasDataset(path, 2412, words)) {
    UffOut() << kNodesOnly;
    r = UFF_OK;
  }
  if (r != UFF_OK) return r;
  PrintCounts(s);
  return UFF_OK;
}

// The coordinate systems of a file read through datasets 15 and 82: when
// the file defines any, the node records are read again for their systems.
int ApplyFramesOf15(UffGeometry& g, const char* path, char** words) {
  def_modal& s = g.scene;
  UffFrames frames;
  if (ReadUffFrames(path, words, frames) != UFF_OK || frames.Empty()) return UFF_OK;
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  if (FindNextUff(in, 15, words) != 0) return UFF_BLOCK15_NOT_FOUND;
  UffNodeSystems systems;
  const int r = ReadUffNodeSystems15(in, words, s.nbrNodes, systems);
  if (r != UFF_OK) return r;
  return ApplyUffFrames(s, frames, systems, g.dispAxes);
}

// The four passes over a geometry file of datasets 15 and 82: nodes
// counted, segments counted, every array allocated once at its exact size,
// nodes read, segments read. A file without either dataset is read as
// ReadOtherGeometry reads it; a dataset 15 without any lines gives its
// nodes alone.
int ReadGeometryPasses(UffGeometry& g, const char* path, char** words) {
  def_modal& s = g.scene;
  if (path == nullptr) return UFF_GEOMETRY_UNREADABLE;
  UffProgress& out = UffOut();
  // Where the first two passes found datasets 15 and 82 (just after their
  // number lines) in the file they read: the last two passes go there.
  long long at15 = -1, at82 = -1;
  FileIdentity id;

  long long nodeCount = 0;
  {
    InFile in(path);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    if (FindNextUff(in, 15, words) != 0) {
      // No dataset 15: nodes of dataset 2411 (FE and modal test exports).
      in.close();
      return ReadOtherGeometry(g, path, words, false);
    }
    if (in.good()) {
      at15 = in.tell();
      id = in.file().identity();
    }
    const int r = CountUffNodes15(in, words, nodeCount);
    if (r != UFF_OK) return r;
  }
  out << "Number of nodes:" << nodeCount << '\n';
  if (nodeCount == 0) return UFF_BLOCK15_CORRUPTED;

  long long segmentCount = 0;
  bool nodesOnly = false;
  {
    InFile in(path);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    long n = 0;
    int r = ReadUffTraceHeader(in, words, n, -1, &at82);
    if (r == UFF_BLOCK82_NOT_FOUND) {
      in.close();
      // No dataset 82: the elements of dataset 2412, else no lines at all.
      if (UffFileHasDataset(path, 2412, words)) return ReadOtherGeometry(g, path, words, true);
      nodesOnly = true;
      UffOut() << kNodesOnly;
    } else {
      if (in.file().identity() != id) at82 = -1;
      if (r != UFF_OK) return r;
      r = CountUffSegments(in, words, n, segmentCount);
      if (r != UFF_OK) return r;
    }
  }

  int r = AllocateUffNodes(s, static_cast<std::size_t>(nodeCount));
  if (r != UFF_OK) return r;
  if (segmentCount > 0) {
    r = AllocateUffEdges(s, segmentCount);
    if (r != UFF_OK) return r;
  }
  out << "Third reading for the nodes\n";

  {
    InFile in(path);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    out << "Third reading\n";
    // Dataset 15 where the first pass found it, while the file is the same.
    if (at15 >= 0 && in.file().identity() == id) {
      if (!in.seek(at15)) return UFF_BLOCK15_NOT_FOUND;
    } else if (FindNextUff(in, 15, words) != 0) {
      return UFF_BLOCK15_NOT_FOUND;
    }
    r = ReadUffNodes15(s, in, words, nodeCount);
    if (r != UFF_OK) return r;
    MarkLastOfName(s, g.lastOfName);
  }
  if (nodesOnly) {
    PrintCounts(s);
    return ApplyFramesOf15(g, path, words);
  }
  out << "Fourth reading for the edges\n";

  {
    InFile in(path);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    out << "Fourth reading\n";
    long n = 0;
    r = ReadUffTraceHeader(in, words, n, at82 >= 0 && in.file().identity() == id ? at82 : -1);
    if (r != UFF_OK) return r;
    r = ReadUffSegments(s, g.lastOfName, in, words, n, segmentCount);
    if (r != UFF_OK) return r;
  }

  PrintCounts(s);
  // Node positions and displacements in local coordinate systems.
  return ApplyFramesOf15(g, path, words);
}

int LoadFirstMode(def_uff& s, const char* modalPath) {
  // A path that does not fit is not cut short (that could name another
  // file): it is treated as a modal file that cannot be opened.
  if (modalPath != nullptr && strnlen(modalPath, PATH_MAX) < PATH_MAX) {
    s.fullName = modalPath;
    std::snprintf(s.fileName, sizeof s.fileName, "%s", modalPath);
  } else {
    s.fullName.clear();
    s.fileName[0] = '\0';
  }
  return s.LoadMode(1);
}

// The geometry, then mode 1.
int ReadGeometry(def_uff& s, const char* geometryPath, const char* modalPath, char** words) {
  const int status = ReadUffGeometry(s, geometryPath, words, s.lastOfName, s.dispAxes);
  if (status != UFF_OK) return status;
  return LoadFirstMode(s, modalPath);
}

}  // namespace

int ReadUffGeometry(def_modal& s, const char* path, char** words, std::vector<char>& lastOfName,
                    double*& dispAxes) {
  // A read that fails in any pass makes the geometry file one that cannot
  // be read (6).
  const long long errors = FileReadErrors();
  UffGeometry g{s, lastOfName, dispAxes};
  const int status = ReadGeometryPasses(g, path, words);
  if (FileReadErrors() != errors) return UFF_GEOMETRY_UNREADABLE;
  return status;
}

def_uff::def_uff(const char* geometryPath, const char* modalPath, int& status) {
  WordTable table;
  if (table.words == nullptr) {
    status = UFF_NO_MEMORY;
  } else {
    try {
      status = ReadGeometry(*this, geometryPath, modalPath, table.words);
    } catch (const std::bad_alloc&) {
      status = UFF_NO_MEMORY;
    }
  }
  UffOut().Flush();
}

def_uff::~def_uff() { delete[] dispAxes; }

int def_uff::LoadMode(int n) {
  int result;
  try {
    // A read that fails makes the modal file one that cannot be read (1).
    const long long errors = FileReadErrors();
    result = ReadUffMode(*this, n, modeOffsets, lastOfName, dispAxes);
    if (FileReadErrors() != errors) {
      ClearMode();
      result = MODE_NOT_FOUND;
    }
  } catch (const std::bad_alloc&) {
    ClearMode();
    result = MODE_UNREADABLE;
  }
  UffOut().Flush();
  return result;
}

std::vector<ModeSummary> def_uff::ListModes() const { return ListUffModes(fullName.c_str()); }
