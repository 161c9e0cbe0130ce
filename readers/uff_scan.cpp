// Universal-file dataset scanning: the next dataset among several numbers,
// D exponents, values over several lines.
#include "readers/file_reader.h"
#include "readers/uff_scan.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "readers/uff_text.h"

double UffToDoubleD(const char* text) {
  char copy[UFF_WORD_SIZE];
  std::size_t i = 0;
  for (; text[i] != '\0' && i < sizeof copy - 1; ++i) {
    copy[i] = (text[i] == 'D' || text[i] == 'd') ? 'E' : text[i];
  }
  copy[i] = '\0';
  return UffToDouble(copy);
}

bool UffWordToLong(const char* text, long& value) {
  if (text[0] == '\0') return false;
  value = UffToLong(text);
  // Digits only after an optional sign: the word is one integer.
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  if (*p == '\0') return false;
  for (; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

long FindNextUffOf(std::istream& in, const long* numbers, int n, char** words) {
  for (;;) {
    if (FindNextMinusOne(in, words) != 0) return -1;
    int count = 0;
    if (GetWordsInLine(in, count, words) != 0) return -1;
    if (count == 1) {
      const long number = UffToLong(words[0]);
      for (int i = 0; i < n; ++i)
        if (numbers[i] == number) return number;
    }
    const int binary = SkipBinaryDataset(in, count, words);
    if (binary == 1) return -1;
    if (binary < 0 && FindNextMinusOne(in, words) != 0) return -1;
    if (!in.good()) return -1;
  }
}

bool UffFileHasDataset(const char* path, long number, char** words) {
  InFile in(path);
  if (!in.is_open()) return false;
  return FindNextUffOf(in, &number, 1, words) == number;
}

int ReadUffValues(std::istream& in, int want, double* values, char** words) {
  int have = 0;
  while (have < want) {
    int count = 0;
    if (GetWordsInLine(in, count, words) != 0) return 1;
    if (count == 1 && std::strcmp(words[0], "-1") == 0) return 3;
    if (count > want - have || count > UFF_MAX_WORDS) return 2;
    for (int i = 0; i < count; ++i) values[have++] = UffToDoubleD(words[i]);
  }
  return 0;
}
