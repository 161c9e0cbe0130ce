// Lists the modes of mode files and universal files by reading their headers
// only (the shapes are skipped), for a choice of mode before loading one.
#include "readers/mode_list.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <locale>
#include <new>

#include "readers/uff_text.h"

std::vector<ModeSummary> ListVmoModes(const char* path, int nbrNodes, const double* refPos) {
  std::vector<ModeSummary> modes;
  if (path == nullptr || nbrNodes < 0) return modes;
  std::ifstream in;
  in.imbue(std::locale::classic());
  in.open(path);
  if (!in.is_open()) return modes;
  const long values = 3L * nbrNodes;
  try {
    while ((int)modes.size() < MODE_LIST_LIMIT) {
      float header[4];
      bool ok = true;
      for (float& h : header) ok = ok && static_cast<bool>(in >> h);
      double v = 0.0;
      for (long i = 0; ok && i < values; ++i) ok = static_cast<bool>(in >> v);  // real part
      bool complex = false;
      for (long i = 0; ok && i < values; ++i) {
        ok = static_cast<bool>(in >> v);
        if (ok && refPos != nullptr && v != refPos[i]) complex = true;
      }
      // As LoadMode: the last value must be followed by white space.
      if (!ok || in.eof()) break;
      ModeSummary m;
      m.number = (int)modes.size() + 1;
      m.frequency = header[2];
      m.damping = header[3];
      m.complex = complex;
      modes.push_back(m);
    }
  } catch (const std::bad_alloc&) {
  }
  return modes;
}

namespace {

struct WordTable {
  char** words = NewWordTable();
  ~WordTable() { DeleteWordTable(words); }
  WordTable() = default;
  WordTable(const WordTable&) = delete;
  WordTable& operator=(const WordTable&) = delete;
};

bool IsWord(const char* word, const char* text) { return std::strcmp(word, text) == 0; }

// Record 8 of a dataset 55 read into m, as the mode reader reads it.
bool ReadHeader(std::istream& in, char** words, ModeSummary& m) {
  int count = 0;
  for (int record = 1; record <= 5; ++record)
    if (GetWordsInLine(in, count, words) != 0) return false;
  if (GetWordsInLine(in, count, words) != 0 || count != 6) return false;
  if (!IsWord(words[1], "2") && !IsWord(words[1], "3")) return false;
  m.complex = IsWord(words[1], "3");
  if (GetWordsInLine(in, count, words) != 0) return false;  // record 7
  if (GetWordsInLine(in, count, words) != 0 || count != (m.complex ? 6 : 4)) return false;
  if (m.complex) {
    double re = UffToDouble(words[0]);
    double im = UffToDouble(words[1]);
    m.frequency = static_cast<float>(std::sqrt(re * re + im * im) / 6.2831853);
    m.damping = m.frequency == 0.0f ? 0.0f : static_cast<float>(re / (m.frequency * -6.2831853));
  } else {
    m.frequency = static_cast<float>(UffToDouble(words[0]));
    m.damping = static_cast<float>(UffToDouble(words[2]));
  }
  return true;
}

}  // namespace

std::vector<ModeSummary> ListUffModes(const char* path) {
  std::vector<ModeSummary> modes;
  if (path == nullptr) return modes;
  std::ifstream in(path);
  if (!in.is_open()) return modes;
  try {
    WordTable table;
    if (table.words == nullptr) return modes;
    int rank = 0;
    while (rank < MODE_LIST_LIMIT && FindNextUff(in, 55, table.words) == 0) {
      ModeSummary m;
      m.number = ++rank;
      if (ReadHeader(in, table.words, m)) modes.push_back(m);
      if (FindNextMinusOne(in, table.words) != 0) break;
    }
  } catch (const std::bad_alloc&) {
  }
  return modes;
}
