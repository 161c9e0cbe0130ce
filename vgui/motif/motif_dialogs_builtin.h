// Motif backend: helpers shared by the built-in dialogs (notice, reply box
// and file selector).
#pragma once

#include <X11/IntrinsicP.h>
#include <Xm/Xm.h>

#include <functional>
#include <string>

#include "motif_internal.h"

namespace motif {
namespace builtin {

// The text of a compound string as bytes (empty for null).
inline std::string textOf(XmString s) {
  if (!s) return std::string();
  char* t = static_cast<char*>(
      XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
  std::string out = t ? t : "";
  XtFree(t);
  return out;
}

// A compound string for text; "\n" starts a new line.
inline XmString xmText(const std::string& s) {
  return XmStringGenerate(const_cast<char*>(s.c_str()), const_cast<char*>(XmFONTLIST_DEFAULT_TAG),
                          XmCHARSET_TEXT, nullptr);
}

// Runs `report` each time the dialog's shell is mapped, between its
// "dialog" line and its "ready dialog" line; the returned record is
// released by unwatchMapping.
struct MapWatch {
  Widget shell = nullptr;
  std::string title;
  std::function<void()> report;
  Window focusBefore = None;   // the keyboard's window when the dialog came up
  bool tookFocus = false;
};
void watchMapping(MapWatch* w);
void unwatchMapping(MapWatch* w);

}  // namespace builtin
}  // namespace motif
