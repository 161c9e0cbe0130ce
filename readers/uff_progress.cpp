// Progress output of the universal-file readers: standard output written in
// large blocks, floats in the "C" locale.
#include "readers/uff_progress.h"

#include <cstdio>
#include <iostream>

#include "readers/numbers.h"

UffProgress& UffProgress::operator<<(float v) {
  const locale_t c = CLocale();
  const locale_t previous = c != static_cast<locale_t>(0) ? uselocale(c) : static_cast<locale_t>(0);
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  if (previous != static_cast<locale_t>(0)) uselocale(previous);
  Put(text, static_cast<std::size_t>(n));
  return *this;
}

void UffProgress::WriteOut() {
  std::cout.write(buffer_, static_cast<std::streamsize>(len_));
  len_ = 0;
}

void UffProgress::Flush() {
  if (len_ > 0) WriteOut();
  std::cout.flush();
}

UffProgress& UffOut() {
  static UffProgress out;
  return out;
}
