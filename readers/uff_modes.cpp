// Mode shapes of universal files: the headers and node records of datasets
// 55 and 2414, the search for mode n through the index of offsets, the
// mode's shape made the scene's, and the listing of a file's modes.
#include "readers/uff_modes.h"

#include <cmath>
#include <new>

#include "readers/file_reader.h"
#include "readers/mode_list.h"
#include "readers/status.h"
#include "readers/uff_csys.h"
#include "readers/uff_nodes.h"
#include "readers/uff_progress.h"
#include "readers/uff_text.h"

namespace {

// A complex eigenvalue as a frequency in Hz and a damping ratio (positive
// for a decaying mode, re < 0).
void FromEigenvalue(double re, double im, float& frequency, float& damping) {
  frequency = static_cast<float>(std::sqrt(re * re + im * im) / 6.2831853);
  // An eigenvalue of 0 is a mode at rest, not an undefined damping.
  damping = frequency == 0.0f ? 0.0f : static_cast<float>(re / (frequency * -6.2831853));
}

// How a mode's amplitude is measured: from the positions it gives (dataset
// 55) or from the displacements as the file gives them (dataset 2414).
enum class Amplitude { OfPositions, OfDisplacements };

// A node's displacements (components along its displacement axes) turned
// global and made its mode's real and imaginary positions, the mode's
// amplitude widened to them. False, with nothing changed, when a position
// would leave the finite range.
template <Amplitude kAmplitude>
bool SetDisplacement(def_modal& s, int k, double re[3], double im[3], const double* dispAxes) {
  UffToGlobalDisplacement(dispAxes, k, re);
  UffToGlobalDisplacement(dispAxes, k, im);
  double* ref = s.refPos + 3 * k;
  for (int a = 0; a < 3; ++a) {
    if (!std::isfinite(ref[a] + re[a]) || !std::isfinite(ref[a] + im[a])) return false;
  }
  for (int a = 0; a < 3; ++a) {
    double& real = s.realPos[3 * k + a];
    double& imag = s.imagPos[3 * k + a];
    real = ref[a] + re[a];
    imag = ref[a] + im[a];
    const bool ofPositions = kAmplitude == Amplitude::OfPositions;
    const double dr = ofPositions ? std::fabs(real - ref[a]) : std::fabs(re[a]);
    const double di = ofPositions ? std::fabs(imag - ref[a]) : std::fabs(im[a]);
    if (dr > s.ampMax) s.ampMax = dr;
    if (di > s.ampMax) s.ampMax = di;
  }
  return true;
}

// --- Dataset 55 ------------------------------------------------------------------

struct Header55 {
  bool complex = false;
  bool rotations = false;
  float frequency = 0.0f;
  float damping = 0.0f;
  // A "-1" line among the records read as the header's: the dataset's end
  // is then not where a search for the next delimiter would stop.
  bool delimiterInHeader = false;
};

// Record 6: model type, analysis type, data characteristic, specific data
// type, data type, values per node. Returns 0 and the two flags, or a result
// with its message printed.
int CheckRecord6(int count, char** words, Header55& h) {
  UffProgress& out = UffOut();
  if (count != 6) {
    out << "Record 6: incorrect number of values\n";
    return MODE_UNREADABLE;
  }
  if (!IsWord(words[0], "1")) {
    out << "Model not structural\n";
    return MODE_UNREADABLE;
  }
  if (IsWord(words[1], "2") || IsWord(words[1], "3")) {
    h.complex = IsWord(words[1], "3");
  } else {
    out << "Bad data type\n";
    return MODE_INCONSISTENT;
  }
  if (IsWord(words[2], "2") || IsWord(words[2], "3")) {
    h.rotations = IsWord(words[2], "3");
  } else {
    out << "Bad data type\n";
    return MODE_UNREADABLE;
  }
  if (IsWord(words[4], "2") || IsWord(words[4], "5")) {
    if (IsWord(words[4], "5") != h.complex) {
      out << "Incoherence between real and complex mode\n";
      return MODE_INCONSISTENT;
    }
  } else {
    out << "Bad data type\n";
    return MODE_UNREADABLE;
  }
  if (!IsWord(words[5], h.rotations ? "6" : "3")) {
    out << "NDV incorrect\n";
    return MODE_INCONSISTENT;
  }
  return MODE_LOADED;
}

// Records 1 to 8 of a dataset 55, from its first record. `checked`: record 6
// must pass every check of the mode reader, which prints why it does not;
// otherwise (the listing) only its analysis type is needed and nothing is
// printed. Returns MODE_LOADED with the header, MODE_UNREADABLE (the file
// ends inside the header, or record 6 is refused) or MODE_INCONSISTENT.
int ReadHeader55(std::istream& in, char** words, bool checked, Header55& h) {
  int count = 0;
  for (int record = 1; record <= 6; ++record) {
    if (GetWordsInLine(in, count, words) != 0) return MODE_UNREADABLE;
    if (IsMinusOne(count, words)) h.delimiterInHeader = true;
  }
  if (checked) {
    const int r = CheckRecord6(count, words, h);
    if (r != MODE_LOADED) return r;
  } else {
    if (count != 6 || (!IsWord(words[1], "2") && !IsWord(words[1], "3"))) return MODE_UNREADABLE;
    h.complex = IsWord(words[1], "3");
  }
  if (GetWordsInLine(in, count, words) != 0) return MODE_UNREADABLE;  // record 7
  if (IsMinusOne(count, words)) h.delimiterInHeader = true;
  if (GetWordsInLine(in, count, words) != 0) return MODE_UNREADABLE;
  if (count != (h.complex ? 6 : 4)) {
    if (checked) UffOut() << "Record 8: incorrect number of values\n";
    return MODE_INCONSISTENT;
  }
  if (h.complex) {
    FromEigenvalue(UffToDouble(words[0]), UffToDouble(words[1]), h.frequency, h.damping);
  } else {
    h.frequency = static_cast<float>(UffToDouble(words[0]));
    h.damping = static_cast<float>(UffToDouble(words[2]));
  }
  return MODE_LOADED;
}

// The node records of a dataset 55 (records 9 and 10 a node) up to its
// closing "-1", into the scene's mode. Returns whether the mode is faulty;
// `closed` tells whether the read stopped at that "-1".
bool ReadNodes55(def_modal& s, std::istream& in, char** words, const Header55& h,
                 const std::vector<char>& lastOfName, const double* dispAxes, bool& closed) {
  UffProgress& out = UffOut();
  int count = 0;
  bool faulty = false;
  closed = false;
  int nextNode = 0;  // the node a record in node order would name next
  const int expected = (h.complex ? 6 : 3) * (h.rotations ? 2 : 1);
  for (;;) {
    if (GetWordsInLine(in, count, words) != 0) return true;
    // A line of blanks has no label; the words of an earlier line are not its own.
    if (count == 0) {
      faulty = true;
      continue;
    }
    if (IsWord(words[0], "-1")) {
      if (count != 1) continue;
      closed = true;
      return faulty;
    }
    const int k = NodeOfLabel(s, lastOfName, words[0], nextNode);
    if (k >= 0) nextNode = k + 1;
    out << "Node " << words[0] << '\n';
    if (k < 0) {
      faulty = true;
      continue;
    }
    if (GetWordsInLine(in, count, words) != 0) return true;
    out << "NbrWords=" << count << " WithRot=" << (h.rotations ? 1 : 0) << " Cplx=" << (h.complex ? 1 : 0) << '\n';
    if (count != expected) {
      faulty = true;
      out << "Record 10: incorrect number of data\n";
    } else {
      double re[3], im[3] = {0.0, 0.0, 0.0};
      for (int a = 0; a < 3; ++a) {
        re[a] = UffToDouble(words[h.complex ? 2 * a : a]);
        if (h.complex) im[a] = UffToDouble(words[2 * a + 1]);
      }
      if (!SetDisplacement<Amplitude::OfPositions>(s, k, re, im, dispAxes)) faulty = true;
    }
    if (IsMinusOne(count, words)) {
      closed = true;
      return faulty;
    }
  }
}

// --- Dataset 2414 ----------------------------------------------------------------

// The header of a dataset 2414 that holds a mode shape at nodes.
struct Header2414 {
  int analysis = 0;  // 2 normal mode, 3 or 7 complex mode
  bool complexValues = false;
  int valuesPerNode = 3;  // 3 translations, 6 with rotations
};

enum class Kind2414 { Mode, Other, Closed };

// Records 1 to 9 of a dataset 2414, from its first record: Mode when it
// holds displacements at nodes of a normal or complex mode, Other when not,
// Closed when the dataset (or the file) ended inside them.
Kind2414 ReadHeader2414(std::istream& in, char** words, Header2414& h) {
  int count = 0;
  long v = 0;
  auto next = [&]() { return GetWordsInLine(in, count, words) == 0 && !IsMinusOne(count, words); };
  // Record 1 label, record 2 name, record 3 location (1: data at nodes).
  if (!next() || !next() || !next()) return Kind2414::Closed;
  if (count != 1 || !UffWordToLong(words[0], v) || v != 1) return Kind2414::Other;
  // Records 4 to 8 are five identification lines (any text, empty lines
  // merged into the line before); record 9 is the first line of six integers.
  long f[6] = {};
  bool found = false;
  for (int i = 0; i < 6 && !found; ++i) {
    if (!next()) return Kind2414::Closed;
    if (count != 6) continue;
    found = true;
    for (int k = 0; k < 6 && found; ++k) found = UffWordToLong(words[k], f[k]);
  }
  if (!found) return Kind2414::Other;
  // Model type (0 unknown, 1 structural), analysis type, data characteristic
  // (2 translations, 3 with rotations), result type 8 (displacement), data
  // type (2, 4 real; 5, 6 complex), values per node.
  if (f[0] != 0 && f[0] != 1) return Kind2414::Other;
  if (f[1] != 2 && f[1] != 3 && f[1] != 7) return Kind2414::Other;
  if (f[2] != 2 && f[2] != 3) return Kind2414::Other;
  if (f[3] != 8) return Kind2414::Other;
  if (f[4] != 2 && f[4] != 4 && f[4] != 5 && f[4] != 6) return Kind2414::Other;
  if (f[5] != (f[2] == 3 ? 6 : 3)) return Kind2414::Other;
  h.analysis = static_cast<int>(f[1]);
  h.complexValues = f[4] == 5 || f[4] == 6;
  h.valuesPerNode = static_cast<int>(f[5]);
  return Kind2414::Mode;
}

// Records 10 to 13 of a dataset 2414: records 10 and 11 integers (the mode
// number among them), records 12 and 13 twelve reals (time, frequency,
// eigenvalue, modal mass, viscous and hysteretic damping ratios; complex
// eigenvalue, modal A and B). Returns 0 with the mode's frequency and
// damping, 1 when the dataset or file ended inside them, 2 when they do not
// give a finite frequency and damping.
int ReadModeValues(std::istream& in, char** words, const Header2414& h, float& frequency, float& damping) {
  int count = 0;
  for (int record = 10; record <= 11; ++record) {
    if (GetWordsInLine(in, count, words) != 0 || IsMinusOne(count, words)) return 1;
  }
  double r[12];
  const int got = ReadUffValues(in, 12, r, words);
  if (got != 0) return got == 2 ? 2 : 1;
  if (h.analysis == 2) {
    frequency = static_cast<float>(r[1]);
    damping = static_cast<float>(r[4]);
  } else {
    FromEigenvalue(r[6], r[7], frequency, damping);
  }
  return std::isfinite(frequency) && std::isfinite(damping) ? 0 : 2;
}

// The rest of a dataset 2414 (past its record 9) into the scene's mode.
// Returns whether the mode is faulty; `closed` tells whether the read
// stopped at the dataset's closing "-1".
bool ReadMode2414(def_modal& s, std::istream& in, char** words, const Header2414& h,
                  const std::vector<char>& lastOfName, const double* dispAxes, bool& closed) {
  closed = false;
  if (ReadModeValues(in, words, h, s.frequency, s.damping) != 0) return true;
  UffProgress& out = UffOut();
  out << "freq=" << s.frequency << " amor=" << s.damping << '\n';
  s.ampMax = 1e-9;
  int count = 0;
  bool faulty = false;
  const int want = h.valuesPerNode * (h.complexValues ? 2 : 1);
  double v[12];
  long long nodes = 0;
  int nextNode = 0;  // the node a record in node order would name next
  for (;;) {
    if (GetWordsInLine(in, count, words) != 0) return true;
    if (IsMinusOne(count, words)) break;
    if (count == 0) continue;
    const int k = NodeOfLabel(s, lastOfName, words[0], nextNode);
    if (k < 0) faulty = true;
    if (ReadUffValues(in, want, v, words) != 0) return true;
    if (k < 0) continue;
    nextNode = k + 1;
    double re[3], im[3] = {0.0, 0.0, 0.0};
    for (int a = 0; a < 3; ++a) {
      re[a] = v[h.complexValues ? 2 * a : a];
      if (h.complexValues) im[a] = v[2 * a + 1];
    }
    if (!SetDisplacement<Amplitude::OfDisplacements>(s, k, re, im, dispAxes)) return true;
    ++nodes;
  }
  closed = true;
  out << "Number of nodes with values:" << nodes << '\n';
  return faulty;
}

// --- Finding mode n ----------------------------------------------------------------

// The datasets 2414 that hold mode shapes, in file order, from a position
// between datasets: moves to the next one and past its record 9 (header
// filled). Returns false at the end of the file or of the search.
bool NextMode2414(InFile& in, char** words, Header2414& header, long long& offset) {
  static const long kNumbers[1] = {2414};
  while (FindNextUffOf(in, kNumbers, 1, words) == 2414) {
    offset = in.good() ? in.tell() : -1;
    const Kind2414 kind = ReadHeader2414(in, words, header);
    if (kind == Kind2414::Mode) return true;
    if (kind != Kind2414::Closed && FindNextMinusOne(in, words) != 0) return false;
    if (!in.good()) return false;
  }
  return false;
}

// Moves `in` to mode n: the n-th dataset 55 or, in a file without any, the
// n-th dataset 2414 of a mode shape. Modes whose offsets are known are
// reached by them while the file is unchanged; the search goes on from the
// last one known, exactly as a search from the start would pass it, and
// records the offsets it finds. Returns 55 (the stream at the dataset's
// first record), 2414 (past its record 9, header filled) or 0 when there is
// no such mode.
int SeekMode(def_modal& s, InFile& in, int n, std::vector<UffModeOffset>& offsets, char** words,
             Header2414& header) {
  const FileIdentity id = in.file().identity();
  if (id != s.modeIdentity) {
    offsets.clear();
    s.modeIdentity = id;
  }
  const std::size_t wanted = static_cast<std::size_t>(n);
  if (wanted <= offsets.size()) {
    const UffModeOffset& mode = offsets[wanted - 1];
    if (!in.seek(mode.offset)) return 0;
    if (mode.dataset == 55) return 55;
    // The file is the one indexed: its header is a mode's again.
    return ReadHeader2414(in, words, header) == Kind2414::Mode ? 2414 : 0;
  }
  std::size_t found = offsets.size();
  int dataset = offsets.empty() ? 55 : offsets.back().dataset;
  if (!offsets.empty()) {
    // After the last known mode: where its read found its closing line,
    // else the first "-1" line after its header.
    const UffModeOffset& last = offsets.back();
    if (last.end >= 0) {
      if (!in.seek(last.end)) return 0;
    } else {
      if (!in.seek(last.offset)) return 0;
      if (dataset == 2414 && ReadHeader2414(in, words, header) != Kind2414::Mode) return 0;
      if (FindNextMinusOne(in, words) != 0) return 0;
    }
  }
  // Only a position the search reached with the file still readable can
  // stand for it.
  auto record = [&](long long offset) {
    if (offset >= 0 && offsets.size() == found - 1) offsets.push_back({offset, dataset});
  };
  if (dataset == 55) {
    for (;;) {
      if (FindNextUff(in, 55, words) != 0) {
        // A file without dataset 55 gives its modes in datasets 2414.
        if (found != 0 || in.file().read_error() || !in.seek(0)) return 0;
        dataset = 2414;
        break;
      }
      ++found;
      record(in.good() ? in.tell() : -1);
      if (found == wanted) return 55;
      if (FindNextMinusOne(in, words) != 0) return 0;
    }
  }
  long long offset = -1;
  while (NextMode2414(in, words, header, offset)) {
    ++found;
    record(offset);
    if (found == wanted) return 2414;
    if (FindNextMinusOne(in, words) != 0 || !in.good()) return 0;
  }
  return 0;
}

// A mode read whole is shown at phase 0 with 50 images; a faulty one leaves
// the reference shape without images.
int FinishMode(def_modal& s, bool faulty) {
  // A mode whose shape would leave the finite range at some image is faulty.
  if (!faulty && !ModeShapesFinite(s, s.refPos, s.realPos, s.imagPos, s.ampMax)) faulty = true;
  if (faulty) {
    s.ClearMode();
    return MODE_UNREADABLE;
  }
  s.curImage = 0;
  s.nbrImages = 50;
  ModalShape(s, s.refPos, s.realPos, s.imagPos, s.ampMax, 0);
  return MODE_LOADED;
}

// --- Listing ----------------------------------------------------------------------

// The modes of the datasets 2414 of the file at `path`, numbered as the
// reader counts them in a file without dataset 55.
std::vector<ModeSummary> ListModes2414(const char* path) {
  std::vector<ModeSummary> modes;
  InFile in(path);
  if (!in.is_open()) return modes;
  WordTable table;
  if (table.words == nullptr) return modes;
  char** words = table.words;
  int rank = 0;
  Header2414 h;
  long long offset = -1;
  try {
    while (rank < MODE_LIST_LIMIT && NextMode2414(in, words, h, offset)) {
      ModeSummary m;
      m.number = ++rank;
      m.complex = h.complexValues;
      const int r = ReadModeValues(in, words, h, m.frequency, m.damping);
      if (r == 0) modes.push_back(m);
      // 1: the dataset (or the file) ended inside the values.
      if (r != 1 && FindNextMinusOne(in, words) != 0) break;
      if (!in.good()) break;
    }
  } catch (const std::bad_alloc&) {
  }
  return modes;
}

}  // namespace

int ReadUffMode(def_modal& s, int n, std::vector<UffModeOffset>& offsets, const std::vector<char>& lastOfName,
                const double* dispAxes) {
  s.ShowReference();
  if (n < 1) return MODE_NOT_FOUND;
  // A scene whose construction stopped early has nothing to move.
  if (s.nodes == nullptr || s.refPos == nullptr || s.realPos == nullptr || s.imagPos == nullptr) return MODE_NOT_FOUND;
  InFile in(s.fullName.c_str());
  if (!in.is_open()) return MODE_NOT_FOUND;
  WordTable table;
  char** words = table.words;
  if (words == nullptr) return MODE_NOT_FOUND;

  Header2414 header2414;
  const int dataset = SeekMode(s, in, n, offsets, words, header2414);
  if (dataset == 0) return MODE_NOT_FOUND;
  bool faulty = false, closed = false;
  if (dataset == 2414) {
    faulty = ReadMode2414(s, in, words, header2414, lastOfName, dispAxes, closed);
  } else {
    Header55 h;
    const int r = ReadHeader55(in, words, true, h);
    if (r != MODE_LOADED) return r;
    s.frequency = h.frequency;
    s.damping = h.damping;
    UffOut() << "freq=" << s.frequency << " amor=" << s.damping << '\n';
    s.ampMax = 1e-9;
    faulty = ReadNodes55(s, in, words, h, lastOfName, dispAxes, closed);
    // A "-1" line read as a header record is where a search would stop.
    if (h.delimiterInHeader) closed = false;
  }
  // Every line from the mode's start to here was read as the search for
  // the next "-1" line reads them: the next mode's search can start here.
  const std::size_t wanted = static_cast<std::size_t>(n);
  if (closed && !in.file().read_error() && offsets.size() >= wanted) offsets[wanted - 1].end = in.tell();
  in.close();
  return FinishMode(s, faulty);
}

std::vector<ModeSummary> ListUffModes(const char* path) {
  std::vector<ModeSummary> modes;
  if (path == nullptr) return modes;
  InFile in(64 * 1024);
  try {
    in.open(path);
  } catch (const std::bad_alloc&) {
    return modes;
  }
  if (!in.is_open()) return modes;
  try {
    WordTable table;
    if (table.words == nullptr) return modes;
    int rank = 0;
    while (rank < MODE_LIST_LIMIT && FindNextUff(in, 55, table.words) == 0) {
      ModeSummary m;
      m.number = ++rank;
      Header55 h;
      if (ReadHeader55(in, table.words, false, h) == MODE_LOADED) {
        m.complex = h.complex;
        m.frequency = h.frequency;
        m.damping = h.damping;
        modes.push_back(m);
      }
      if (FindNextMinusOne(in, table.words) != 0) break;
    }
    // A file without dataset 55: the mode shapes of its datasets 2414.
    if (rank == 0) return ListModes2414(path);
  } catch (const std::bad_alloc&) {
  }
  return modes;
}
