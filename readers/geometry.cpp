// Geometry files (.vol): the reading shared by the animation and mode-file
// scenes, the line skip and the configuration step.
#include "readers/geometry.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "readers/file_reader.h"
#include "readers/numbers.h"
#include "readers/volume.h"
#include "scene/render.h"
#include "view/config.h"

namespace {

// Field sizes of the format: node names kept in a node, node names used in
// edge and side records, edge and side labels (each plus the terminating NUL).
constexpr std::size_t kNodeNameField = 44;
constexpr std::size_t kRefNameField = 40;
constexpr std::size_t kLabelField = 44;
constexpr std::size_t kTitleMax = 178;

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The title line: at most kTitleMax characters before its line end (a CR
// before the LF is not counted). A longer line fails the stream, as does
// an empty file.
bool ReadTitle(std::istream& in) {
  std::streambuf* sb = in.rdbuf();
  std::size_t n = 0;
  bool lastCr = false;
  for (;;) {
    int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit | std::ios::failbit);
      return false;
    }
    if (c == '\n') break;
    ++n;
    lastCr = (c == '\r');
    if (n > kTitleMax + 1) {  // too long even with a trailing CR: stop reading here
      in.setstate(std::ios::failbit);
      return false;
    }
  }
  if (lastCr) --n;
  if (n > kTitleMax) {
    in.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

// Reads a name into a field of `cap` bytes; false when missing or too long.
bool ReadName(std::istream& in, char* field, std::size_t cap) {
  std::size_t len = 0;
  if (!ReadToken(in, field, cap, len)) return false;
  if (len >= cap) {
    field[0] = '\0';
    in.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

enum class Count { kRead, kAbsent, kMalformed };

// A count line. A file that has ended before the count reads as count 0
// (a model without edges or sides); text that is not an integer is malformed.
Count ReadCount(std::istream& in, int& value) {
  value = 0;
  if (in.eof()) return Count::kAbsent;
  if (in.fail()) return Count::kMalformed;
  int v = 0;
  in >> v;
  if (in.fail()) return in.eof() ? Count::kAbsent : Count::kMalformed;
  value = v;
  toeol(in);
  return Count::kRead;
}

// True when `count` records of at least `minBytes` bytes each (separated
// from one another) could fit in a file of `fileSize` bytes. A count the file
// cannot hold must never size an allocation. Unknown sizes are not bounded.
bool Fits(long long count, long long minBytes, long long fileSize) {
  if (fileSize < 0) return true;
  return count <= (fileSize + 1) / minBytes;
}

// Arrays grow with the records actually read, so that a count the file does
// not back with records never sizes an allocation: they start small and
// double up to the declared count, which they reach exactly. False when
// memory ran out.
template <typename T>
bool GrowTo(T*& array, std::size_t used, std::size_t& capacity, std::size_t needed, std::size_t count) {
  if (needed <= capacity) return true;
  std::size_t next = capacity < 512 ? 512 : capacity * 2;
  if (next > count) next = count;
  if (next < needed) next = needed;
  T* grown = new (std::nothrow) T[next]();
  if (grown == nullptr) return false;
  for (std::size_t i = 0; i < used; ++i) grown[i] = array[i];
  delete[] array;
  array = grown;
  capacity = next;
  return true;
}

// The status of a number that could not be read: memory that ran out inside
// the extraction leaves the stream bad, anything else is malformed text.
int NumberFault(const std::istream& in) { return in.bad() ? 5 : 4; }

// Record i of `count` (the first i read), its array grown to hold it and
// `counted` made i + 1; null when memory ran out.
template <typename T>
T* GrowRecord(T*& array, int i, std::size_t& capacity, int count, int& counted) {
  const std::size_t at = static_cast<std::size_t>(i);
  if (!GrowTo(array, at, capacity, at + 1, static_cast<std::size_t>(count))) return nullptr;
  counted = i + 1;
  return &array[at];
}

// The count line of the edges or of the sides. A count that is negative or
// not an integer is malformed, as is one of more records (7 bytes at least
// each) than the file could hold.
int ReadRecordCount(std::istream& in, long long fileSize, int& count) {
  if (ReadCount(in, count) == Count::kMalformed || count < 0) return VOL_GEOMETRY_MALFORMED;
  if (count > 0 && !Fits(count, 8, fileSize)) return VOL_GEOMETRY_MALFORMED;
  return VOL_OK;
}

}  // namespace

std::istream& toeol(std::istream& in) {
  std::streambuf* sb = in.rdbuf();
  if (sb == nullptr) {
    in.setstate(std::ios::badbit);
    return in;
  }
  while (in.good()) {
    int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit | std::ios::failbit);
      break;
    }
    if (c == '\r' || c == '\n') break;
  }
  return in;
}

bool ReadToken(std::istream& in, char* buf, std::size_t cap, std::size_t& len) {
  len = 0;
  if (cap > 0) buf[0] = '\0';
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  std::streambuf* sb = in.rdbuf();
  const int eof = std::char_traits<char>::eof();
  int c = sb->sgetc();
  while (c != eof && IsBlank(c)) c = sb->snextc();
  while (c != eof && !IsBlank(c)) {
    // A NUL byte is kept as a blank, which no token holds otherwise: the
    // token keeps its full length and never equals one without it.
    if (len + 1 < cap) buf[len] = c == '\0' ? ' ' : static_cast<char>(c);
    ++len;
    c = sb->snextc();
  }
  if (cap > 0) buf[len + 1 < cap ? len : cap - 1] = '\0';
  if (c == eof) in.setstate(std::ios::eofbit);
  if (len == 0) {
    in.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

std::string CompanionName(const char* fileName, const char* ext) {
  return std::string(fileName) + ext;
}

namespace {

// The geometry from an open file; ReadGeometry below maps read errors.
int ReadGeometryFrom(def_scene& s, InFile& in, const ModalArrays* modal) {
  const long long fileSize = static_cast<long long>(in.file().identity().size);
  if (!ReadTitle(in)) return VOL_GEOMETRY_MALFORMED;

  // Nodes: every record holds a name and three numbers, 7 bytes at least.
  int n = 0;
  if (ReadCount(in, n) != Count::kRead || n <= 0) return VOL_GEOMETRY_MALFORMED;
  if (!Fits(n, 8, fileSize)) return VOL_GEOMETRY_MALFORMED;
  const std::size_t count = static_cast<std::size_t>(n);
  std::size_t capacity = 0;
  s.nbrNodes = 0;

  s.xMin = s.yMin = s.zMin = 1e10f;
  s.xMax = s.yMax = s.zMax = -1e10f;
  for (int i = 0; i < n; ++i) {
    const std::size_t have = capacity;
    if (!GrowTo(s.nodes, static_cast<std::size_t>(i), capacity, static_cast<std::size_t>(i) + 1, count))
      return VOL_NO_MEMORY;
    if (modal != nullptr && capacity != have) {
      double** arrays[3] = {modal->refPos, modal->realPos, modal->imagPos};
      for (double** a : arrays) {
        std::size_t c3 = 3 * have;
        if (!GrowTo(*a, 3 * static_cast<std::size_t>(i), c3, 3 * capacity, 3 * count)) return VOL_NO_MEMORY;
      }
    }
    def_node& nd = s.nodes[i];
    if (!ReadName(in, nd.name, kNodeNameField)) return VOL_GEOMETRY_MALFORMED;
    double x, y, z;
    if (!ExtractNumber(in, x) || !ExtractNumber(in, y) || !ExtractNumber(in, z)) return NumberFault(in);
    if (!FitsInFloat(x) || !FitsInFloat(y) || !FitsInFloat(z)) return VOL_GEOMETRY_MALFORMED;
    toeol(in);
    nd.x = x;
    nd.y = y;
    nd.z = z;
    if (s.xMin > x) s.xMin = static_cast<float>(x);
    if (x > s.xMax) s.xMax = static_cast<float>(x);
    if (s.yMin > y) s.yMin = static_cast<float>(y);
    if (y > s.yMax) s.yMax = static_cast<float>(y);
    if (s.zMin > z) s.zMin = static_cast<float>(z);
    if (z > s.zMax) s.zMax = static_cast<float>(z);
    if (modal != nullptr) {
      double* ref = *modal->refPos + 3 * static_cast<std::size_t>(i);
      ref[0] = x;
      ref[1] = y;
      ref[2] = z;
      // realPos and imagPos were zeroed when created.
    }
    s.nbrNodes = i + 1;
  }

  s.quadric = NewSceneQuadric();
  if (s.quadric == nullptr) return VOL_NO_MEMORY;

  // Edges: label, two node names, colour.
  int e = 0;
  if (ReadRecordCount(in, fileSize, e) != VOL_OK) return VOL_GEOMETRY_MALFORMED;
  std::size_t edgeCapacity = 0;
  char n1[kRefNameField];
  char n2[kRefNameField];
  for (int i = 0; i < e; ++i) {
    def_edge* ed = GrowRecord(s.edges, i, edgeCapacity, e, s.nbrEdges);
    if (ed == nullptr) return VOL_NO_MEMORY;
    if (!ReadName(in, ed->name, kLabelField)) return VOL_GEOMETRY_MALFORMED;
    if (!ReadName(in, n1, kRefNameField)) return VOL_GEOMETRY_MALFORMED;
    if (!ReadName(in, n2, kRefNameField)) return VOL_GEOMETRY_MALFORMED;
    int color = 0;
    if (!(in >> color)) return NumberFault(in);
    ed->color = color;
    ed->node1 = s.GetNumNodeOfName(n1);
    ed->node2 = s.GetNumNodeOfName(n2);
    if (ed->node1 == -1 || ed->node2 == -1) return VOL_GEOMETRY_MALFORMED;
  }

  // Sides: label, vertex count, the node names, colour.
  int sc = 0;
  if (ReadRecordCount(in, fileSize, sc) != VOL_OK) return VOL_GEOMETRY_MALFORMED;
  std::size_t sideCapacity = 0;
  char vn[kRefNameField];
  for (int i = 0; i < sc; ++i) {
    def_side* sd = GrowRecord(s.sides, i, sideCapacity, sc, s.nbrSides);
    if (sd == nullptr) return VOL_NO_MEMORY;
    if (!ReadName(in, sd->name, kLabelField)) return VOL_GEOMETRY_MALFORMED;
    int nv = 0;
    if (!(in >> nv)) return NumberFault(in);
    if (nv <= 0) return VOL_GEOMETRY_MALFORMED;
    // Every vertex name needs two bytes with its separator.
    if (!Fits(nv, 2, fileSize)) return VOL_GEOMETRY_MALFORMED;
    std::size_t vcap = 0;
    for (int k = 0; k < nv; ++k) {
      int* vertex = GrowRecord(sd->vertices, k, vcap, nv, sd->nbrVertices);
      if (vertex == nullptr) return VOL_NO_MEMORY;
      if (!ReadName(in, vn, kRefNameField)) return VOL_GEOMETRY_MALFORMED;
      *vertex = s.GetNumNodeOfName(vn);
      if (*vertex == -1) return VOL_GEOMETRY_MALFORMED;
    }
    int color = 0;
    if (!(in >> color)) return NumberFault(in);
    sd->color = color;
    toeol(in);
  }
  return VOL_OK;
}

}  // namespace

int ReadGeometry(def_scene& s, const char* path, char* fileName, std::string& fullName,
                 const ModalArrays* modal) {
  fileName[0] = '\0';
  fullName.clear();
  // Paths shorter than 4 characters, or longer than the system allows,
  // cannot name a model and its companions.
  if (path == nullptr) return VOL_GEOMETRY_UNREADABLE;
  const std::size_t pathLen = strnlen(path, PATH_MAX);
  if (pathLen < 4 || pathLen >= PATH_MAX) return VOL_GEOMETRY_UNREADABLE;
  fullName.assign(path, pathLen - 4);
  const std::size_t kept = std::min<std::size_t>(pathLen - 4, 199);
  std::memcpy(fileName, path, kept);
  fileName[kept] = '\0';

  // Only a regular file is opened, without blocking; a read that fails at
  // any point makes it a file that cannot be read.
  InFile in(256 * 1024);
  in.open(path);
  if (!in.good()) return VOL_GEOMETRY_UNREADABLE;
  const int status = ReadGeometryFrom(s, in, modal);
  return in.read_error() ? 6 : status;
}

void ApplyModelConfig(const char* fileName, int& status) {
  const std::string cfg = CompanionName(fileName, ".cfg");
  if (Lecture_Config(cfg.c_str()) != CONFIG_APPLIED) status += VOL_NO_CONFIG;
}
