// What the Xt backends keep alike for a control of a command bar, a status
// bar or a dialog: its record with the X resources it owns (icon pictures,
// arrow bitmaps, freed with it), icon pictures made from a vIcon, and the
// helpers both backends build controls with.
#pragma once

#include <X11/Intrinsic.h>

#include <string>

#include "v/vgui.h"

namespace vxt {

// A control's record. Each backend derives its Control from it with what
// its toolkit needs beside.
struct ControlBase {
  ControlBase() = default;
  // Frees the pixmaps the control owns (the widgets only show them).
  virtual ~ControlBase();
  ControlBase(const ControlBase&) = delete;
  ControlBase& operator=(const ControlBase&) = delete;

  // Takes owner, table row, identifier, kind, sensitivity, title and
  // tooltip of a table row. The value is not the record's: it is kept in the
  // owner's control store (storedValue), which the widget shows.
  void takeRow(vBaseWindow* window, const CommandObject* row);

  vBaseWindow* owner = nullptr;
  const CommandObject* cmd = nullptr;  // null for status fields and the built-in dialogs' parts
  int id = 0;
  CmdType kind = KIND_BLANK;
  Widget w = nullptr;          // the widget that shows it (spinner: its text)
  Widget box = nullptr;        // what is managed and made (in)sensitive; else == w
  Widget up = nullptr, down = nullptr;  // spinner: its step buttons
  int sensitive = 1;           // as the widget shows it
  std::string text;
  std::string tip;
  Pixmap face = None, pressedFace = None;   // icon pictures, released / pressed
  Pixmap upArrow = None, downArrow = None;  // spinner arrows the backend drew
};

// The value of c in its owner's control store (toggle 0/1, slider position,
// spinner index), 0 when the store has no such control.
int storedValue(const ControlBase* c);

// Keeps c's new text; true when its widget shows it as a label (an icon, a
// slider or a spinner does not).
bool keepText(ControlBase* c, const char* text);

// Makes the widget of c (its box) sensitive or not.
void showSensitive(ControlBase* c, int on);

// An icon as a pixmap of the screen's depth, transparent pixels in bg. The
// caller owns it (a ControlBase frees its face and pressedFace).
Pixmap iconPixmap(Widget w, const vIcon* icon, Pixel bg);

// The strings of a spinner's table row, null-terminated, or null.
const char** spinList(const ControlBase* c);
int listCount(const char* const* list);

// Creates a widget, managed or not.
Widget makeWidget(const char* name, WidgetClass cls, Widget parent, ArgList a, Cardinal n, bool managed);

}  // namespace vxt
