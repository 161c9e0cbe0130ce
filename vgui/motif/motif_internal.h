// Records and helpers shared by the files of the Motif backend.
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

namespace motif {

// One control of a command bar or a dialog built from a table: the shared
// record (Motif's widgets need nothing beside).
struct Control : vxt::ControlBase {};

}  // namespace motif

// Backend record of a window or dialog.
struct vPlatWindow final : vxt::WindowRecord<motif::Control> {
  using MenuTitle = vxt::MenuTitle;
  Widget menuBar = nullptr;
  void* modal = nullptr;                       // dialogs: their modal state (motif_dialogs.cpp)
  void build() override;
  void release() override;
};

namespace motif {

using namespace vxt;

// The shell of a window or dialog, or null.
inline Widget shellOf(vBaseWindow* w) { return w && vFramework::plat(w) ? vFramework::plat(w)->shell : nullptr; }

// Pops up `dialog` (a Motif dialog widget, child of an XmDialogShell) in
// full-application modality over parentShell (null: centred on the screen)
// and dispatches events until *done; timers keep running meanwhile. Unmanages
// the dialog before returning. Nested calls are allowed.
// The loop also ends when the dialog stops being managed by other means
// (a window manager's close with XmUNMAP): *done is then still false.
void runModal(Widget dialog, bool* done, Widget parentShell);

// Window and control records (motif_controls.cpp).
inline vPlatWindow* platOf(vBaseWindow* owner) { return recordOf<vPlatWindow>(owner); }
Control* newControl(vPlatWindow* pw, const CommandObject* cmd, Widget parent);
void showValue(Control* c, int value);
void showString(Control* c, const char* text);
// The face colour of the program (#d9d9d9 unless the resources say otherwise).
Pixel faceColour();
// Reports one control's rectangle(s) with the layout vocabulary.
void reportControl(Control* c, const char* text);

// Menus (motif_menus.cpp).
void buildMenuBar(vPlatWindow* pw, vWindow* win, Widget parent, vMenu* menu);
void forgetMenus(vPlatWindow* pw);

// Calls fn(data) when the window manager asks to close `shell`.
void onWMDelete(Widget shell, void (*fn)(Widget, XtPointer, XtPointer), XtPointer data);

}  // namespace motif
