// The mode-file scene: a geometry file (.vol) with the mode shapes of a modal
// analysis (.vmo), one mode held at a time.
#include <cmath>
#include <fstream>
#include <locale>
#include <string>

#include "readers/geometry.h"
#include "readers/modal.h"
#include "readers/volume.h"

def_volvmo::def_volvmo(const char* path, int& status)
    : fileName{},
      refPos(nullptr),
      realPos(nullptr),
      imagPos(nullptr),
      ampMax(1e-9),
      modeValue1(0.0f),
      modeValue2(0.0f),
      frequency(0.0f),
      damping(0.0f) {
  const ModalArrays arrays{&refPos, &realPos, &imagPos};
  status = ReadGeometry(*this, path, fileName, &arrays);
  if (status != 0) return;
  if (LoadMode(1) != 0) status = 2;
  ApplyModelConfig(fileName, status);
}

def_volvmo::~def_volvmo() {
  delete[] refPos;
  delete[] realPos;
  delete[] imagPos;
}

int def_volvmo::LoadMode(int n) {
  std::ifstream in;
  in.imbue(std::locale::classic());
  in.open(CompanionName(fileName, ".vmo"));
  if (n < 1) return 1;
  if (refPos == nullptr || realPos == nullptr || imagPos == nullptr || nodes == nullptr)
    return 2;

  const long values = 3L * nbrNodes;
  // Modes before n are read in full and overwritten. Reading stops at the
  // first value that cannot be read: a mode number beyond the file's end
  // then costs one pass over the file, not n.
  for (int m = 1; m <= n && in.rdstate() == std::ios::goodbit; ++m) {
    float h1, h2, f, dmp;
    if (!(in >> h1 >> h2 >> f >> dmp)) break;
    modeValue1 = h1;
    modeValue2 = h2;
    frequency = f;
    damping = dmp;
    ampMax = 1e-9;
    double* parts[2] = {realPos, imagPos};
    for (double* part : parts) {
      for (long j = 0; j < values; ++j) {
        double v;
        if (!(in >> v)) break;
        part[j] = v;
        const double diff = std::fabs(v - refPos[j]);
        if (diff > ampMax) ampMax = diff;
      }
      if (in.fail()) break;
    }
  }

  if (in.rdstate() != std::ios::goodbit) {
    modeValue1 = modeValue2 = frequency = damping = 0.0f;
    for (long j = 0; j < values; ++j) realPos[j] = imagPos[j] = refPos[j];
    for (int i = 0; i < nbrNodes; ++i) {
      nodes[i].x = refPos[3L * i];
      nodes[i].y = refPos[3L * i + 1];
      nodes[i].z = refPos[3L * i + 2];
    }
    nbrImages = 0;
    return 2;
  }
  in.close();
  curImage = 0;
  nbrImages = 50;
  ModalShape(*this, refPos, realPos, imagPos, ampMax, 0);
  return 0;
}

void def_volvmo::LoadImage(int k) { ModalLoadImage(*this, refPos, realPos, imagPos, ampMax, k); }

void def_volvmo::Next() { ModalNext(*this, refPos, realPos, imagPos, ampMax); }
