// Universal-file scene: nodes from dataset 15, the first trace line of
// dataset 82, and mode shapes from the datasets 55 of a modal file.
#include "readers/uff.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <locale.h>
#include <new>

#include "readers/file_reader.h"
#include "readers/modal.h"
#include "readers/numbers.h"
#include "readers/uff_fe.h"
#include "readers/uff_scan.h"
#include "readers/uff_text.h"
#include "scene/render.h"

namespace {

// Progress lines go to standard output in large blocks: a model of 100,000
// nodes prints as many lines, and flushing each one would cost more than the
// reading. The public entry points flush before they return.
class ProgressOut {
 public:
  ProgressOut& operator<<(const char* s) {
    Put(s, std::strlen(s));
    return *this;
  }
  ProgressOut& operator<<(char c) {
    Put(&c, 1);
    return *this;
  }
  ProgressOut& operator<<(long long v) {
    // Decimal digits without the formatting machinery.
    char text[24];
    char* end = text + sizeof text;
    char* q = end;
    unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      *--q = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (v < 0) *--q = '-';
    Put(q, static_cast<size_t>(end - q));
    return *this;
  }
  ProgressOut& operator<<(int v) { return *this << static_cast<long long>(v); }
  // Like an output stream's default float format (six significant digits),
  // with the period as decimal separator whatever the C locale.
  ProgressOut& operator<<(float v) {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    locale_t previous = c != static_cast<locale_t>(0) ? uselocale(c) : static_cast<locale_t>(0);
    char text[64];
    int n = std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    if (previous != static_cast<locale_t>(0)) uselocale(previous);
    Put(text, static_cast<size_t>(n));
    return *this;
  }
  void Flush() {
    if (len_ > 0) std::cout.write(buffer_, static_cast<std::streamsize>(len_));
    len_ = 0;
    std::cout.flush();
  }

 private:
  void Put(const char* s, size_t n) {
    while (n > 0) {
      if (len_ == sizeof buffer_) {
        std::cout.write(buffer_, static_cast<std::streamsize>(len_));
        len_ = 0;
      }
      size_t room = sizeof buffer_ - len_;
      size_t take = n < room ? n : room;
      std::memcpy(buffer_ + len_, s, take);
      len_ += take;
      s += take;
      n -= take;
    }
  }
  char buffer_[1 << 16];
  size_t len_ = 0;
};

ProgressOut& Out() {
  static ProgressOut out;
  return out;
}

// Word table released on every way out of the function that owns it.
struct WordTable {
  char** words = NewWordTable();
  ~WordTable() { DeleteWordTable(words); }
};

bool IsWord(const char* word, const char* text) { return std::strcmp(word, text) == 0; }

// Positions beyond the single-precision range would make the bounding box,
// and every shape scaled by its diagonal, infinite.
bool IsCoordinate(double v) { return FitsInFloat(v); }

// Counting pass and reading pass must agree; counts larger than these come
// only from damaged or hostile files and could not be allocated anyway.
constexpr long long MAX_NODES = 0x7fffffff / 4;
constexpr long long MAX_EDGES = 0x7fffffff / 4;

// Dataset 82 up to its entries: record 1 (N in its second word) and record 2.
int ReadTraceHeader(InFile& in, char** words, long& n, long long at = -1, long long* found = nullptr) {
  int count = 0;
  if (at >= 0) {
    if (!in.seek(at)) return UFF_BLOCK82_NOT_FOUND;
  } else {
    if (FindNextUff(in, 82, words) != 0) return UFF_BLOCK82_NOT_FOUND;
    if (found != nullptr && in.good()) *found = in.tell();
  }
  if (GetWordsInLine(in, count, words) != 0 || count < 2) return UFF_BLOCK82_CORRUPTED;
  n = UffToLong(words[1]);
  if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK82_CORRUPTED;
  return UFF_OK;
}

void ResetToReference(def_uff& s) {
  if (s.nodes != nullptr && s.refPos != nullptr && s.realPos != nullptr && s.imagPos != nullptr) {
    for (int i = 0; i < s.nbrNodes; ++i) {
      for (int a = 0; a < 3; ++a) s.realPos[3 * i + a] = s.imagPos[3 * i + a] = s.refPos[3 * i + a];
      s.nodes[i].x = s.refPos[3 * i];
      s.nodes[i].y = s.refPos[3 * i + 1];
      s.nodes[i].z = s.refPos[3 * i + 2];
    }
  }
  s.nbrImages = 0;
}

// GetNumNodeOfName(label), trying first the node that follows the one found
// last: when it has that name and no later node has it, it is the answer.
int NodeOfLabel(def_uff& s, const char* label, int guess) {
  if (guess >= 0 && guess < s.nbrNodes && static_cast<size_t>(s.nbrNodes) == s.lastOfName.size() &&
      s.lastOfName[static_cast<size_t>(guess)] != 0 && std::strcmp(s.nodes[guess].name, label) == 0)
    return guess;
  return s.GetNumNodeOfName(label);
}

// s.lastOfName[i] = 1 when node i is the last of its name (the node the
// scene's name search answers), found with a table of node indices by name
// rather than the scene's index of strings, which a file whose records
// follow the node order never needs.
void MarkLastOfName(def_uff& s) {
  const size_t n = static_cast<size_t>(s.nbrNodes);
  s.lastOfName.assign(n, 0);
  size_t capacity = 16;
  while (capacity < 2 * n) capacity <<= 1;
  std::vector<int> slots(capacity, -1);
  constexpr size_t kName = sizeof s.nodes[0].name;
  for (size_t i = n; i-- > 0;) {
    const char* name = s.nodes[i].name;
    const size_t length = strnlen(name, kName);
    unsigned long long h = 1469598103934665603ULL;  // FNV-1a
    for (size_t k = 0; k < length; ++k) h = (h ^ static_cast<unsigned char>(name[k])) * 1099511628211ULL;
    size_t slot = static_cast<size_t>(h ^ (h >> 29)) & (capacity - 1);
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
      s.lastOfName[i] = 1;
    }
  }
}

int LoadFirstMode(def_uff& s, const char* modalPath) {
  // A path that does not fit is not cut short (that could name another
  // file): it is treated as a modal file that cannot be opened.
  if (modalPath != nullptr && strnlen(modalPath, PATH_MAX) < PATH_MAX) {
    s.fullName = modalPath;
    std::snprintf(s.fileName, sizeof s.fileName, "%s", modalPath);
  } else {
    s.fullName.clear();
    s.fileName[0] = '\0';
  }
  return s.LoadMode(1);
}

int ReadGeometryPasses(def_uff& s, const char* geometryPath, char** words) {
  int count = 0;
  if (geometryPath == nullptr) return UFF_GEOMETRY_UNREADABLE;

  // Node count.
  long long nodeCount = 0;
  // Where the first two passes found datasets 15 and 82 (just after their
  // number lines) in the file they read: the last two passes go there.
  long long at15 = -1, at82 = -1;
  FileIdentity id;
  {
    InFile in(geometryPath);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    if (FindNextUff(in, 15, words) != 0) {
      // No dataset 15: nodes of dataset 2411 (FE and modal test exports).
      in.close();
      return ReadUffOtherGeometry(s, geometryPath, words, false);
    }
    if (in.good()) {
      at15 = in.tell();
      id = in.file().identity();
    }
    for (;;) {
      if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK15_CORRUPTED;
      if (count == 1 && IsWord(words[0], "-1")) break;
      if (count == 0) continue;  // a line of blanks among the node records
      if (++nodeCount > MAX_NODES) return UFF_NO_MEMORY;
    }
  }
  Out() << "Number of nodes:" << nodeCount << '\n';
  if (nodeCount == 0) return UFF_BLOCK15_CORRUPTED;

  // Segment count: consecutive entries form a segment unless either is "0".
  long long segmentCount = 0;
  {
    InFile in(geometryPath);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    long n = 0;
    int r = ReadTraceHeader(in, words, n, -1, &at82);
    if (r == 4 && UffFileHasDataset(geometryPath, 2412, words)) {
      // No dataset 82: the elements of dataset 2412.
      in.close();
      return ReadUffOtherGeometry(s, geometryPath, words, true);
    }
    if (in.file().identity() != id) at82 = -1;
    if (r != 0) return r;
    char previous[UFF_WORD_SIZE] = "";
    char current[UFF_WORD_SIZE] = "";
    for (long i = 0; i < n; ++i) {
      std::memcpy(previous, current, sizeof previous);
      if (ReadUffToken(in, current, sizeof current) != 0) return UFF_BLOCK82_CORRUPTED;
      if (i > 0 && !IsWord(previous, "0") && !IsWord(current, "0")) {
        if (++segmentCount > MAX_EDGES) return UFF_NO_MEMORY;
      }
    }
    Out() << "NbrEdges=" << segmentCount << '\n';
    if (FindNextMinusOne(in, words) != 0) return UFF_BLOCK82_CORRUPTED;
  }

  // Every array at its exact size, allocated once. The node arrays are left
  // uninitialised: the node pass writes every entry before anything reads
  // one, and the scene counts its nodes only once that pass is complete, so
  // a file of blank lines costs address space, not memory.
  const size_t nodes = static_cast<size_t>(nodeCount);
  s.nodes = new (std::nothrow) def_node[nodes];
  if (s.nodes == nullptr) return UFF_NO_MEMORY;
  s.refPos = new (std::nothrow) double[3 * nodes];
  s.realPos = new (std::nothrow) double[3 * nodes];
  s.imagPos = new (std::nothrow) double[3 * nodes];
  if (s.refPos == nullptr || s.realPos == nullptr || s.imagPos == nullptr) return UFF_NO_MEMORY;
  if (segmentCount > 0) {
    // Zeroed once advised: the advice must come before the first touch.
    s.edges = new (std::nothrow) def_edge[static_cast<size_t>(segmentCount)];
    if (s.edges == nullptr) return UFF_NO_MEMORY;
    AdviseLargeArray(s.edges, static_cast<size_t>(segmentCount) * sizeof(def_edge));
    std::memset(static_cast<void*>(s.edges), 0, static_cast<size_t>(segmentCount) * sizeof(def_edge));
  }
  AdviseLargeArray(s.nodes, nodes * sizeof(def_node));
  AdviseLargeArray(s.refPos, 3 * nodes * sizeof(double));
  AdviseLargeArray(s.realPos, 3 * nodes * sizeof(double));
  AdviseLargeArray(s.imagPos, 3 * nodes * sizeof(double));
  s.quadric = NewSceneQuadric();
  if (s.quadric == nullptr) return UFF_NO_MEMORY;
  Out() << "Third reading for the nodes\n";

  // Node pass.
  {
    InFile in(geometryPath);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    Out() << "Third reading\n";
    // Dataset 15 where the first pass found it, while the file is the same.
    if (at15 >= 0 && in.file().identity() == id) {
      if (!in.seek(at15)) return UFF_BLOCK15_NOT_FOUND;
    } else if (FindNextUff(in, 15, words) != 0) {
      return UFF_BLOCK15_NOT_FOUND;
    }
    s.xMin = s.yMin = s.zMin = 1e10f;
    s.xMax = s.yMax = s.zMax = -1e10f;
    for (long long i = 0; i < nodeCount; ++i) {
      if (GetWordsInLine(in, count, words) != 0) return UFF_BLOCK15_CORRUPTED;
      if (count == 0) {  // a line of blanks among the node records
        --i;
        continue;
      }
      // A truncated node line has no label or position.
      if (count < 7) return UFF_BLOCK15_CORRUPTED;
      double x = UffToDouble(words[4]);
      double y = UffToDouble(words[5]);
      double z = UffToDouble(words[6]);
      if (!IsCoordinate(x) || !IsCoordinate(y) || !IsCoordinate(z)) return UFF_BLOCK15_CORRUPTED;
      def_node& node = s.nodes[i];
      // Words hold at most 29 characters: they fit the name.
      std::memcpy(node.name, words[0], std::strlen(words[0]) + 1);
      node.x = x;
      node.y = y;
      node.z = z;
      float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
      if (fx < s.xMin) s.xMin = fx;
      if (fx > s.xMax) s.xMax = fx;
      if (fy < s.yMin) s.yMin = fy;
      if (fy > s.yMax) s.yMax = fy;
      if (fz < s.zMin) s.zMin = fz;
      if (fz > s.zMax) s.zMax = fz;
      s.refPos[3 * i] = x;
      s.refPos[3 * i + 1] = y;
      s.refPos[3 * i + 2] = z;
      for (int a = 0; a < 3; ++a) s.realPos[3 * i + a] = s.imagPos[3 * i + a] = 0.0;
    }
    if (FindNextMinusOne(in, words) != 0) return UFF_BLOCK15_CORRUPTED;
    s.nbrNodes = static_cast<int>(nodeCount);
    MarkLastOfName(s);
  }
  Out() << "Fourth reading for the edges\n";

  // Segment pass. Entries keep up to 29 characters, like the node labels,
  // so an entry matches the label written the same way in dataset 15.
  {
    InFile in(geometryPath);
    if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
    Out() << "Fourth reading\n";
    long n = 0;
    int r = ReadTraceHeader(in, words, n, at82 >= 0 && in.file().identity() == id ? at82 : -1);
    if (r != 0) return r;
    s.nbrEdges = 0;
    char previous[UFF_WORD_SIZE] = "";
    char current[UFF_WORD_SIZE] = "";
    if (n >= 1 && ReadUffToken(in, current, sizeof current) != 0) return UFF_BLOCK82_CORRUPTED;
    int previousIndex = -1;  // index of `previous` when it was looked up
    int nextNode = 0;
    for (long i = 1; i < n; ++i) {
      std::memcpy(previous, current, sizeof previous);
      if (ReadUffToken(in, current, sizeof current) != 0) return UFF_BLOCK82_CORRUPTED;
      if (IsWord(previous, "0") || IsWord(current, "0")) {
        previousIndex = -1;
        continue;
      }
      // The file changed since it was counted: never write past the array.
      if (s.nbrEdges >= segmentCount) return UFF_BLOCK82_CORRUPTED;
      // The previous entry was looked up as the current one of the pair before.
      int a = previousIndex >= 0 ? previousIndex : NodeOfLabel(s, previous, nextNode);
      int b = NodeOfLabel(s, current, a + 1);
      previousIndex = b;
      nextNode = b + 1;
      def_edge& edge = s.edges[s.nbrEdges++];
      edge.node1 = a;
      edge.node2 = b;
      edge.color = 1;
      edge.name[0] = '\0';
      if (a == -1 || b == -1) return UFF_BLOCK82_NOT_FOUND;
      Out() << previous << ' ' << current << '\n' << a << ' ' << b << '\n';
    }
    Out() << "NbrEdges=" << s.nbrEdges << '\n';
    if (FindNextMinusOne(in, words) != 0) return UFF_BLOCK82_CORRUPTED;
  }

  Out() << "Number of nodes:" << s.nbrNodes << '\n' << "Number of edges:" << s.nbrEdges << '\n';
  // Node positions and displacements in local coordinate systems.
  return ApplyUffFrames(s, geometryPath, words);
}

// The passes over the geometry file, then mode 1. A read that fails in any
// pass makes the geometry file one that cannot be read (6).
int ReadGeometry(def_uff& s, const char* geometryPath, const char* modalPath, char** words) {
  const long long errors = FileReadErrors();
  const int status = ReadGeometryPasses(s, geometryPath, words);
  if (FileReadErrors() != errors) return UFF_GEOMETRY_UNREADABLE;
  if (status != 0) return status;
  return LoadFirstMode(s, modalPath);
}

// Record 6: model type, analysis type, data characteristic, specific data
// type, data type, values per node. Returns 0 and the two flags, or a result.
int CheckRecord6(int count, char** words, bool& complex, bool& rotations) {
  if (count != 6) {
    Out() << "Record 6: incorrect number of values\n";
    return MODE_UNREADABLE;
  }
  if (!IsWord(words[0], "1")) {
    Out() << "Model not structural\n";
    return MODE_UNREADABLE;
  }
  if (IsWord(words[1], "2") || IsWord(words[1], "3")) {
    complex = IsWord(words[1], "3");
  } else {
    Out() << "Bad data type\n";
    return MODE_INCONSISTENT;
  }
  if (IsWord(words[2], "2") || IsWord(words[2], "3")) {
    rotations = IsWord(words[2], "3");
  } else {
    Out() << "Bad data type\n";
    return MODE_UNREADABLE;
  }
  if (IsWord(words[4], "2") || IsWord(words[4], "5")) {
    if (IsWord(words[4], "5") != complex) {
      Out() << "Incoherence between real and complex mode\n";
      return MODE_INCONSISTENT;
    }
  } else {
    Out() << "Bad data type\n";
    return MODE_UNREADABLE;
  }
  if (!IsWord(words[5], rotations ? "6" : "3")) {
    Out() << "NDV incorrect\n";
    return MODE_INCONSISTENT;
  }
  return MODE_LOADED;
}

// A mode read whole is shown at phase 0 with 50 images; a faulty one leaves
// the reference shape without images.
int FinishMode(def_uff& s, bool faulty) {
  // A mode whose shape would leave the finite range at some image is faulty.
  if (!faulty && !ModeShapesFinite(s, s.refPos, s.realPos, s.imagPos, s.ampMax)) faulty = true;
  if (faulty) {
    s.frequency = s.damping = s.modeValue1 = s.modeValue2 = 0.0f;
    ResetToReference(s);
    return MODE_UNREADABLE;
  }
  s.curImage = 0;
  s.nbrImages = 50;
  ModalShape(s, s.refPos, s.realPos, s.imagPos, s.ampMax, 0);
  return MODE_LOADED;
}

int ReadMode(def_uff& s, int n) {
  ResetToReference(s);
  if (n < 1) return MODE_NOT_FOUND;
  // A scene whose construction stopped early has nothing to move.
  if (s.nodes == nullptr || s.refPos == nullptr || s.realPos == nullptr || s.imagPos == nullptr) return MODE_NOT_FOUND;
  InFile in(s.fullName.c_str());
  if (!in.is_open()) return MODE_NOT_FOUND;
  WordTable table;
  char** words = table.words;
  if (words == nullptr) return MODE_NOT_FOUND;
  int count = 0;

  // Mode n is the n-th dataset 55. Datasets found before are reached by
  // their offsets while the file is unchanged; the search goes on from the
  // last one known, exactly as a search from the start would pass it.
  const FileIdentity id = in.file().identity();
  if (id != s.modeIdentity) {
    s.modeOffsets.clear();
    s.modeIdentity = id;
  }
  const std::size_t wanted = static_cast<std::size_t>(n);
  if (wanted <= s.modeOffsets.size()) {
    if (!in.seek(s.modeOffsets[wanted - 1].offset)) return MODE_NOT_FOUND;
  } else {
    std::size_t found = 0;
    if (!s.modeOffsets.empty()) {
      found = s.modeOffsets.size();
      // After the last known mode: where its read found its closing line,
      // else the first "-1" line after its start.
      const UffModeOffset& last = s.modeOffsets.back();
      if (last.end >= 0) {
        if (!in.seek(last.end)) return MODE_NOT_FOUND;
      } else if (!in.seek(last.offset) || FindNextMinusOne(in, words) != 0) {
        return MODE_NOT_FOUND;
      }
    }
    for (;;) {
      if (FindNextUff(in, 55, words) != 0) {
        // A file without dataset 55 gives its modes in datasets 2414.
        if (found == 0 && !in.file().read_error() && in.seek(0)) {
          UffModeHeader header;
          const int dataset = FindModeDataset(in, n, words, header);
          if (dataset == 2414) return FinishMode(s, ReadUffFeMode(s, in, words, header) != 0);
        }
        return MODE_NOT_FOUND;
      }
      ++found;
      // Only a position the search reached with the file still readable
      // can stand for it.
      if (in.good() && s.modeOffsets.size() == found - 1) s.modeOffsets.push_back({in.tell(), 55});
      if (found == wanted) break;
      if (FindNextMinusOne(in, words) != 0) return MODE_NOT_FOUND;
    }
  }
  // A "-1" line among the header records is read as a record: the dataset's
  // end is then not where the search for the next mode would stop.
  bool delimiterInHeader = false;
  for (int record = 1; record <= 5; ++record) {
    if (GetWordsInLine(in, count, words) != 0) return MODE_UNREADABLE;
    if (count == 1 && IsWord(words[0], "-1")) delimiterInHeader = true;
  }

  if (GetWordsInLine(in, count, words) != 0) return MODE_UNREADABLE;
  if (count == 1 && IsWord(words[0], "-1")) delimiterInHeader = true;
  bool complex = false, rotations = false;
  int r = CheckRecord6(count, words, complex, rotations);
  if (r != 0) return r;

  if (GetWordsInLine(in, count, words) != 0) return MODE_UNREADABLE;
  if (count == 1 && IsWord(words[0], "-1")) delimiterInHeader = true;
  if (GetWordsInLine(in, count, words) != 0) return MODE_UNREADABLE;
  if (count != (complex ? 6 : 4)) {
    Out() << "Record 8: incorrect number of values\n";
    return MODE_INCONSISTENT;
  }
  if (complex) {
    double re = UffToDouble(words[0]);
    double im = UffToDouble(words[1]);
    s.frequency = static_cast<float>(std::sqrt(re * re + im * im) / 6.2831853);
    // An eigenvalue of 0 is a mode at rest, not an undefined damping.
    s.damping = s.frequency == 0.0f ? 0.0f : static_cast<float>(re / (s.frequency * -6.2831853));
  } else {
    s.frequency = static_cast<float>(UffToDouble(words[0]));
    s.damping = static_cast<float>(UffToDouble(words[2]));
  }
  Out() << "freq=" << s.frequency << " amor=" << s.damping << '\n';

  s.ampMax = 1e-9;
  bool faulty = false;
  bool closed = false;  // the loop stopped at the dataset's "-1" line
  int nextNode = 0;  // the node a record in node order would name next
  const int expected = (complex ? 6 : 3) * (rotations ? 2 : 1);
  for (;;) {
    if (GetWordsInLine(in, count, words) != 0) {
      faulty = true;
      break;
    }
    if (count == 1 && IsWord(words[0], "-1")) {
      closed = true;
      break;
    }
    // A line of blanks has no label; the words of an earlier line are not its own.
    if (count == 0) {
      faulty = true;
      continue;
    }
    if (IsWord(words[0], "-1")) continue;
    int k = NodeOfLabel(s, words[0], nextNode);
    if (k >= 0) nextNode = k + 1;
    Out() << "Node " << words[0] << '\n';
    if (k < 0) {
      faulty = true;
      continue;
    }
    if (GetWordsInLine(in, count, words) != 0) {
      faulty = true;
      break;
    }
    Out() << "NbrWords=" << count << " WithRot=" << (rotations ? 1 : 0) << " Cplx=" << (complex ? 1 : 0)
          << '\n';
    if (count != expected) {
      faulty = true;
      Out() << "Record 10: incorrect number of data\n";
    } else {
      double re[3], im[3] = {0.0, 0.0, 0.0};
      bool finite = true;
      for (int a = 0; a < 3; ++a) {
        re[a] = UffToDouble(words[complex ? 2 * a : a]);
        if (complex) im[a] = UffToDouble(words[2 * a + 1]);
      }
      UffToGlobalDisplacement(s, k, re);
      UffToGlobalDisplacement(s, k, im);
      for (int a = 0; a < 3; ++a) {
        double ref = s.refPos[3 * k + a];
        if (!std::isfinite(ref + re[a]) || !std::isfinite(ref + im[a])) finite = false;
      }
      if (!finite) {
        faulty = true;
      } else {
        for (int a = 0; a < 3; ++a) {
          double ref = s.refPos[3 * k + a];
          s.realPos[3 * k + a] = ref + re[a];
          s.imagPos[3 * k + a] = ref + im[a];
          double dr = std::fabs(s.realPos[3 * k + a] - ref);
          double di = std::fabs(s.imagPos[3 * k + a] - ref);
          if (dr > s.ampMax) s.ampMax = dr;
          if (di > s.ampMax) s.ampMax = di;
        }
      }
    }
    if (count == 1 && IsWord(words[0], "-1")) {
      closed = true;
      break;
    }
  }
  // Every line from the mode's start to here was read as the search for
  // the next "-1" line reads them: the next mode's search can start here.
  if (closed && !delimiterInHeader && !in.file().read_error() && s.modeOffsets.size() >= wanted)
    s.modeOffsets[wanted - 1].end = in.tell();
  in.close();
  return FinishMode(s, faulty);
}

}  // namespace

def_uff::def_uff(const char* geometryPath, const char* modalPath, int& status) {
  WordTable table;
  if (table.words == nullptr) {
    status = UFF_NO_MEMORY;
  } else {
    try {
      status = ReadGeometry(*this, geometryPath, modalPath, table.words);
    } catch (const std::bad_alloc&) {
      status = UFF_NO_MEMORY;
    }
  }
  Out().Flush();
}

void UffPrint(const char* text) { Out() << text << '\n'; }

void UffPrintFrequency(float frequency, float damping) {
  Out() << "freq=" << frequency << " amor=" << damping << '\n';
}

def_uff::~def_uff() { delete[] dispAxes; }

int def_uff::LoadMode(int n) {
  int result;
  try {
    // A read that fails makes the modal file one that cannot be read (1).
    const long long errors = FileReadErrors();
    result = ReadMode(*this, n);
    if (FileReadErrors() != errors) {
      frequency = damping = modeValue1 = modeValue2 = 0.0f;
      ResetToReference(*this);
      result = MODE_NOT_FOUND;
    }
  } catch (const std::bad_alloc&) {
    frequency = damping = modeValue1 = modeValue2 = 0.0f;
    ResetToReference(*this);
    result = MODE_UNREADABLE;
  }
  Out().Flush();
  return result;
}

std::vector<ModeSummary> def_uff::ListModes() const { return ListUffModes(fullName.c_str()); }
