// Nodes of universal files: dataset 15 counted and read into arrays of its
// exact size, datasets 15 and 2411 read as records, the node arrays, the
// bounding box, and the table that finds a label without a search.
#include "readers/uff_nodes.h"

#include <cstring>
#include <new>

#include "readers/file_reader.h"
#include "readers/numbers.h"
#include "readers/status.h"
#include "scene/render.h"

namespace {

// NextNodeLine at the dataset's closing "-1".
constexpr int kClosed = -1;

// The first line of the next node record; lines of blanks are passed over.
// Returns 0 with its words, kClosed at the closing "-1", 7 when the file
// ends first.
int NextNodeLine(std::istream& in, char** words, int& count) {
  for (;;) {
    if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK15_CORRUPTED;
    if (IsMinusOne(count, words)) return kClosed;
    if (count != 0) return UFF_OK;
  }
}

// A node record of dataset 15, one line of `count` words: word 1 the label,
// words 2 and 3 the systems of its position and of its displacements, word
// 4 its colour, words 5 to 7 its position. False when it is cut short.
bool Node15Position(int count, char** words, double xyz[3]) {
  if (count < 7) return false;
  for (int a = 0; a < 3; ++a) xyz[a] = UffToDouble(words[4 + a]);
  return true;
}

void NodeSystems(char** words, long& def, long& disp) {
  def = UffToLong(words[1]);
  disp = UffToLong(words[2]);
}

bool FitsCoordinates(const double xyz[3]) { return FitsInFloat(xyz[0]) && FitsInFloat(xyz[1]) && FitsInFloat(xyz[2]); }

void CopyLabel(char* to, const char* word) {
  // Words hold at most 29 characters: they fit a label and a node's name.
  std::memcpy(to, word, std::strlen(word) + 1);
}

int AddRecord(std::vector<UffNodeRecord>& records, const UffNodeRecord& r) {
  if (static_cast<long long>(records.size()) >= UFF_MAX_NODES) return UFF_NO_MEMORY;
  records.push_back(r);
  return UFF_OK;
}

// The records of one dataset 15, from its first record.
int ReadRecords15(std::istream& in, char** words, std::vector<UffNodeRecord>& records) {
  int count = 0;
  for (;;) {
    const int r = NextNodeLine(in, words, count);
    if (r == kClosed) return UFF_OK;
    if (r != UFF_OK) return r;
    UffNodeRecord node;
    if (!Node15Position(count, words, node.xyz)) return UFF_BLOCK15_CORRUPTED;
    CopyLabel(node.label, words[0]);
    NodeSystems(words, node.defSystem, node.dispSystem);
    if (AddRecord(records, node) != UFF_OK) return UFF_NO_MEMORY;
  }
}

// The records of one dataset 2411: record 1 label, export system,
// displacement system, colour; record 2 x, y, z in double precision (D
// exponents).
int ReadRecords2411(std::istream& in, char** words, std::vector<UffNodeRecord>& records) {
  int count = 0;
  for (;;) {
    const int r = NextNodeLine(in, words, count);
    if (r == kClosed) return UFF_OK;
    if (r != UFF_OK) return r;
    if (count < 3) return UFF_BLOCK15_CORRUPTED;
    UffNodeRecord node;
    CopyLabel(node.label, words[0]);
    NodeSystems(words, node.defSystem, node.dispSystem);
    if (ReadUffValues(in, 3, node.xyz, words) != 0) return UFF_BLOCK15_CORRUPTED;
    if (AddRecord(records, node) != UFF_OK) return UFF_NO_MEMORY;
  }
}

inline void WidenBox(def_scene& s, const double xyz[3]) {
  const float x = static_cast<float>(xyz[0]), y = static_cast<float>(xyz[1]), z = static_cast<float>(xyz[2]);
  if (x < s.xMin) s.xMin = x;
  if (x > s.xMax) s.xMax = x;
  if (y < s.yMin) s.yMin = y;
  if (y > s.yMax) s.yMax = y;
  if (z < s.zMin) s.zMin = z;
  if (z > s.zMax) s.zMax = z;
}

void EmptyBox(def_scene& s) {
  s.xMin = s.yMin = s.zMin = 1e10f;
  s.xMax = s.yMax = s.zMax = -1e10f;
}

// Node i at xyz, at rest.
inline void SetNode(def_modal& s, std::size_t i, const char* label, const double xyz[3]) {
  def_node& node = s.nodes[i];
  CopyLabel(node.name, label);
  node.x = xyz[0];
  node.y = xyz[1];
  node.z = xyz[2];
  for (int a = 0; a < 3; ++a) {
    s.refPos[3 * i + a] = xyz[a];
    s.realPos[3 * i + a] = s.imagPos[3 * i + a] = 0.0;
  }
}

}  // namespace

int CountUffNodes15(std::istream& in, char** words, long long& count) {
  count = 0;
  int n = 0;
  for (;;) {
    const int r = NextNodeLine(in, words, n);
    if (r == kClosed) return UFF_OK;
    if (r != UFF_OK) return r;
    if (++count > UFF_MAX_NODES) return UFF_NO_MEMORY;
  }
}

int ReadUffNodes15(def_modal& s, std::istream& in, char** words, long long count) {
  EmptyBox(s);
  int n = 0;
  for (long long i = 0; i < count; ++i) {
    // The closing "-1" here, in a file that changed since it was counted,
    // is a record cut short.
    if (NextNodeLine(in, words, n) != UFF_OK) return UFF_BLOCK15_CORRUPTED;
    double xyz[3];
    if (!Node15Position(n, words, xyz) || !FitsCoordinates(xyz)) return UFF_BLOCK15_CORRUPTED;
    const std::size_t k = static_cast<std::size_t>(i);
    SetNode(s, k, words[0], xyz);
    WidenBox(s, s.refPos + 3 * k);
  }
  if (FindNextMinusOne(in, words) != 0) return UFF_BLOCK15_CORRUPTED;
  s.nbrNodes = static_cast<int>(count);
  return UFF_OK;
}

int ReadUffNodeSystems15(std::istream& in, char** words, int n, UffNodeSystems& systems) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (NextNodeLine(in, words, count) != UFF_OK || count < 7) return UFF_BLOCK15_CORRUPTED;
    long def = 0, disp = 0;
    NodeSystems(words, def, disp);
    systems.def.push_back(def);
    systems.disp.push_back(disp);
  }
  return UFF_OK;
}

int ReadUffNodeRecords(const char* path, char** words, std::vector<UffNodeRecord>& records) {
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  if (FindNextUff(in, 15, words) == 0) return ReadRecords15(in, words, records);
  in.clear();
  in.seekg(0);
  static const long kNumbers[1] = {2411};
  bool found = false;
  while (FindNextUffOf(in, kNumbers, 1, words) == 2411) {
    found = true;
    const int r = ReadRecords2411(in, words, records);
    if (r != UFF_OK) return r;
  }
  return found ? UFF_OK : UFF_BLOCK15_NOT_FOUND;
}

int InstallUffNodes(def_modal& s, std::vector<UffNodeRecord>& records, UffNodeSystems& systems) {
  if (records.empty()) return UFF_BLOCK15_CORRUPTED;
  for (const UffNodeRecord& r : records)
    if (!FitsCoordinates(r.xyz)) return UFF_BLOCK15_CORRUPTED;
  const std::size_t n = records.size();
  const int r = AllocateUffNodes(s, n);
  if (r != UFF_OK) return r;
  systems.def.resize(n);
  systems.disp.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    SetNode(s, i, records[i].label, records[i].xyz);
    systems.def[i] = records[i].defSystem;
    systems.disp[i] = records[i].dispSystem;
  }
  s.nbrNodes = static_cast<int>(n);
  records.clear();
  records.shrink_to_fit();
  SetUffBoundingBox(s);
  return UFF_OK;
}

int AllocateUffNodes(def_modal& s, std::size_t n) {
  s.nodes = new (std::nothrow) def_node[n];
  if (s.nodes == nullptr) return UFF_NO_MEMORY;
  s.refPos = new (std::nothrow) double[3 * n];
  s.realPos = new (std::nothrow) double[3 * n];
  s.imagPos = new (std::nothrow) double[3 * n];
  if (s.refPos == nullptr || s.realPos == nullptr || s.imagPos == nullptr) return UFF_NO_MEMORY;
  // Left uninitialised: every entry is written before anything reads one,
  // and the scene counts its nodes only once they are, so a file of blank
  // lines costs address space, not memory.
  AdviseLargeArray(s.nodes, n * sizeof(def_node));
  AdviseLargeArray(s.refPos, 3 * n * sizeof(double));
  AdviseLargeArray(s.realPos, 3 * n * sizeof(double));
  AdviseLargeArray(s.imagPos, 3 * n * sizeof(double));
  s.quadric = NewSceneQuadric();
  return s.quadric == nullptr ? UFF_NO_MEMORY : UFF_OK;
}

void SetUffBoundingBox(def_modal& s) {
  EmptyBox(s);
  for (int i = 0; i < s.nbrNodes; ++i) WidenBox(s, s.refPos + 3 * i);
}

void MarkLastOfName(const def_scene& s, std::vector<char>& lastOfName) {
  // Found with a table of node indices by name rather than the scene's
  // index of strings, which a file whose records follow the node order
  // never needs.
  const std::size_t n = static_cast<std::size_t>(s.nbrNodes);
  lastOfName.assign(n, 0);
  std::size_t capacity = 16;
  while (capacity < 2 * n) capacity <<= 1;
  std::vector<int> slots(capacity, -1);
  constexpr std::size_t kName = sizeof s.nodes[0].name;
  for (std::size_t i = n; i-- > 0;) {
    const char* name = s.nodes[i].name;
    const std::size_t length = strnlen(name, kName);
    unsigned long long h = 1469598103934665603ULL;  // FNV-1a
    for (std::size_t k = 0; k < length; ++k) h = (h ^ static_cast<unsigned char>(name[k])) * 1099511628211ULL;
    std::size_t slot = static_cast<std::size_t>(h ^ (h >> 29)) & (capacity - 1);
    bool later = false;
    for (; slots[slot] >= 0; slot = (slot + 1) & (capacity - 1)) {
      const char* other = s.nodes[slots[slot]].name;
      if (strnlen(other, kName) == length && std::memcmp(other, name, length) == 0) {
        later = true;
        break;
      }
    }
    if (!later) {
      slots[slot] = static_cast<int>(i);
      lastOfName[i] = 1;
    }
  }
}

int NodeOfLabel(def_scene& s, const std::vector<char>& lastOfName, const char* label, int guess) {
  if (guess >= 0 && guess < s.nbrNodes && static_cast<std::size_t>(s.nbrNodes) == lastOfName.size() &&
      lastOfName[static_cast<std::size_t>(guess)] != 0 && std::strcmp(s.nodes[guess].name, label) == 0)
    return guess;
  return s.GetNumNodeOfName(label);
}
