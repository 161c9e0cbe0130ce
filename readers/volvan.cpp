// The animation scene: a geometry file (.vol) with its recorded motion (.van),
// streamed from the file one image at a time.
#include <cstdio>
#include <locale>
#include <string>

#include "readers/geometry.h"
#include "readers/volume.h"

def_volvan::def_volvan(const char* path, int& status) : fileName{} {
  vanStream.imbue(std::locale::classic());
  status = ReadGeometry(*this, path, fileName, nullptr);
  if (status != 0) return;

  const std::string van = CompanionName(fileName, ".van");
  vanStream.open(van);
  const bool opened = vanStream.good();
  if (!opened) status = 2;
  nbrImages = 0;
  curImage = 0;
  if (opened) {
    // Count complete images; the last value of an image must be followed by
    // white space for the image to count.
    const long values = 3L * nbrNodes;
    float scratch = 0.0f;
    while (vanStream.rdstate() == std::ios::goodbit) {
      for (long i = 0; i < values && vanStream.rdstate() == std::ios::goodbit; ++i)
        vanStream >> scratch;
      if (vanStream.rdstate() == std::ios::goodbit) ++nbrImages;
    }
    vanStream.close();
    vanStream.clear();
    vanStream.open(van);
  }
  ApplyModelConfig(fileName, status);
}

def_volvan::~def_volvan() { vanStream.close(); }

namespace {

// One image straight into the node positions; a value that cannot be read
// leaves its coordinate as it was.
void ReadImage(def_volvan& s) {
  double v = 0.0;
  for (int i = 0; i < s.nbrNodes; ++i) {
    def_node& nd = s.nodes[i];
    if (s.vanStream >> v) nd.x = v;
    if (s.vanStream >> v) nd.y = v;
    if (s.vanStream >> v) nd.z = v;
  }
  ++s.curImage;
}

// Puts the stream back before the first image; false (with a line on
// standard output) when the file cannot be opened again.
bool Restart(def_volvan& s) {
  const std::string van = CompanionName(s.fileName, ".van");
  s.vanStream.close();
  s.vanStream.clear();
  s.vanStream.open(van);
  if (!s.vanStream.good()) {
    std::printf("Cannot reopen file %s\n", van.c_str());
    std::fflush(stdout);
    return false;
  }
  return true;
}

}  // namespace

void def_volvan::LoadImage(int n) {
  if (nbrImages == 0) return;
  int t = n;
  if (t > nbrImages) t = nbrImages;
  if (t < 1) t = 1;
  if (t <= curImage) {
    const bool ok = Restart(*this);
    curImage = 0;
    if (!ok) return;
  }
  while (curImage < t) ReadImage(*this);
}

void def_volvan::Next() {
  if (nbrImages == 0) return;
  if (curImage < nbrImages) {
    ReadImage(*this);
    return;
  }
  if (!Restart(*this)) return;
  ReadImage(*this);
  curImage = 1;
}
