// The table of the 34 icons and the colour families of their pictures.
#include "icon_expectations.h"

#include "icons/icons.h"

Family ClassifyColour(const unsigned char c[3]) {
  const int r = c[0], g = c[1], b = c[2];
  if (r < 50 && g < 50 && b < 50) return kBlack;
  if (r > 200 && g > 200 && b > 200) return kWhite;
  if (g >= 100 && r < 80 && b < 80) return kGreen;
  if (b >= 100 && b > r + 60 && b > g + 60) return kBlue;
  if (r >= 150 && g < 60 && b < 40) return kRed;
  if (r >= 120 && g < 60 && b >= 40 && b <= 110) return kCrimson;
  if (r >= 100 && b >= 100 && g < 80 && r - b < 60 && b - r < 60) return kPurple;
  return kOther;
}

std::string FamilyNames(unsigned families) {
  static const char* names[] = {"black", "white", "red", "green",
                                "blue", "purple", "crimson", "other"};
  std::string out;
  for (int i = 0; i < 8; ++i) {
    if (families & (1u << i)) {
      if (!out.empty()) out += ",";
      out += names[i];
    }
  }
  return out.empty() ? "none" : out;
}

const std::vector<IconExpectation>& IconExpectations() {
#define GREY {160, 160, 160}
  static const std::vector<IconExpectation> table = {
      {"ssicon", &ssicon, 3, GREY, kRed | kGreen},
      {"precicon", &precicon, 2, GREY, kRed},
      {"suivicon", &suivicon, 2, GREY, kGreen},
      {"zpicon", &zpicon, 3, GREY, kBlack | kGreen},
      {"zmicon", &zmicon, 3, GREY, kBlack | kRed},
      {"repicon", &repicon, 5, {0, 0, 0}, kWhite | kRed | kBlue | kPurple},
      {"reppicon", &reppicon, 5, GREY, kWhite | kRed | kBlue | kPurple},
      {"repmicon", &repmicon, 5, GREY, kWhite | kRed | kBlue | kPurple},
      {"nodeicon", &nodeicon, 3, GREY, kBlue},
      {"noderadpicon", &noderadpicon, 3, GREY, kBlue | kRed},
      {"noderadmicon", &noderadmicon, 3, GREY, kBlue | kRed},
      {"lineicon", &lineicon, 3, GREY, kBlue},
      {"lineradpicon", &lineradpicon, 3, GREY, kBlue | kRed},
      {"lineradmicon", &lineradmicon, 3, GREY, kBlue | kRed},
      {"sideicon", &sideicon, 3, GREY, kBlue},
      {"vuedepicon", &vuedepicon, 2, GREY, kBlack},
      {"vuexpicon", &vuexpicon, 3, GREY, kBlack | kGreen},
      {"vuexmicon", &vuexmicon, 3, GREY, kBlack | kRed},
      {"vueypicon", &vueypicon, 3, GREY, kBlack | kGreen},
      {"vueymicon", &vueymicon, 3, GREY, kBlack | kRed},
      {"vuezpicon", &vuezpicon, 3, GREY, kBlack | kGreen},
      {"vuezmicon", &vuezmicon, 3, GREY, kBlack | kRed},
      {"phiplusicon", &phiplusicon, 3, GREY, kBlack | kGreen},
      {"phimoinsicon", &phimoinsicon, 3, GREY, kBlack | kRed},
      {"thetaplusicon", &thetaplusicon, 3, GREY, kBlack | kGreen},
      {"thetamoinsicon", &thetamoinsicon, 3, GREY, kBlack | kRed},
      {"gammaplusicon", &gammaplusicon, 3, GREY, kBlack | kGreen},
      {"gammamoinsicon", &gammamoinsicon, 3, GREY, kBlack | kRed},
      {"vuecentricon", &vuecentricon, 3, GREY, kBlack | kGreen},
      {"dephauticon", &dephauticon, 2, GREY, kGreen},
      {"depbasicon", &depbasicon, 2, GREY, kGreen},
      {"depgaucheicon", &depgaucheicon, 2, GREY, kGreen},
      {"depdroiteicon", &depdroiteicon, 2, GREY, kGreen},
      {"multiicon", &multiicon, 6, GREY, kBlack | kRed | kBlue | kCrimson | kGreen},
  };
#undef GREY
  return table;
}
