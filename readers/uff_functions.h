// Measured functions of universal files: dataset 58 (text) and 58b (binary,
// in the byte order and precision its header gives), with the file's header
// (151) and units (164); FE results at nodes over time, frequency or load
// case (dataset 2414 of static, transient and frequency response analyses)
// are read into functions of the same kind, three a node.
//
// What a file holds, read in one pass:
//
//   UffFunctionFile file;
//   int status = ReadUffFunctions(path, file);
//   for (const UffFunction& f : file.functions)
//     f.Kind()          // time record, frequency function, static result
//     f.response, f.reference   // node label and direction (±1..±6, 0 scalar)
//     f.Count(), f.X(i), f.Value(i)   // lines: abscissa and (complex) value
//
// Functions of a type the program does not show (coherence, correlations,
// order functions, ...) are counted and left out; a damaged or short one is
// left out with a progress line saying which and why. The progress lines go
// to the universal readers' output (uff_progress.h):
//   "Function <n>: type <t>, response <node> <dir>, reference <node> <dir>, <count> lines"
//   "Function <n>: type <t> not used"
//   "Function <n> skipped: <why>"
//   "Number of functions:<kept>"
// with n the rank of the dataset 58 in the file, from 1.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "readers/uff_info.h"

// What a function's values are over.
enum class UffFunctionKind {
  Unused,     // a type the program does not show
  Time,       // a time record (type 1) or a transient result (2414, analysis 4)
  Frequency,  // FRF, spectra, cross spectra, transmissibility, PSD (types 2 to 5, 9, 12), or a
              // frequency response result (2414, analysis 5)
  Static,     // a static result (2414, analysis 1): one line a load case
};

// Function types of record 6 that the program shows.
enum UffFunctionType : int {
  UFF_FN_TIME = 1,
  UFF_FN_AUTO_SPECTRUM = 2,
  UFF_FN_CROSS_SPECTRUM = 3,
  UFF_FN_FRF = 4,
  UFF_FN_TRANSMISSIBILITY = 5,
  UFF_FN_PSD = 9,
  UFF_FN_SPECTRUM = 12,
};

// Specific data types of an axis (records 8 to 11) the program uses.
enum UffDataType : int {
  UFF_DATA_UNKNOWN = 0,
  UFF_DATA_DISPLACEMENT = 8,
  UFF_DATA_VELOCITY = 11,
  UFF_DATA_ACCELERATION = 12,
  UFF_DATA_FORCE = 13,
  UFF_DATA_TIME = 17,
  UFF_DATA_FREQUENCY = 18,
};

// One axis of a function (records 8 to 11: abscissa, ordinate numerator,
// ordinate denominator, z axis).
struct UffAxis {
  int dataType = 0;  // UffDataType and the others of the format
  int lengthExponent = 0, forceExponent = 0, temperatureExponent = 0;
  std::string label, units;  // as written ("NONE" when unused)
  // The exponents that make the axis's values SI units: those written, or
  // when all are 0 those its data type implies (length 1 for a
  // displacement, velocity or acceleration, force 1 for a force).
  int LengthExponent() const;
  int ForceExponent() const;
};

// A degree of freedom: a node label and a direction (1 to 3 translations
// along the node's displacement axes, 4 to 6 rotations about them, the sign
// the sense; 0 a scalar).
struct UffDof {
  std::string node;  // the label as written (a node number for dataset 58)
  int direction = 0;
  bool operator==(const UffDof& o) const { return node == o.node && direction == o.direction; }
  bool operator!=(const UffDof& o) const { return !(*this == o); }
  // "101+X", "7-Z", "3+RY", "12" (scalar).
  std::string Text() const;
};

struct UffFunction {
  int number = 0;             // rank of its dataset in the file (58 or 2414), from 1
  int dataset = 58;           // 58 (text or binary) or 2414
  bool binary = false;        // 58b
  std::string id[5];          // records 1 to 5 as written (trailing blanks cut)
  int type = 0;               // record 6 field 1 (UffFunctionType and the others)
  long functionId = 0, version = 0, loadCase = 0;
  UffDof response, reference;
  std::string responseEntity, referenceEntity;
  int ordinateType = 2;       // record 7: 2 real single, 4 real double, 5 complex single, 6 complex double
  long points = 0;            // record 7: the lines (abscissa and value) it declares
  bool even = true;           // abscissa evenly spaced (no abscissa values stored)
  double xMin = 0.0, xStep = 0.0, zValue = 0.0;
  UffAxis abscissa, ordinate, denominator, zAxis;
  // Abscissas of uneven functions (Count() of them); empty when even.
  std::vector<double> x;
  // Count() values of a real function, 2 Count() of a complex one (real
  // and imaginary parts in turn), as the file gives them.
  std::vector<double> values;

  bool Complex() const { return ordinateType == 5 || ordinateType == 6; }
  bool Double() const { return ordinateType == 4 || ordinateType == 6; }
  int Count() const { return static_cast<int>(Complex() ? values.size() / 2 : values.size()); }
  double X(int i) const { return even ? xMin + xStep * i : x[static_cast<std::size_t>(i)]; }
  std::complex<double> Value(int i) const;
  UffFunctionKind Kind() const;
  // The quantity its values measure (ordinate numerator's data type).
  int Quantity() const { return ordinate.dataType; }
  // Its values times this are in SI units, by the file's units (164) and
  // the exponents of the ordinate's numerator and denominator.
  double ToSI(const UffFileInfo& units) const;
};

// The kind a function type of dataset 58 has.
UffFunctionKind UffKindOfType(int type);

struct UffFunctionFile {
  // The functions kept, in file order (datasets 58 first by rank, then the
  // results of datasets 2414 by node).
  std::vector<UffFunction> functions;
  UffFileInfo info;  // its 151 and 164
  int datasets58 = 0;     // datasets 58 met
  int unusedTypes = 0;    // of a type the program does not show
  int damaged = 0;        // short, damaged or unreadable (each with its progress line)
  int results2414 = 0;    // datasets 2414 of results read into functions
};

enum UffFunctionsRead : int {
  UFF_FUNCTIONS_READ = 0,        // read (it may hold no function)
  UFF_FUNCTIONS_UNREADABLE = 1,  // the file cannot be opened, or a read failed
  UFF_FUNCTIONS_NO_MEMORY = 5,
};

// Reads every dataset 58, 58b, 151, 164 and 2414 of results of the file at
// `path` (the first 151 and 164 count). Never throws.
int ReadUffFunctions(const char* path, UffFunctionFile& file);

// --- Parts of the reader, for the tests' tables ---------------------------------

// Record 6 of dataset 58: from its words when they are the ten fields
// (or eight, entity names left blank), else by the columns of its format
// (2(I5,I10),2(1X,10A1,I10,I4)). False when neither gives it.
bool ParseUffRecord6(const std::string& line, UffFunction& f);
// Record 7: ordinate data type, count, spacing, minimum, step, z value.
// False when it cannot be read or its values are not a function's
// (unknown data type, count below 1, spacing not 0 or 1, an even step not
// finite and positive, a minimum not finite).
bool ParseUffRecord7(const std::string& line, UffFunction& f);
// Records 8 to 11 (I10,3I5,2(1X,20A1)); integers that cannot be read are 0.
void ParseUffAxis(const std::string& line, UffAxis& axis);
