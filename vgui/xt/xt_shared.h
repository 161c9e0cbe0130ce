// Code shared by the two Xt-based backends (Athena and Motif): the toolkit
// start-up, event loop and exit, timers, colours, the GL drawing area with its
// GLX context, modal placement and the layout report of the end-to-end tests.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "common/platform.h"

struct vPlatPane;

namespace vxt {

// The toolkit state of the process: one application context, one display.
struct App {
  XtAppContext ctx = nullptr;
  Display* dpy = nullptr;
  Widget appShell = nullptr;     // created by openDisplay; the first window's shell
  const char* appClass = "";     // the program's resource class (its app-defaults file's name)
  bool appShellUsed = false;
  bool reportLayout = false;     // -vReportLayout: print widget rectangles
  bool userTitle = false;        // -title or a title resource was given
  Atom wmProtocols = None;
  Atom wmDelete = None;
  int modalDepth = 0;
};
App& app();

// Initialises Xt with the backend's fallback resources, opens the display
// (taking the standard toolkit options off argv) and creates the application
// shell. `appClass` is the program's resource class: an app-defaults file of
// that name, when installed, takes the place of the fallback resources, so
// each backend has its own. `toolkit` names the backend in the message
// printed on failure; initWidgetSet, when given, runs once the display is
// open and before any widget is created.
bool openDisplay(int& argc, char** argv, const char* appClass, String* fallbackResources, const char* toolkit,
                 void (*initWidgetSet)() = nullptr);

// The shell of a command window: the application shell for the first
// window, a new top-level shell after that; w's size and, unless the user
// gave a title, its name as title. `extra` adds the toolkit's own resources.
Widget windowShell(vWindow* w, ArgList extra, Cardinal nExtra);

// Colours of the default colormap; shade multiplies each component.
Pixel colour(const char* name, Pixel fallback);
Pixel shade(Pixel p, double factor);

// A menu or button label without its '&' marks; *mnemonic is the index of
// the marked letter in the result, or -1.
std::string stripAmp(const char* label, int* mnemonic);

// Places a realised-on-demand shell centred over parent (a third from the
// top), kept on the screen.
void centreOver(Widget shell, Widget parent);
// The same for a shell that will be w × h once mapped.
void placeOver(Widget shell, Widget parent, int w, int h);

// GL canvas panes: a small Core subclass whose window is created with the GL
// visual. `extra` adds the parent's constraint resources.
Widget createGLArea(vBaseGLCanvasPane* c, Widget parent, int width, int height, ArgList extra,
                    Cardinal nExtra);
void destroyGL(vPlatPane* p);
void reportCanvas(vPlatPane* p);

// Layout report on standard error (option -vReportLayout), so that tests can
// click where a user would. One line per item, rectangles in root-window
// coordinates as "X Y WIDTH HEIGHT", text to the end of the line. Both
// backends report the same items:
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
//   vlayout frame N                              a GL canvas presented its Nth frame (the
//                                                server has it: a capture now shows it)
//   vlayout closed Notice ok | Reply ok|cancel TEXT | File Select ok|cancel FILTER PATH
//                 | dialog ENDID                  a modal dialog has ended
bool reporting();
void reportRect(const char* what, Widget w, const char* extra);
void reportLine(const char* fmt, ...);
std::string quoted(const char* s);

}  // namespace vxt
