// The part of a window's or dialog's backend record that both Xt backends
// keep alike, and what they do with it alike: widgets show what the owner's
// control store holds (values, texts, sensitivity), when they are built and
// at each change; there is no second copy of the values here.
// Each backend derives its vPlatWindow from WindowRecord with its own control
// type and provides showValue / showString / reportControl for it (found by
// argument-dependent lookup in the backend's namespace).
#pragma once

#include <string>
#include <vector>

#include <X11/Shell.h>

#include "common/vcontrolstore.h"
#include "xt_shared.h"

namespace vxt {

// A menu-bar title with its pull-down and entries. Athena matches the
// mnemonics itself; Motif gives them to its widgets.
struct MenuTitle {
  Widget button = nullptr, menu = nullptr;  // the title's button, its pull-down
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

// Layout report of a window's menu-bar titles, and of a pull-down once on
// the screen (its entries, then "ready menu").
void reportMenuTitles(const std::vector<MenuTitle*>& menus);
void reportMenuPane(const MenuTitle& title);

template <class Control>
struct WindowRecord {
  vBaseWindow* owner = nullptr;
  bool isDialog = false;
  Widget shell = nullptr;      // the top-level or dialog shell
  Widget top = nullptr;        // the shell's only child
  bool built = false;
  bool mapped = false;
  bool reported = false;
  std::vector<Control*> controls;              // owned
  std::vector<vPlatPane*> glPanes;             // owned by the GL code; the panes may go first
  Widget defaultButton = nullptr;
  std::vector<MenuTitle*> menus;               // owned

  WindowRecord() = default;
  WindowRecord(const WindowRecord&) = delete;
  WindowRecord& operator=(const WindowRecord&) = delete;
  ~WindowRecord() {
    for (auto* m : menus) delete m;
  }
};

// The record of owner, created on first use.
template <class Record>
Record* recordOf(vBaseWindow* owner) {
  if (!vFramework::plat(owner)) {
    Record* r = new Record;
    r->owner = owner;
    r->isDialog = dynamic_cast<vWindow*>(owner) == nullptr;
    vFramework::plat(owner) = r;
  }
  return vFramework::plat(owner);
}

// Shows on every control of the record what its owner's store holds (the
// program may have set values, texts and sensitivity before the widgets
// existed).
template <class Record>
void showStored(Record* pw) {
  const vControlStore& store = vFramework::controls(pw->owner);
  for (auto* c : pw->controls) {
    const vControl* v = store.findRole(c->id, c->cmd ? vControl::Command : vControl::StatusField);
    if (!v) continue;
    showValue(c, v->value);
    if (v->text != c->text) showString(c, v->text.c_str());
    if (v->sensitive != c->sensitive) showSensitive(c, v->sensitive);
  }
}

// The store changed: the widgets of control id show it.
template <class Record>
void showChangedValue(Record* pw, int id, int value) {
  for (auto* c : pw->controls)
    if (c->id == id) showValue(c, value);
}

template <class Record>
void showChangedSensitive(Record* pw, int id, int on) {
  for (auto* c : pw->controls)
    if (c->id == id) showSensitive(c, on);
  // Menu entries greyed or made choosable while the program runs.
  for (MenuTitle* t : pw->menus)
    for (MenuTitle::Entry& e : t->entries)
      if (e.id == id && !e.separator) {
        e.sensitive = on != 0;
        if (e.w) XtSetSensitive(e.w, on ? True : False);
      }
}

// Whether a menu entry is built choosable: as the owner's store holds it
// (the program may have greyed it before the widgets existed), else as its
// table says.
inline bool menuEntrySensitive(vBaseWindow* owner, const vMenu& entry) {
  if (const vControl* v = vFramework::controls(owner).findRole(entry.id, vControl::MenuEntry)) return v->sensitive != 0;
  return (entry.flags & FLAG_SENSITIVE) != 0;
}

template <class Record>
void showChangedString(Record* pw, int id, const char* text) {
  // Status fields and labels show text a test cannot read from pixels.
  reportLine("string %d %s", (int)id, quoted(text).c_str());
  for (auto* c : pw->controls)
    if (c->id == id) showString(c, text);
}

// The layout report of a command window: its menu-bar titles, canvases and
// managed controls (each backend's reportControl), then "ready window".
template <class Record>
void reportWindow(Record* pw) {
  reportRect("window", pw->shell, pw->owner->name());
  reportMenuTitles(pw->menus);
  for (vPlatPane* p : pw->glPanes) reportCanvas(p);
  for (auto* c : pw->controls)
    if (XtIsManaged(c->box)) reportControl(c, !c->tip.empty() ? c->tip.c_str() : c->text.c_str());
  reportLine("ready window");
}

// Shows a command window (building its widgets the first time) or hides it.
template <class Record>
void showWindow(Record* pw, bool show, void (*build)(vWindow*, Record*)) {
  if (show) {
    if (!pw->built) {
      build(static_cast<vWindow*>(pw->owner), pw);
      return;
    }
    XtMapWidget(pw->shell);
  } else if (pw->built) {
    XtUnmapWidget(pw->shell);
  }
}

// Gives a command window's shell its title (and icon name), unless the user
// chose one.
template <class Record>
void setWindowTitle(Record* pw, const char* title) {
  if (!pw->shell || app().userTitle) return;
  Arg a[2];
  XtSetArg(a[0], XtNtitle, title);
  XtSetArg(a[1], XtNiconName, title);
  XtSetValues(pw->shell, a, 2);
}

// Follows the mapping of a command window's shell (a StructureNotify
// event); reports its layout the first time it is on screen.
template <class Record>
void followMapping(Record* pw, const XEvent* ev) {
  if (ev->type == MapNotify) pw->mapped = true;
  if (ev->type == UnmapNotify) pw->mapped = false;
  if (pw->mapped && !pw->reported && reporting()) {
    pw->reported = true;
    reportWindow(pw);
  }
}

}  // namespace vxt
