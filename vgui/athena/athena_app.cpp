// Athena backend: toolkit start-up with the fallback resources that give the
// program its look.
//
// Implemented (with what vgui/xt gives both Xt backends):
//  [X] Command windows: a Paned of menu bar, canvas, command bars and status
//      bar; only the canvas grows with the window.
//  [X] Menus: titles and pull-downs of MenuButton and SimpleMenu, separators,
//      greyed entries, mnemonics underlined (Alt+letter opens a title, the
//      letter, arrows, Return and Escape work in the open menu).
//  [X] Controls: buttons, icon buttons, toggles and icon toggles (a pressed
//      face of their own), sliders (Scrollbar), labels, spacers, spinners
//      (a text between two arrow buttons), status fields; tooltips of our own.
//  [X] Modal dialogs in transient shells with an exclusive grab (timers go
//      on): table dialogs (Return presses the default button, Escape the
//      Cancel button if there is one, arrows step the spinner), notice,
//      reply, list, and a file selector of our own (folders first, Up, the
//      caller's filters in turn, a path field).
// Missing:
//  [ ] Menu entries follow only the table they were built from: later changes
//      of an entry's sensitivity or check mark are not shown; no check marks.
//  [ ] Keyboard traversal between the controls (keys go to the window's
//      KeyIn, Alt+letter to the menu bar).
//  [ ] The file selector's save mode (doOpen is ignored: no overwrite check).
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/Xaw/XawInit.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "athena_internal.h"

namespace athena {

namespace {

// Named fonts and colours, so that the look does not depend on the machine's
// defaults. The fixed fonts come with xfonts-base.
String fallbackResources[] = {
    (String) "*font: -misc-fixed-medium-r-normal--13-*-*-*-c-70-iso8859-1",
    (String) "*background: #d9d9d9",
    (String) "*foreground: black",
    (String) "*borderColor: #808080",
    (String) "*topShadowContrast: 20",
    (String) "*Command.internalWidth: 3",
    (String) "*Command.internalHeight: 2",
    (String) "*Command.highlightThickness: 1",
    (String) "*MenuButton.borderWidth: 0",
    (String) "*MenuButton.internalWidth: 8",
    (String) "*MenuButton.internalHeight: 3",
    (String) "*VMenuTitle.borderWidth: 0",
    (String) "*VMenuTitle.internalWidth: 8",
    (String) "*VMenuTitle.internalHeight: 3",
    (String) "*SimpleMenu.borderWidth: 1",
    (String) "*SimpleMenu.borderColor: black",
    (String) "*SimpleMenu.topMargin: 3",
    (String) "*SimpleMenu.bottomMargin: 3",
    (String) "*SimpleMenu*leftMargin: 10",
    (String) "*SimpleMenu*rightMargin: 18",
    (String) "*SimpleMenu*vertSpace: 40",
    (String) "*SimpleMenu*SmeLine.lineWidth: 1",
    (String) "*SimpleMenu*SmeLine.foreground: #808080",
    (String) "*SimpleMenu*SmeLine.height: 7",
    (String) "*menuBar.borderWidth: 0",
    (String) "*menuBar.hSpace: 2",
    (String) "*menuBar.vSpace: 1",
    (String) "*Paned.internalBorderWidth: 1",
    (String) "*Paned.internalBorderColor: #a0a0a0",
    (String) "*bar.borderWidth: 0",
    (String) "*bar.hSpace: 2",
    (String) "*bar.vSpace: 3",
    (String) "*statusBar.borderWidth: 0",
    (String) "*statusBar.hSpace: 4",
    (String) "*statusBar.vSpace: 3",
    (String) "*statusField.borderColor: #606060",
    (String) "*Label.borderWidth: 0",
    (String) "*Scrollbar.background: #b8b8b8",
    (String) "*Scrollbar.foreground: #5a6e8c",
    (String) "*Scrollbar.borderColor: #606060",
    (String) "*Scrollbar.thickness: 14",
    (String) "*Scrollbar.minimumThumb: 10",
    (String) "*vTip.borderWidth: 1",
    (String) "*vTip.borderColor: black",
    (String) "*vTip*background: #ffffd0",
    (String) "*vTip*borderWidth: 0",
    (String) "*Text*background: white",
    (String) "*Text*borderColor: #606060",
    (String) "*List*background: white",
    (String) "*Viewport.borderColor: #606060",
    (String) "*Viewport*Scrollbar.background: #c8c8c8",
    (String) "*dialogForm.defaultDistance: 8",
    (String) "*dialogForm.borderWidth: 0",
    (String) "*Form.borderWidth: 0",
    (String) "*Form.Command.borderColor: #505050",
    (String) "*Form.Command.internalWidth: 6",
    (String) "*Form.Command.internalHeight: 3",
    (String) "*spinner.borderWidth: 0",
    (String) "*spinner.hSpace: 2",
    (String) "*spinner.vSpace: 0",
    (String) "*spinner.Command.internalHeight: 5",
    (String) "*spinner.Command.internalWidth: 4",
    (String) "*spinText.borderWidth: 1",
    (String) "*spinText.background: white",
    nullptr};

}  // namespace

}  // namespace athena

using namespace athena;

bool vplat::Init(int& argc, char** argv, const char* appName) {
  (void)appName;
  return openDisplay(argc, argv, "Oscivista", fallbackResources, "Athena", XawInitializeWidgetSet);
}
