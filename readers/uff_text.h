// Universal-file text primitives: the word table, lines split into
// blank-separated words, dataset delimiters and dataset search, words as
// numbers, and values collected over as many lines as a record takes.
#pragma once

#include <cstring>
#include <istream>

constexpr int UFF_MAX_WORDS = 20;
constexpr int UFF_WORD_SIZE = 30;  // 29 characters and the NUL

// A word table: UFF_MAX_WORDS buffers of UFF_WORD_SIZE bytes.
char** NewWordTable();
void DeleteWordTable(char** words);

// A word table for one scope; `words` is null when memory ran out.
class WordTable {
 public:
  WordTable() : words(NewWordTable()) {}
  ~WordTable() { DeleteWordTable(words); }
  WordTable(const WordTable&) = delete;
  WordTable& operator=(const WordTable&) = delete;
  char** const words;
};

// Words are compared whole, as text ("02" is not "2").
inline bool IsWord(const char* word, const char* text) { return std::strcmp(word, text) == 0; }
// The line just split is a dataset delimiter: the one word "-1".
inline bool IsMinusOne(int count, char** words) { return count == 1 && IsWord(words[0], "-1"); }

int GetWordsInLine(std::istream& in, int& count, char** words);
int FindNextMinusOne(std::istream& in, char** words);
int FindNextUff(std::istream& in, int number, char** words);
// From a position between datasets, moves to the next dataset whose number
// line holds exactly one word equal to one of `numbers` (n of them) and
// consumes that line. Returns the number found, or -1 when the stream ends
// first. Binary datasets are skipped by their byte count like FindNextUff.
long FindNextUffOf(std::istream& in, const long* numbers, int n, char** words);
// True when the file at `path` holds a dataset with this number; for the
// readers that choose a dataset from what a file holds.
bool UffFileHasDataset(const char* path, long number, char** words);
// After the number line of a dataset (count words in the table): skips a
// binary dataset 58b whole, closing delimiter included. Returns 0 then, 1
// when the stream ends inside it, -1 when the dataset is not binary.
int SkipBinaryDataset(std::istream& in, int count, char** words);

// Numbers as the standard strtod/strtol convert them, always with the period
// as decimal separator whatever the program's locale.
double UffToDouble(const char* text);
long UffToLong(const char* text);
// As UffToDouble, except that an exponent written with D or d (1.0D+01, as
// FORTRAN writes double precision) is an exponent.
double UffToDoubleD(const char* text);
// A base-10 integer word: true and its value when the whole word is one.
bool UffWordToLong(const char* text, long& value);

// Reads one token separated by blanks or line ends into buffer (size bytes,
// longer tokens keep their first size - 1 characters). Returns 0, or 1 when
// the stream holds no further token.
int ReadUffToken(std::istream& in, char* buffer, int size);
// Reads lines until `want` numeric words were collected into values (words
// converted with UffToDoubleD). Returns 0, 1 when the stream ends first, 2
// when a line holds more words than still wanted, 3 when a closing "-1"
// comes first (that line is consumed).
int ReadUffValues(std::istream& in, int want, double* values, char** words);
