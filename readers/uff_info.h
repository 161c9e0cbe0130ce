// What a universal file says about itself: its header (dataset 151: model,
// description, programs and dates) and its units (dataset 164: the factors
// that turn its lengths and forces into SI units, and their name).
//
// A file read for its functions gets this from ReadUffFunctions
// (uff_functions.h); a geometry file from ReadUffFileInfo. Texts are kept
// as the file holds them (any bytes, trailing blanks cut); UffDisplayText
// makes one fit to be shown.
#pragma once

#include <string>

struct UffFileInfo {
  // Dataset 151 (the first of the file), records 1 to 7.
  bool hasHeader = false;
  std::string model;        // record 1: model file name
  std::string description;  // record 2
  std::string program;      // record 6: the program that wrote the file (else record 3)
  std::string date;         // record 7: when it was written (else record 4)

  // Dataset 164 (the first of the file). A file without one is in SI units.
  bool hasUnits = false;
  int unitsCode = 1;         // 1 SI, 2 BG, 3 MG, 4 BA, 5 MM, 6 CM, 7 IN, 8 GM, 9 user, 10 MN
  std::string unitsText;     // its description as written ("SI - mks (Newton)")
  // Universal-file values divided by these are in metres and newtons.
  double lengthFactor = 1.0;
  double forceFactor = 1.0;

  // The length unit's short name from its factor ("m", "mm", "cm", "in",
  // "ft"), else "units".
  std::string LengthUnit() const;
  // A quantity with these length and force exponents, as written in the
  // file, times this is in SI units.
  double ToSI(int lengthExponent, int forceExponent) const;
};

// Dataset 151 from its records (lines as read, at most 7 used).
void ParseUff151(const std::string* records, int count, UffFileInfo& info);
// Dataset 164 from its records: record 1 the code, description and
// temperature mode; then the factors (three reals, D exponents allowed) on
// as many lines as they take. False (info unchanged) when the factors are
// missing or not finite and positive.
bool ParseUff164(const std::string* records, int count, UffFileInfo& info);

// The first datasets 151 and 164 of the file at `path` (nothing when it
// cannot be read). Throws std::bad_alloc when memory runs out.
UffFileInfo ReadUffFileInfo(const char* path);

// Text of a file made fit to be shown: valid UTF-8 kept, every other byte
// above 127 taken as Latin-1 (what older acquisition systems write) and
// turned into UTF-8, control characters turned into blanks, blanks at both
// ends cut.
std::string UffDisplayText(const std::string& raw);

// One line about a file: "model - description (program, date), units mm"
// with what it has (empty when it has neither dataset).
std::string UffInfoLine(const UffFileInfo& info);
