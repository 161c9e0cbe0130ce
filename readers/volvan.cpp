// The animation scene: a geometry file (.vol) with its recorded motion (.van),
// streamed from the file one image at a time, with the offsets of images
// remembered so that going back reads only from the nearest one.
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "readers/geometry.h"
#include "readers/numbers.h"
#include "readers/volume.h"
#include "scene/deformation.h"

namespace {

// The index of image offsets stays within about 1 MB whatever the file's length.
constexpr std::size_t kMaxImageOffsets = 128 * 1024;

// The factor from a recorded displacement to the drawing, by the scale now
// in force (1, the positions as recorded, by default).
double VanFactor(const def_volvan& s) {
  const double base = DeformationBase(false, SceneDiagonal(s), 0.0,
                                      s.shape.maxKnown ? s.shape.maxDisplacement[0] : 0.0, false);
  const double k = base * SCALE_MULTIPLIER;
  return std::isfinite(k) && k > 0.0 ? k : 1.0;
}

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
  // The largest displacement of the images counted: each image's own is
  // taken in once the image is complete.
  const double* ref = s.refPos.size() == static_cast<size_t>(values) ? s.refPos.data() : nullptr;
  double largest[4] = {0.0, 0.0, 0.0, 0.0};
  while (in.rdstate() == std::ios::goodbit) {
    double image[4] = {0.0, 0.0, 0.0, 0.0};
    double d[3] = {0.0, 0.0, 0.0};
    for (long i = 0; i < values && in.rdstate() == std::ios::goodbit; ++i) {
      double v = 0.0;
      SkipFloat(in, &large, ref != nullptr ? &v : nullptr);
      if (ref == nullptr) continue;
      const int a = static_cast<int>(i % 3);
      // A value the image cannot take leaves its coordinate where it was:
      // counted as no displacement.
      d[a] = FitsInFloat(v) ? v - ref[i] : 0.0;
      image[a + 1] = std::fmax(image[a + 1], std::fabs(d[a]));
      if (a == 2) image[0] = std::fmax(image[0], std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    }
    if (in.rdstate() != std::ios::goodbit) break;
    // Counts stop at the type's limit.
    if (s.nbrImages == INT_MAX) break;
    ++s.nbrImages;
    for (int k = 0; k < 4; ++k) largest[k] = std::fmax(largest[k], image[k]);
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
  if (ref != nullptr && s.nbrImages > 0) {
    for (int k = 0; k < 4; ++k) s.shape.maxDisplacement[k] = largest[k];
    s.shape.maxKnown = 1;
  }
  return !large;
}

namespace {

// The constructor's work; allocation failures leave it as std::bad_alloc.
int Construct(def_volvan& s, const char* path) {
  int status = ReadGeometry(s, path, s.fileName, s.fullName, nullptr);
  if (status != 0) return status;
  s.refPos.resize(3 * static_cast<size_t>(s.nbrNodes));
  for (int i = 0; i < s.nbrNodes; ++i) {
    s.refPos[3 * static_cast<size_t>(i)] = s.nodes[i].x;
    s.refPos[3 * static_cast<size_t>(i) + 1] = s.nodes[i].y;
    s.refPos[3 * static_cast<size_t>(i) + 2] = s.nodes[i].z;
  }
  if (s.nbrNodes > 0) s.shape.refPos = s.refPos.data();
  ++s.shape.serial;

  const std::string van = CompanionName(s.fullName.c_str(), ".van");
  s.vanStream.open(van);
  const bool opened = s.vanStream.good();
  if (!opened) status = VOL_NO_COMPANION;
  s.nbrImages = 0;
  s.curImage = 0;
  if (opened) {
    const bool indexed = CountVanImages(s);
    s.shape.factor = VanFactor(s);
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
  const double k = s.shape.factor;
  if (k == 1.0 || s.refPos.size() != 3 * static_cast<size_t>(s.nbrNodes)) {
    for (int i = 0; i < s.nbrNodes; ++i) {
      def_node& nd = s.nodes[i];
      if (ExtractNumber(in, v) && FitsInFloat(v)) nd.x = v;
      if (ExtractNumber(in, v) && FitsInFloat(v)) nd.y = v;
      if (ExtractNumber(in, v) && FitsInFloat(v)) nd.z = v;
    }
  } else {
    // Scaled about the reference shape: ref + k (position - ref).
    const double* ref = s.refPos.data();
    for (int i = 0; i < s.nbrNodes; ++i, ref += 3) {
      def_node& nd = s.nodes[i];
      if (ExtractNumber(in, v) && FitsInFloat(v)) nd.x = ref[0] + k * (v - ref[0]);
      if (ExtractNumber(in, v) && FitsInFloat(v)) nd.y = ref[1] + k * (v - ref[1]);
      if (ExtractNumber(in, v) && FitsInFloat(v)) nd.z = ref[2] + k * (v - ref[2]);
    }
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

void def_volvan::ApplyScale() {
  const double k = VanFactor(*this);
  if (k == shape.factor) return;
  shape.factor = k;
  // The image shown read again at the new scale (from the nearest recorded
  // offset); the geometry (image 0) is the reference shape at any scale.
  if (curImage > 0) LoadImage(curImage);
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
