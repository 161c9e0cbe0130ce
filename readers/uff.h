// Scene read from universal files: nodes (dataset 15, else 2411), one trace
// line (dataset 82, else the elements of 2412) and mode shapes (dataset 55,
// else 2414).
#pragma once

#include <string>
#include <vector>

#include "readers/file_reader.h"
#include "readers/modal.h"
#include "readers/status.h"
#include "readers/uff_modes.h"
#include "scene/scene.h"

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
