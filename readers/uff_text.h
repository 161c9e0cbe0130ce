// Universal-file text primitives: lines split into blank-separated words,
// dataset delimiters and dataset search.
#pragma once

#include <istream>

constexpr int UFF_MAX_WORDS = 20;
constexpr int UFF_WORD_SIZE = 30;  // 29 characters and the NUL

// A word table: UFF_MAX_WORDS buffers of UFF_WORD_SIZE bytes.
char** NewWordTable();
void DeleteWordTable(char** words);

int GetWordsInLine(std::istream& in, int& count, char** words);
int FindNextMinusOne(std::istream& in, char** words);
int FindNextUff(std::istream& in, int number, char** words);
// After the number line of a dataset (count words in the table): skips a
// binary dataset 58b whole, closing delimiter included. Returns 0 then, 1
// when the stream ends inside it, -1 when the dataset is not binary.
int SkipBinaryDataset(std::istream& in, int count, char** words);

// Numbers as the standard strtod/strtol convert them, always with the period
// as decimal separator whatever the program's locale.
double UffToDouble(const char* text);
long UffToLong(const char* text);

// Reads one token separated by blanks or line ends into buffer (size bytes,
// longer tokens keep their first size - 1 characters). Returns 0, or 1 when
// the stream holds no further token.
int ReadUffToken(std::istream& in, char* buffer, int size);
