// Scene read from universal files: nodes (dataset 15, else 2411), one trace
// line (dataset 82, else the elements of 2412, else none: the nodes alone)
// and mode shapes (dataset 55, else 2414).
#pragma once

#include <string>
#include <vector>

#include "readers/file_reader.h"
#include "readers/modal.h"
#include "readers/status.h"
#include "readers/uff_modes.h"
#include "scene/scene.h"

// The geometry of the universal file at `path` read into a modal scene with
// no mode yet, as def_uff reads it before its first mode: nodes, lines,
// sides, coordinate systems (the node arrays, the bounding box, the
// reference positions), the table that finds node labels in record order
// (see MarkLastOfName) and, when displacements are given along local axes,
// each node's axes (9 doubles a node, owned by the caller from then on; null
// otherwise). Returns UFF_OK or a geometry status of UffStatus (3 to 8).
int ReadUffGeometry(def_modal& s, const char* path, char** words, std::vector<char>& lastOfName,
                    double*& dispAxes);

class def_uff final : public def_modal {
 public:
  // fullName: the modal file's path.
  // Mode k's dataset is entry k - 1, found while modes were looked for;
  // usable only while the modal file is the one searched (modeIdentity).
  std::vector<UffModeOffset> modeOffsets;
  // lastOfName[i] != 0 when no later node has node i's name: mode records
  // usually follow the node order, and such a node is then found without a
  // search.
  std::vector<char> lastOfName;
  // Global directions of each node's displacement axes (9 per node), only
  // when the file gives displacements in local coordinate systems.
  double* dispAxes = nullptr;

  def_uff(const char* geometryPath, const char* modalPath, int& status);
  ~def_uff();
  // 0 loaded, 1 no such mode / file, 2 malformed, 9 inconsistent flags.
  int LoadMode(int n) override;
  std::vector<ModeSummary> ListModes() const override;
};
