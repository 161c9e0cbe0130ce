// The mode-file scene: a geometry file (.vol) with the mode shapes of a modal
// analysis (.vmo), one mode held at a time.
#include <cmath>
#include <fstream>
#include <locale>
#include <new>
#include <string>

#include "readers/geometry.h"
#include "readers/modal.h"
#include "readers/volume.h"

namespace {

// Back to the reference shape with no mode: the state after a failed load.
void ClearMode(def_volvmo& s) {
  s.modeValue1 = s.modeValue2 = s.frequency = s.damping = 0.0f;
  if (s.refPos != nullptr && s.realPos != nullptr && s.imagPos != nullptr && s.nodes != nullptr) {
    const long values = 3L * s.nbrNodes;
    for (long j = 0; j < values; ++j) s.realPos[j] = s.imagPos[j] = s.refPos[j];
    for (int i = 0; i < s.nbrNodes; ++i) {
      s.nodes[i].x = s.refPos[3L * i];
      s.nodes[i].y = s.refPos[3L * i + 1];
      s.nodes[i].z = s.refPos[3L * i + 2];
    }
  }
  s.nbrImages = 0;
}

// LoadMode without its guard: allocation failures leave as std::bad_alloc,
// so that the constructor can report them as memory.
int ReadMode(def_volvmo& s, int n) {
  std::ifstream in;
  in.imbue(std::locale::classic());
  in.open(CompanionName(s.fullName.c_str(), ".vmo"));
  if (n < 1) return 1;
  if (s.refPos == nullptr || s.realPos == nullptr || s.imagPos == nullptr || s.nodes == nullptr)
    return 2;

  const long values = 3L * s.nbrNodes;
  // Modes before n are read in full and overwritten. Reading stops at the
  // first value that cannot be read: a mode number beyond the file's end
  // then costs one pass over the file, not n.
  for (int m = 1; m <= n && in.rdstate() == std::ios::goodbit; ++m) {
    float h1, h2, f, dmp;
    if (!(in >> h1 >> h2 >> f >> dmp)) break;
    s.modeValue1 = h1;
    s.modeValue2 = h2;
    s.frequency = f;
    s.damping = dmp;
    s.ampMax = 1e-9;
    double* parts[2] = {s.realPos, s.imagPos};
    for (double* part : parts) {
      for (long j = 0; j < values; ++j) {
        double v;
        if (!(in >> v)) break;
        part[j] = v;
        const double diff = std::fabs(v - s.refPos[j]);
        if (diff > s.ampMax) s.ampMax = diff;
      }
      if (in.fail()) break;
    }
  }

  // Memory that runs out inside a number's extraction shows here as a
  // stream error: the mode is then unreadable like a damaged one.
  if (in.rdstate() != std::ios::goodbit) {
    ClearMode(s);
    return 2;
  }
  in.close();
  s.curImage = 0;
  s.nbrImages = 50;
  ModalShape(s, s.refPos, s.realPos, s.imagPos, s.ampMax, 0);
  return 0;
}

}  // namespace

def_volvmo::def_volvmo(const char* path, int& status)
    : fileName{} {
  try {
    const ModalArrays arrays{&refPos, &realPos, &imagPos};
    status = ReadGeometry(*this, path, fileName, fullName, &arrays);
    if (status != 0) return;
    if (ReadMode(*this, 1) != 0) status = 2;
    ApplyModelConfig(fullName.c_str(), status);
  } catch (const std::bad_alloc&) {
    // What was obtained stays owned by the scene and is released with it.
    ClearMode(*this);
    status = 5;
  }
}

def_volvmo::~def_volvmo() {
  delete[] refPos;
  delete[] realPos;
  delete[] imagPos;
}

int def_volvmo::LoadMode(int n) {
  try {
    return ReadMode(*this, n);
  } catch (const std::bad_alloc&) {
    ClearMode(*this);
    return 2;
  }
}

void def_volvmo::LoadImage(int k) { ModalLoadImage(*this, refPos, realPos, imagPos, ampMax, k); }

void def_volvmo::Next() { ModalNext(*this, refPos, realPos, imagPos, ampMax); }
