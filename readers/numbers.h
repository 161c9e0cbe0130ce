// Numbers in model files: formatted extraction as the "C" locale does it,
// without the locale machinery, the one rule for coordinates that must fit
// in single precision, and the "C" locale for the conversions that need one.
#pragma once

#include <locale.h>

#include <istream>

// A coordinate the drawing can hold, the rule of every reader: finite and
// within single precision's range, |v| <= FLT_MAX (3.4028235e38 is beyond
// it, though it would round to FLT_MAX; 3.4028234e38 is within).
bool FitsInFloat(double v);

// The "C" locale, created once: files always use the period as decimal
// separator, whatever locale the program runs under.
locale_t CLocale();

// `in >> v` for the "C" locale, character for character: the same text is
// taken from the stream, the same state bits are set and the same value is
// stored (0 when the text is not a number, the largest value of the type
// with failbit when it overflows).
bool ExtractNumber(std::istream& in, double& v);
bool ExtractNumber(std::istream& in, float& v);

// Takes one number as `in >> float` would and reports whether that
// extraction would have succeeded, converting only when the text could
// overflow single precision. `large`, when given, is set when the number
// is 1e37 or more in magnitude (left as it is otherwise). `value`, when
// given, receives the number in double precision (as ExtractNumber would
// store it when the extraction succeeds; NaN otherwise).
bool SkipFloat(std::istream& in, bool* large = nullptr, double* value = nullptr);

// How many numbers ExtractNumber and SkipFloat were asked for since the
// program started (tests use it to see that a reader stops reading).
long long NumberExtractions();
