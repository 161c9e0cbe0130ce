// Geometry files (.vol): the reading shared by the animation and mode-file
// scenes, the line skip and the configuration step.
#include "readers/geometry.h"

#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <locale>
#include <new>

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

// Positions are drawn in single precision: a coordinate beyond its range
// could not be converted.
bool IsCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

// The status of a number that could not be read: memory that ran out inside
// the extraction leaves the stream bad, anything else is malformed text.
int NumberFault(const std::istream& in) { return in.bad() ? 5 : 4; }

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
    if (len + 1 < cap) buf[len] = static_cast<char>(c);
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

int ReadGeometry(def_scene& s, const char* path, char* fileName, std::string& fullName,
                 const ModalArrays* modal) {
  fileName[0] = '\0';
  fullName.clear();
  // Paths shorter than 4 characters, or longer than the system allows,
  // cannot name a model and its companions.
  if (path == nullptr) return 6;
  const std::size_t pathLen = strnlen(path, PATH_MAX);
  if (pathLen < 4 || pathLen >= PATH_MAX) return 6;
  fullName.assign(path, pathLen - 4);
  const std::size_t kept = std::min<std::size_t>(pathLen - 4, 199);
  std::memcpy(fileName, path, kept);
  fileName[kept] = '\0';

  std::ifstream in;
  in.imbue(std::locale::classic());
  in.open(path);
  if (!in.good()) return 6;

  long long fileSize = -1;
  struct stat st;
  if (stat(path, &st) == 0) {
    if (S_ISDIR(st.st_mode)) return 6;
    if (S_ISREG(st.st_mode)) fileSize = static_cast<long long>(st.st_size);
  }

  if (!ReadTitle(in)) return 4;

  // Nodes: every record holds a name and three numbers, 7 bytes at least.
  int n = 0;
  if (ReadCount(in, n) != Count::kRead || n <= 0) return 4;
  if (!Fits(n, 8, fileSize)) return 4;
  def_node* nodes = new (std::nothrow) def_node[n]();
  if (nodes == nullptr) return 5;
  s.nodes = nodes;
  s.nbrNodes = n;
  const std::size_t n3 = 3 * static_cast<std::size_t>(n);
  if (modal != nullptr) {
    double** arrays[3] = {modal->refPos, modal->realPos, modal->imagPos};
    for (double** a : arrays) {
      *a = new (std::nothrow) double[n3]();
      if (*a == nullptr) return 5;
    }
  }

  s.xMin = s.yMin = s.zMin = 1e10f;
  s.xMax = s.yMax = s.zMax = -1e10f;
  for (int i = 0; i < n; ++i) {
    def_node& nd = nodes[i];
    if (!ReadName(in, nd.name, kNodeNameField)) return 4;
    double x, y, z;
    if (!(in >> x >> y >> z)) return NumberFault(in);
    if (!IsCoordinate(x) || !IsCoordinate(y) || !IsCoordinate(z)) return 4;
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
  }

  s.quadric = NewSceneQuadric();
  if (s.quadric == nullptr) return 5;

  // Edges: label, two node names, colour (7 bytes at least).
  int e = 0;
  Count ce = ReadCount(in, e);
  if (ce == Count::kMalformed || e < 0) return 4;
  if (e > 0) {
    if (!Fits(e, 8, fileSize)) return 4;
    def_edge* edges = new (std::nothrow) def_edge[e]();
    if (edges == nullptr) return 5;
    s.edges = edges;
    s.nbrEdges = e;
    char n1[kRefNameField];
    char n2[kRefNameField];
    for (int i = 0; i < e; ++i) {
      def_edge& ed = edges[i];
      if (!ReadName(in, ed.name, kLabelField)) return 4;
      if (!ReadName(in, n1, kRefNameField)) return 4;
      if (!ReadName(in, n2, kRefNameField)) return 4;
      int color = 0;
      if (!(in >> color)) return NumberFault(in);
      ed.color = color;
      ed.node1 = s.GetNumNodeOfName(n1);
      ed.node2 = s.GetNumNodeOfName(n2);
      if (ed.node1 == -1 || ed.node2 == -1) return 4;
    }
  }

  // Sides: label, vertex count, the node names, colour (7 bytes at least).
  int sc = 0;
  Count cs = ReadCount(in, sc);
  if (cs == Count::kMalformed || sc < 0) return 4;
  if (sc > 0) {
    if (!Fits(sc, 8, fileSize)) return 4;
    def_side* sides = new (std::nothrow) def_side[sc]();
    if (sides == nullptr) return 5;
    s.sides = sides;
    s.nbrSides = sc;
    char vn[kRefNameField];
    for (int i = 0; i < sc; ++i) {
      def_side& sd = sides[i];
      if (!ReadName(in, sd.name, kLabelField)) return 4;
      int nv = 0;
      if (!(in >> nv)) return NumberFault(in);
      if (nv <= 0) return 4;
      // Every vertex name needs two bytes with its separator.
      if (!Fits(nv, 2, fileSize)) return 4;
      int* vertices = new (std::nothrow) int[nv]();
      if (vertices == nullptr) return 5;
      sd.vertices = vertices;
      sd.nbrVertices = nv;
      for (int k = 0; k < nv; ++k) {
        if (!ReadName(in, vn, kRefNameField)) return 4;
        vertices[k] = s.GetNumNodeOfName(vn);
        if (vertices[k] == -1) return 4;
      }
      int color = 0;
      if (!(in >> color)) return NumberFault(in);
      sd.color = color;
      toeol(in);
    }
  }
  return 0;
}

void ApplyModelConfig(const char* fileName, int& status) {
  const std::string cfg = CompanionName(fileName, ".cfg");
  if (Lecture_Config(cfg.c_str()) != 0) status += 1;
}
