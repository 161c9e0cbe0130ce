// The animation scene: a geometry file (.vol) with its recorded motion (.van),
// streamed from the file one image at a time, with the offsets of images
// remembered so that going back reads only from the nearest one.
#include <climits>
#include <cstdio>
#include <new>
#include <string>

#include "readers/geometry.h"
#include "readers/numbers.h"
#include "readers/volume.h"

namespace {

// The index of image offsets stays within about 1 MB whatever the file's length.
constexpr std::size_t kMaxImageOffsets = 128 * 1024;

}  // namespace

// Counts complete images (the last value of an image must be followed by
// white space for the image to count), recording where they start. Values
// are checked, not converted. False when an image holds a value so close to
// single precision's limit that reading it could leave a coordinate as an
// earlier image set it: the index is then not used.
bool CountVanImages(def_volvan& s) {
  InFile& in = s.vanStream;
  const long values = 3L * s.nbrNodes;
  s.imageOffsets.clear();
  s.imageStride = 1;
  s.imageOffsets.push_back(in.tell());
  // A model without nodes has no values to read: no image.
  if (values <= 0) return false;
  bool large = false;
  while (in.rdstate() == std::ios::goodbit) {
    for (long i = 0; i < values && in.rdstate() == std::ios::goodbit; ++i) SkipFloat(in, &large);
    if (in.rdstate() != std::ios::goodbit) break;
    // Counts stop at the type's limit.
    if (s.nbrImages == INT_MAX) break;
    ++s.nbrImages;
    if (s.nbrImages % s.imageStride == 0) {
      if (s.imageOffsets.size() == kMaxImageOffsets) {
        // Keep every other entry: the stride doubles.
        std::size_t k = 0;
        for (std::size_t j = 0; j < s.imageOffsets.size(); j += 2) s.imageOffsets[k++] = s.imageOffsets[j];
        s.imageOffsets.resize(k);
        s.imageStride *= 2;
      }
      if (s.nbrImages % s.imageStride == 0) s.imageOffsets.push_back(in.tell());
    }
  }
  return !large;
}

namespace {

// The constructor's work; allocation failures leave it as std::bad_alloc.
int Construct(def_volvan& s, const char* path) {
  int status = ReadGeometry(s, path, s.fileName, s.fullName, nullptr);
  if (status != 0) return status;

  const std::string van = CompanionName(s.fullName.c_str(), ".van");
  s.vanStream.open(van);
  const bool opened = s.vanStream.good();
  if (!opened) status = VOL_NO_COMPANION;
  s.nbrImages = 0;
  s.curImage = 0;
  if (opened) {
    const bool indexed = CountVanImages(s);
    if (s.vanStream.read_error()) {
      // A file that cannot be read is one that could not be opened.
      s.nbrImages = 0;
      status = VOL_NO_COMPANION;
    }
    s.vanIdentity = indexed && !s.vanStream.read_error() ? s.vanStream.file().identity() : FileIdentity();
    s.vanStream.close();
    s.vanStream.clear();
    s.vanStream.open(van);
  }
  ApplyModelConfig(s.fullName.c_str(), status);
  return status;
}

}  // namespace

def_volvan::def_volvan(const char* path, int& status) : fileName{} {
  try {
    status = Construct(*this, path);
  } catch (const std::bad_alloc&) {
    // What was obtained stays owned by the scene and is released with it;
    // without images nothing reads the stream.
    nbrImages = 0;
    curImage = 0;
    status = VOL_NO_MEMORY;
  }
}

def_volvan::~def_volvan() { vanStream.close(); }

namespace {

// One image straight into the node positions; a value that cannot be read,
// or lies beyond single precision, leaves its coordinate as it was.
void ReadImage(def_volvan& s) {
  double v = 0.0;
  InFile& in = s.vanStream;
  for (int i = 0; i < s.nbrNodes; ++i) {
    def_node& nd = s.nodes[i];
    if (ExtractNumber(in, v) && FitsInFloat(v)) nd.x = v;
    if (ExtractNumber(in, v) && FitsInFloat(v)) nd.y = v;
    if (ExtractNumber(in, v) && FitsInFloat(v)) nd.z = v;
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

// Moves the stream, standing after image curImage of the file counted, to
// the recorded image nearest before t when that is further on. Reading
// forward from there gives what reading every image in between would give:
// the file is the one counted, so every value of these images reads.
void SkipTowards(def_volvan& s, int t) {
  if (!s.vanIdentity.known() || s.imageOffsets.empty() || t < 1) return;
  if (s.vanStream.file().identity() != s.vanIdentity) return;
  std::size_t j = static_cast<std::size_t>(t - 1) / static_cast<std::size_t>(s.imageStride);
  if (j >= s.imageOffsets.size()) j = s.imageOffsets.size() - 1;
  const long long image = static_cast<long long>(j) * s.imageStride;
  if (image <= s.curImage || !s.vanStream.seek(s.imageOffsets[j])) return;
  s.curImage = static_cast<int>(image);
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
  SkipTowards(*this, t);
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
