// The part of a window's or dialog's backend record that both Xt backends
// keep alike, and what they do with it alike: widgets show what the owner's
// control store holds (values, texts, sensitivity), when they are built and
// at each change; there is no second copy of the values here.
// Each backend derives its vPlatWindow from WindowRecord with its own control
// type, provides showValue / showString / reportControl for that type (found
// by argument-dependent lookup in the backend's namespace), builds and
// releases its windows (WindowBase::build, release) and defines vxt::record.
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

// What a window's or dialog's record holds alike in both backends, and what
// the shared window code (xt_window.cpp) asks of each backend's record.
struct WindowBase {
  WindowBase() = default;
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;
  virtual ~WindowBase();  // with its menu records

  vBaseWindow* owner = nullptr;
  bool isDialog = false;
  Widget shell = nullptr;      // the top-level or dialog shell
  Widget top = nullptr;        // the shell's only child
  bool built = false;
  bool mapped = false;
  bool reported = false;
  std::vector<vPlatPane*> glPanes;             // owned by the GL code; the panes may go first
  Widget defaultButton = nullptr;
  std::vector<MenuTitle*> menus;               // owned

  // The widgets of control id show the store's new value, sensitivity or text.
  virtual void showChangedValue(int id, int value) = 0;
  virtual void showChangedSensitive(int id, int on) = 0;
  virtual void showChangedString(int id, const char* text) = 0;
  // A command window: builds the widgets of its panes, realises its shell
  // and lets each canvas set up its GL state.
  virtual void build() = 0;
  // A command window about to lose its widgets: lets go of what the backend
  // keeps beside them (tooltips, grabs, menu records) and takes its handlers
  // off the shell, which may stay (the application shell does).
  virtual void release() = 0;
};

// Defined by each backend: the record of owner (its vPlatWindow), created on
// first use.
WindowBase* record(vBaseWindow* owner);

// A record with the backend's own control type; the controls' widgets show
// the store through the backend's showValue / showString.
template <class Control>
struct WindowRecord : WindowBase {
  std::vector<Control*> controls;              // owned, with the X resources they hold

  ~WindowRecord() override {
    for (Control* c : controls) delete c;
  }
  void showChangedValue(int id, int value) override {
    for (Control* c : controls)
      if (c->id == id) showValue(c, value);
  }
  void showChangedSensitive(int id, int on) override {
    for (Control* c : controls)
      if (c->id == id) showSensitive(c, on);
    // Menu entries greyed or made choosable while the program runs.
    for (MenuTitle* t : menus)
      for (MenuTitle::Entry& e : t->entries)
        if (e.id == id && !e.separator) {
          e.sensitive = on != 0;
          if (e.w) XtSetSensitive(e.w, on ? True : False);
        }
  }
  void showChangedString(int id, const char* text) override {
    // Status fields and labels show text a test cannot read from pixels.
    reportLine("string %d %s", id, quoted(text).c_str());
    for (Control* c : controls)
      if (c->id == id) showString(c, text);
  }
};

// Whether a menu entry is built choosable: as the owner's store holds it
// (the program may have greyed it before the widgets existed), else as its
// table says.
inline bool menuEntrySensitive(vBaseWindow* owner, const vMenu& entry) {
  if (const vControl* v = vFramework::controls(owner).findRole(entry.id, vControl::MenuEntry)) return v->sensitive != 0;
  return (entry.flags & FLAG_SENSITIVE) != 0;
}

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
