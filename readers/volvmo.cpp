// The mode-file scene: a geometry file (.vol) with the mode shapes of a modal
// analysis (.vmo), one mode held at a time, and the listing of a mode file's
// modes.
#include <cmath>
#include <new>
#include <string>

#include "readers/geometry.h"
#include "readers/modal.h"
#include "readers/mode_list.h"
#include "readers/numbers.h"
#include "readers/volume.h"

namespace {

// LoadMode without its guard: allocation failures leave as std::bad_alloc,
// so that the constructor can report them as memory. Mode n is reached from
// the nearest mode whose offset is known while the file is the one those
// offsets were found in; otherwise from the start.
int ReadMode(def_volvmo& s, int n) {
  InFile in(64 * 1024);
  in.open(CompanionName(s.fullName.c_str(), ".vmo"));
  if (n < 1) return MODE_NOT_FOUND;
  if (s.refPos == nullptr || s.realPos == nullptr || s.imagPos == nullptr || s.nodes == nullptr)
    return MODE_UNREADABLE;

  const FileIdentity id = in.is_open() ? in.file().identity() : FileIdentity();
  int m = 1;
  if (!id.known() || id != s.modeIdentity) {
    s.modeOffsets.clear();
    s.modeIdentity = id;
  } else if (!s.modeOffsets.empty()) {
    const std::size_t k = static_cast<std::size_t>(n) < s.modeOffsets.size() ? static_cast<std::size_t>(n)
                                                                            : s.modeOffsets.size();
    if (in.seek(s.modeOffsets[k - 1])) m = static_cast<int>(k);
  }

  const long values = 3L * s.nbrNodes;
  // Modes before n are read in full and overwritten. Reading stops at the
  // first value that cannot be read: a mode number beyond the file's end
  // then costs one pass over the file, not n.
  for (; m <= n; ++m) {
    if (in.rdstate() != std::ios::goodbit) break;
    const long long start = in.tell();
    float h[4];
    if (!ExtractNumber(in, h[0]) || !ExtractNumber(in, h[1]) || !ExtractNumber(in, h[2]) ||
        !ExtractNumber(in, h[3]))
      break;
    // Only modes whose header reads are remembered: starting from one then
    // leaves, after a failure further on, what reading from the start leaves.
    if (id.known() && s.modeOffsets.size() == static_cast<std::size_t>(m) - 1) s.modeOffsets.push_back(start);
    s.modeValue1 = h[0];
    s.modeValue2 = h[1];
    s.frequency = h[2];
    s.damping = h[3];
    s.ampMax = 1e-9;
    double* parts[2] = {s.realPos, s.imagPos};
    for (double* part : parts) {
      for (long j = 0; j < values; ++j) {
        double v;
        if (!ExtractNumber(in, v)) break;
        part[j] = v;
        const double diff = std::fabs(v - s.refPos[j]);
        if (diff > s.ampMax) s.ampMax = diff;
      }
      if (in.fail()) break;
    }
  }

  // A failed read ends the file where it failed; a mode whose shape would
  // leave the finite range at some image is as faulty as an unreadable one.
  if (in.rdstate() != std::ios::goodbit || in.read_error() ||
      !ModeShapesFinite(s, s.refPos, s.realPos, s.imagPos, s.ampMax)) {
    s.ClearMode();
    return MODE_UNREADABLE;
  }
  in.close();
  s.curImage = 0;
  s.nbrImages = 50;
  ModalShape(s, s.refPos, s.realPos, s.imagPos, s.ampMax, 0);
  return MODE_LOADED;
}

}  // namespace

std::vector<ModeSummary> ListVmoModes(const char* path, int nbrNodes, const double* refPos) {
  std::vector<ModeSummary> modes;
  if (path == nullptr || nbrNodes < 0) return modes;
  // Regular files only, never blocking, read errors as the file's end.
  InFile in(64 * 1024);
  try {
    in.open(path);
  } catch (const std::bad_alloc&) {
    return modes;
  }
  if (!in.is_open()) return modes;
  const long values = 3L * nbrNodes;
  try {
    while ((int)modes.size() < MODE_LIST_LIMIT) {
      float header[4];
      bool ok = true;
      for (float& h : header) ok = ok && static_cast<bool>(in >> h);
      double v = 0.0;
      for (long i = 0; ok && i < values; ++i) ok = static_cast<bool>(in >> v);  // real part
      bool complex = false;
      for (long i = 0; ok && i < values; ++i) {
        ok = static_cast<bool>(in >> v);
        if (ok && refPos != nullptr && v != refPos[i]) complex = true;
      }
      // As LoadMode: the last value must be followed by white space.
      if (!ok || in.eof()) break;
      ModeSummary m;
      m.number = (int)modes.size() + 1;
      m.frequency = header[2];
      m.damping = header[3];
      m.complex = complex;
      modes.push_back(m);
    }
  } catch (const std::bad_alloc&) {
  }
  return modes;
}

def_volvmo::def_volvmo(const char* path, int& status) {
  try {
    const ModalArrays arrays{&refPos, &realPos, &imagPos};
    status = ReadGeometry(*this, path, fileName, fullName, &arrays);
    if (status != 0) return;
    if (ReadMode(*this, 1) != 0) status = VOL_NO_COMPANION;
    ApplyModelConfig(fullName.c_str(), status);
  } catch (const std::bad_alloc&) {
    // What was obtained stays owned by the scene and is released with it.
    ClearMode();
    status = VOL_NO_MEMORY;
  }
}

int def_volvmo::LoadMode(int n) {
  try {
    return ReadMode(*this, n);
  } catch (const std::bad_alloc&) {
    ClearMode();
    return MODE_UNREADABLE;
  }
}

std::vector<ModeSummary> def_volvmo::ListModes() const {
  return ListVmoModes((fullName + ".vmo").c_str(), nbrNodes, refPos);
}
