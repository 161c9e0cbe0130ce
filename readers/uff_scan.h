// Universal-file dataset scanning shared by the readers of nodes 2411,
// elements 2412, results 2414 and coordinate systems 18/2420: a search for
// the next dataset among several numbers, numbers with D exponents, and
// values collected over as many lines as a record takes.
#pragma once

#include <istream>

// Numbers as UffToDouble converts them, except that an exponent written with
// D or d (1.0D+01, as FORTRAN writes double precision) is an exponent.
double UffToDoubleD(const char* text);
// A base-10 integer word: true and its value when the whole word is one.
bool UffWordToLong(const char* text, long& value);

// From a position between datasets, moves to the next dataset whose number
// line holds exactly one word equal to one of `numbers` (n of them) and
// consumes that line. Returns the number found, or -1 when the stream ends
// first. Binary datasets are skipped by their byte count like FindNextUff.
long FindNextUffOf(std::istream& in, const long* numbers, int n, char** words);

// True when the stream (searched from its current position between
// datasets) holds a dataset with this number; for the hooks that choose a
// reading from what a file holds.
bool UffFileHasDataset(const char* path, long number, char** words);

// Reads lines until `want` numeric words were collected into values (words
// converted with UffToDoubleD). Returns 0, 1 when the stream ends first, 2
// when a line holds more words than still wanted, 3 when a closing "-1"
// comes first (that line is consumed).
int ReadUffValues(std::istream& in, int want, double* values, char** words);
