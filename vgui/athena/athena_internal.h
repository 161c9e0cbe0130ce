// Records and helpers shared by the files of the Athena (Xt + Xaw) backend.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <string>
#include <vector>

#include "xt/xt_record.h"

struct vPlatPane;

namespace athena {

using namespace vxt;

// One control of a command bar or dialog, or of the framework's own dialogs.
struct Control {
  vBaseWindow* owner = nullptr;
  const CommandObject* cmd = nullptr;  // null for the built-in dialogs' parts
  int id = 0;
  CmdType kind = KIND_BLANK;
  Widget w = nullptr;          // the widget that shows it (spinner: its text)
  Widget box = nullptr;        // spinner: its container; else == w
  Widget up = nullptr, down = nullptr;
  int value = 0;
  int sensitive = 1;
  std::string text;
  std::string tip;
  Pixmap face = None, pressedFace = None;  // icon pictures, released / pressed
  Pixel normalBg = 0, pressedBg = 0;
  float shown = 0.f;           // slider thumb size
  int drawnValue = -1;         // toggle state last drawn (-1: never)
};

}  // namespace athena

// Backend record of a window or dialog.
struct vPlatWindow : vxt::WindowRecord<athena::Control> {
  struct MenuTitle {
    Widget button = nullptr, menu = nullptr;
    std::string label;
    int mnemonic = 0;          // lower-case letter, 0 when none
    int id = 0;
    struct Entry {
      Widget w = nullptr;
      std::string label;
      int mnemonic = 0;
      int id = 0;
      bool sensitive = true, separator = false;
    };
    std::vector<Entry> entries;
  };
  std::vector<MenuTitle*> menus;                // owned
  void* closeHandler = nullptr;
};

namespace athena {

// Widget helpers.
inline vPlatWindow* platOf(vBaseWindow* owner) { return recordOf<vPlatWindow>(owner); }
Control* newControl(vPlatWindow* pw, const CommandObject* cmd, Widget parent);
inline void applyPending(vPlatWindow* pw) { applyPendingValues(pw); }
void showValue(Control* c, int value);
void showString(Control* c, const char* text);
void showSensitive(Control* c, int on);
void destroyControls(vPlatWindow* pw);
void addTip(Widget w, const std::string& text);
void hideTip();

// Menus and the main window's keyboard handling.
void buildMenuBar(vPlatWindow* pw, vWindow* win, Widget parent, vMenu* menu);
bool menuKey(vPlatWindow* pw, XKeyEvent* ev);
void reportMenuTitles(vPlatWindow* pw);

// Modal loops and dialogs.
void runModal(Widget shell, bool* done, Widget parentShell);
Widget shellOf(vBaseWindow* w);
void installDelete(Widget shell, void (*fn)(void*), void* data);

// The layout report (xt/xt_shared.h) is printed with vxt::reportRect/reportLine.

}  // namespace athena
