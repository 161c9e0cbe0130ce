// Small model files the shell tests write into their scratch folders: the
// frame scaled or collapsed, and its motion.
#pragma once

#include <sstream>
#include <string>

#include "model_text.h"
#include "scratch.h"

namespace shelltest {

// Scratch folders, files, and the models every test program writes.
using ovfiles::FileExists;
using ovfiles::FrameVmo;
using ovfiles::FrameVol;
using ovfiles::ReadFile;
using ovfiles::ScratchFolder;
using ovfiles::UniversalGeometry;
using ovfiles::UniversalModes;

// A frame whose bounding box has the diagonal sqrt(2) * size.
inline std::string ScaledFrameVol(double size) {
  std::ostringstream o;
  o << "Scaled frame\n3 nodes\nP1 0 0 0\nP2 " << size << " 0 0\nP3 0 " << size
    << " 0\n2\nE1 P1 P2 2\nE2 P2 P3 2\n1\nS1 3 P1 P2 P3 4\n";
  return o.str();
}

// Every node at one point: a bounding box of diagonal 0.
inline std::string PointVol() {
  return "All at one point\n3\nA 2 2 2\nB 2 2 2\nC 2 2 2\n1\nE1 A B 1\n0\n";
}

// `images` images of the three-node frame, image k lifting P3 to z = k.
inline std::string FrameVan(int images) {
  std::ostringstream o;
  for (int k = 1; k <= images; ++k)
    o << "0 0 0\n1 0 0\n0 1 " << k << "\n";
  return o.str();
}

}  // namespace shelltest
