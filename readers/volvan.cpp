// The animation scene: a geometry file (.vol) with its recorded motion (.van),
// streamed from the file one image at a time.
#include <cstdio>
#include <cfloat>
#include <cmath>
#include <locale>
#include <new>
#include <string>

#include "readers/geometry.h"
#include "readers/volume.h"

namespace {

// The constructor's work; allocation failures leave it as std::bad_alloc.
int Construct(def_volvan& s, const char* path) {
  int status = ReadGeometry(s, path, s.fileName, s.fullName, nullptr);
  if (status != 0) return status;

  const std::string van = CompanionName(s.fullName.c_str(), ".van");
  s.vanStream.open(van);
  const bool opened = s.vanStream.good();
  if (!opened) status = 2;
  s.nbrImages = 0;
  s.curImage = 0;
  if (opened) {
    // Count complete images; the last value of an image must be followed by
    // white space for the image to count.
    const long values = 3L * s.nbrNodes;
    float scratch = 0.0f;
    while (s.vanStream.rdstate() == std::ios::goodbit) {
      for (long i = 0; i < values && s.vanStream.rdstate() == std::ios::goodbit; ++i)
        s.vanStream >> scratch;
      if (s.vanStream.rdstate() == std::ios::goodbit) ++s.nbrImages;
    }
    s.vanStream.close();
    s.vanStream.clear();
    s.vanStream.open(van);
  }
  ApplyModelConfig(s.fullName.c_str(), status);
  return status;
}

}  // namespace

def_volvan::def_volvan(const char* path, int& status) : fileName{} {
  vanStream.imbue(std::locale::classic());
  try {
    status = Construct(*this, path);
  } catch (const std::bad_alloc&) {
    // What was obtained stays owned by the scene and is released with it;
    // without images nothing reads the stream.
    nbrImages = 0;
    curImage = 0;
    status = 5;
  }
}

def_volvan::~def_volvan() { vanStream.close(); }

namespace {

// A position drawing can take: positions are drawn in single precision.
bool InFloatRange(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

// One image straight into the node positions; a value that cannot be read,
// or lies beyond single precision, leaves its coordinate as it was.
void ReadImage(def_volvan& s) {
  double v = 0.0;
  for (int i = 0; i < s.nbrNodes; ++i) {
    def_node& nd = s.nodes[i];
    if (s.vanStream >> v && InFloatRange(v)) nd.x = v;
    if (s.vanStream >> v && InFloatRange(v)) nd.y = v;
    if (s.vanStream >> v && InFloatRange(v)) nd.z = v;
  }
  ++s.curImage;
}

// Puts the stream back before the first image; false (with a line on
// standard output) when the file cannot be opened again, memory included.
bool Restart(def_volvan& s) {
  s.vanStream.close();
  s.vanStream.clear();
  try {
    s.vanStream.open(CompanionName(s.fullName.c_str(), ".van"));
  } catch (const std::bad_alloc&) {
    s.vanStream.setstate(std::ios::badbit);
  }
  if (!s.vanStream.good()) {
    std::printf("Cannot reopen file %s.van\n", s.fullName.c_str());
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
