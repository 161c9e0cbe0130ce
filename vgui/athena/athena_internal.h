// Records and helpers shared by the files of the Athena (Xt + Xaw) backend.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <string>
#include <vector>

#include "common/platform.h"

struct vPlatPane;

namespace athena {

// The toolkit state of the process: one application context, one display.
struct App {
  XtAppContext ctx = nullptr;
  Display* dpy = nullptr;
  Widget appShell = nullptr;     // created by Init; the first window's shell
  bool appShellUsed = false;
  bool reportLayout = false;     // -vReportLayout: print widget rectangles
  bool userTitle = false;        // -title or a title resource was given
  Atom wmProtocols = None;
  Atom wmDelete = None;
  int modalDepth = 0;
};
App& app();

// One control of a command bar or dialog, or of the framework's own dialogs.
struct Control {
  vBaseWindow* owner = nullptr;
  const CommandObject* cmd = nullptr;  // null for the built-in dialogs' parts
  ItemVal id = 0;
  CmdType kind = C_Blank;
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
};

}  // namespace athena

// Backend record of a window or dialog.
struct vPlatWindow {
  vBaseWindow* owner = nullptr;
  bool isDialog = false;
  Widget shell = nullptr;
  Widget top = nullptr;        // the shell's only child
  bool built = false;
  bool mapped = false;
  bool reported = false;
  std::vector<athena::Control*> controls;      // owned
  std::map<ItemVal, int> pendingValue;         // values set before the widgets exist
  std::map<ItemVal, int> pendingSensitive;
  std::map<ItemVal, std::string> pendingString;
  struct MenuTitle {
    Widget button = nullptr, menu = nullptr;
    std::string label;
    int mnemonic = 0;          // lower-case letter, 0 when none
    ItemVal id = 0;
    struct Entry {
      Widget w = nullptr;
      std::string label;
      int mnemonic = 0;
      ItemVal id = 0;
      bool sensitive = true, separator = false;
    };
    std::vector<Entry> entries;
  };
  std::vector<MenuTitle*> menus;                // owned
  std::vector<vPlatPane*> glPanes;               // owned; the panes may go first
  void* closeHandler = nullptr;
  Widget defaultButton = nullptr;
};

namespace athena {

// Widget helpers.
vPlatWindow* platOf(vBaseWindow* owner);  // creates the record on first use
Control* newControl(vPlatWindow* pw, const CommandObject* cmd, Widget parent);
void applyPending(vPlatWindow* pw);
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

// GL canvas panes.
Widget createGLArea(vBaseGLCanvasPane* c, Widget parent, int width, int height);
void destroyGL(vPlatPane* p);
void reportCanvas(vPlatPane* p);

// Modal loops and dialogs.
void runModal(Widget shell, bool* done, Widget parentShell);
Widget shellOf(vBaseWindow* w);
void centreOver(Widget shell, Widget parent);
void installDelete(Widget shell, void (*fn)(void*), void* data);

// Colours and fonts.
Pixel colour(const char* name, Pixel fallback);
Pixel shade(Pixel p, double factor);

// Layout report on standard error (option -vReportLayout), so that tests can
// click where a user would. One line per item, rectangles in root-window
// coordinates as "X Y WIDTH HEIGHT", text to the end of the line:
//   vlayout window X Y W H TITLE                 a command window, once mapped
//   vlayout menu ID X Y W H LABEL                a menu-bar title
//   vlayout canvas X Y W H                       a GL canvas
//   vlayout control ID KIND X Y W H TEXT         a control (KIND: CmdType number;
//                                                TEXT: tooltip, else title; spinner: shown string)
//   vlayout spindown|spinup ID KIND X Y W H      a spinner's step buttons
//   vlayout ready window|menu|dialog|list        the block above is complete
//   vlayout popup X Y W H LABEL                  a pull-down menu, once mapped
//   vlayout entry ID X Y W H LABEL               one of its entries
//   vlayout dialog X Y W H TITLE                 a modal dialog, once mapped
//   vlayout item NAME X Y W H TEXT               a part of a built-in dialog
//                                                (message, prompt, field, ok, cancel, up,
//                                                folder, list, filter, caption)
//   vlayout row INDEX X Y W H NAME               a file selector row ("name/" for folders)
//   vlayout tip X Y W H TEXT                     a tooltip, once shown
//   vlayout string ID TEXT                       the program set the text of control ID
//                                                (a status field, a label), at every SetString
//   vlayout closed Notice ok | Reply ok|cancel TEXT | File Select ok|cancel FILTER PATH
//                 | dialog ENDID                  a modal dialog has ended
bool reporting();
void reportRect(const char* what, Widget w, const char* extra);
void reportLine(const char* fmt, ...);
std::string quoted(const char* s);
std::string stripAmp(const char* label, int* mnemonic);

}  // namespace athena
