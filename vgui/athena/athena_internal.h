// Records and helpers shared by the files of the Athena (Xt + Xaw) backend.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <string>
#include <vector>

#include "xt/xt_controls.h"
#include "xt/xt_record.h"

struct vPlatPane;

namespace athena {

using namespace vxt;

// One control of a command bar or dialog, or of the framework's own dialogs:
// the shared record and what the Athena widgets need beside.
struct Control : vxt::ControlBase {
  Pixel normalBg = 0, pressedBg = 0;  // a toggle's face colours, released / pressed
  float shown = 0.f;           // slider thumb size
  int drawnValue = -1;         // toggle state last drawn (-1: never)
};

}  // namespace athena

// Backend record of a window or dialog.
struct vPlatWindow final : vxt::WindowRecord<athena::Control> {
  using MenuTitle = vxt::MenuTitle;
  void* closeHandler = nullptr;  // the window manager's close, on the shell
  void build() override;
  void release() override;
};

namespace athena {

// Widget helpers.
inline vPlatWindow* platOf(vBaseWindow* owner) { return recordOf<vPlatWindow>(owner); }
Control* newControl(vPlatWindow* pw, const CommandObject* cmd, Widget parent);
void showValue(Control* c, int value);
void showString(Control* c, const char* text);
// Reports one control's rectangle(s) with the layout vocabulary.
void reportControl(Control* c, const char* text);
void addTip(Widget w, const std::string& text);
void hideTip();

// Menus and the main window's keyboard handling.
void buildMenuBar(vPlatWindow* pw, vWindow* win, Widget parent, vMenu* menu);
bool menuKey(vPlatWindow* pw, XKeyEvent* ev);

// Modal loops and dialogs.
void runModal(Widget shell, bool* done, Widget parentShell);
Widget shellOf(vBaseWindow* w);
void installDelete(Widget shell, void (*fn)(void*), void* data);

// The layout report (xt/xt_shared.h) is printed with vxt::reportRect/reportLine.

}  // namespace athena
