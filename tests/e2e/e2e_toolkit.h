// The programs the end-to-end suite runs (one per toolkit) and, in one place,
// what their toolkits show differently: how a pressed toggle looks, where a
// slider's thumb is and how it is grabbed, how a greyed menu entry is drawn,
// how the file selector goes up a folder.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "e2e_driver.h"

namespace e2e {

const RGB kFace{217, 217, 217};  // the windows' background colour, in both programs

struct Toolkit {
  const char* name;
  // Pixels from a button's edge to its face (highlight, shadow, margin).
  int buttonInset;
  // A capture of a toggle button's whole rectangle shows it released.
  bool (*released)(const Shot& toggle);
  // The thumb of a slider along the middle row of a capture of the
  // slider's rectangle (x and w; w == 0 when none is found).
  Rect (*thumb)(const Shot& slider);
  // Button 1 pressed anywhere on a slider takes the thumb there (else a
  // drag must start on the thumb).
  bool pressMovesThumb;
  // A capture of a menu entry shows its text greyed, or plain.
  bool (*greyedText)(const Shot& entry);
  bool (*plainText)(const Shot& entry);
  // Clicks on the file selector's item "up" that go to the parent folder
  // (a button, or the list's ".." row).
  int upClicks;
};

const Toolkit& athenaToolkit();
const Toolkit& motifToolkit();

struct Program {
  const char* name;  // "athena", "motif": test names and capture folders
  const char* exe;
  const Toolkit* toolkit;
};

inline void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

#ifdef OSCIVISTA_EXE
// The programs built with this suite; the test targets' compile definitions
// name them.
inline std::vector<Program> programs() {
  std::vector<Program> p{{"athena", OSCIVISTA_EXE, &athenaToolkit()}};
#ifdef OSCIVISTA_MOTIF_EXE
  p.push_back({"motif", OSCIVISTA_MOTIF_EXE, &motifToolkit()});
#endif
  return p;
}
#endif

struct ProgramName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

// The part r of a capture.
Shot crop(const Shot& sh, const Rect& r);

// After a failure: the program's last lines of standard error, to read in
// the test's output.
void printTail(const Session& s, int lines = 40);

// captures/<program>, created on first use.
std::string captureDir(const Program& p);

// Where (root x) button 1 goes down to drag a slider: `from`, where a user
// would press when pressing anywhere takes the thumb there, else the thumb.
int grabX(Session& s, const Toolkit& tk, const Rect& slider, int from);
// Drags a slider with button 1 from grabX(from) to x = `to` along its middle.
void dragSlider(Session& s, const Toolkit& tk, const Rect& slider, int from, int to);

}  // namespace e2e
