// Scenes read from a geometry file (.vol): with a recorded animation (.van)
// or with the mode shapes of a modal analysis (.vmo).
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "readers/file_reader.h"
#include "readers/modal.h"
#include "readers/status.h"
#include "scene/scene.h"

// Takes characters up to and including the first CR or LF (or until the stream fails).
std::istream& toeol(std::istream& in);

class def_volvan final : public def_scene {
 public:
  InFile vanStream;
  char fileName[200];
  std::string fullName;  // the path without extension; fileName holds its first 199 characters
  // Where images start, found while they were counted: entry j is the
  // offset just after image j * imageStride. Usable only while the file is
  // the one counted (vanIdentity).
  std::vector<long long> imageOffsets;
  int imageStride = 1;
  FileIdentity vanIdentity;
  // The positions the geometry file gives: the reference shape the images
  // move about (shape.refPos points here). shape.maxDisplacement is found
  // while images are counted.
  std::vector<double> refPos;

  // status: 0 ok, 1 no/bad .cfg, 2 no .van, 3 = 1+2, 4 geometry malformed,
  // 5 memory, 6 geometry file cannot be opened. Never throws.
  def_volvan(const char* path, int& status);
  ~def_volvan();
  void LoadImage(int n) override;
  void Next() override;
  // Moves the nodes to the scale now in force (no file is read).
  void ApplyScale() override;
};

// The constructor's counting pass over the animation file: from the
// stream's position, adds each complete image that follows to s.nbrImages
// (0 when the constructor calls it) and stops at INT_MAX, the count's
// limit; records where images start, and the largest displacement from
// s.refPos over the images counted (s.shape.maxDisplacement: |d| and each
// component's, the values converted as they are skipped). False when the
// index of image starts must not be used.
bool CountVanImages(def_volvan& s);

class def_volvmo final : public def_modal {
 public:
  // fullName: the geometry file's path without extension; the modes are in fullName + ".vmo".
  // Where modes start, found while modes were read: entry k - 1 is the
  // offset of mode k's header. Usable only while the file is the one read
  // (modeIdentity).
  std::vector<long long> modeOffsets;

  // status as def_volvan, with 2 meaning mode 1 could not be loaded.
  def_volvmo(const char* path, int& status);
  ~def_volvmo() = default;
  // 0 loaded, 1 n < 1, 2 file missing or mode n incomplete/unreadable.
  int LoadMode(int n) override;
  std::vector<ModeSummary> ListModes() const override;
};
