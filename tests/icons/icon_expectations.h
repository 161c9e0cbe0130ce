// What each command-bar icon must show: colour count, transparent colour and
// the colour families its picture is made of, in command-table order.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class vIcon;

// Colour families, told apart by hue so that a retouched shade stays right.
enum Family : unsigned {
  kBlack = 1u << 0,
  kWhite = 1u << 1,
  kRed = 1u << 2,
  kGreen = 1u << 3,
  kBlue = 1u << 4,
  kPurple = 1u << 5,
  kCrimson = 1u << 6,
  kOther = 1u << 7,
};

Family ClassifyColour(const unsigned char rgb[3]);
std::string FamilyNames(unsigned families);

struct IconExpectation {
  const char* name;
  const vIcon* icon;
  int colours;
  unsigned char transparent[3];
  unsigned families;  // every family drawn, and nothing else
};

const std::vector<IconExpectation>& IconExpectations();

// Names the icon in test output.
inline void PrintTo(const IconExpectation& e, std::ostream* os) { *os << e.name; }
