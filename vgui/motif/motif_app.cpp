// Motif backend: toolkit start-up with the fallback resources that give the
// program its look (the same face colour and font as the Athena program).
//
// Implemented (with what vgui/xt gives both Xt backends):
//  [X] Command windows: an XmForm of menu bar, canvas, command bars and status
//      bar attached top to bottom; only the canvas grows with the window.
//  [X] Menus: XmMenuBar with cascade buttons and pull-down panes, separators,
//      greyed entries, Motif's own mnemonics and keyboard traversal.
//  [X] Controls: push buttons, icon buttons, toggle buttons and icon toggles,
//      scales, labels, spacers, spin boxes, status fields in frames; Motif's
//      tool tips.
//  [X] Modal dialogs, full-application modal (timers go on): table dialogs in
//      an XmForm (Return presses the default button, Escape the Cancel
//      button, else the default one, arrows step the spinner), message and
//      prompt dialogs for notice and reply, a selection box for the list,
//      and the file selection box with our own listing (folders first,
//      patterns such as "*.unv;*.uff" matched one by one) and the caller's
//      filters in an option menu.
// Missing:
//  [ ] Menu entries follow only the table they were built from: later changes
//      of an entry's sensitivity or check mark are not shown; no check marks.
//  [ ] Keyboard traversal of the command bars (a tool bar, for the pointer;
//      dialogs have Motif's own).
//  [ ] The file selector's save mode (doOpen is ignored: no overwrite check).
#include <Xm/Xm.h>

#include "motif_internal.h"

namespace motif {

namespace {

// Named fonts and colours, so that the look does not depend on the machine's
// defaults. The fixed fonts come with xfonts-base.
String fallbackResources[] = {
    (String) "*fontList: -misc-fixed-medium-r-normal--13-*-*-*-c-70-iso8859-1",
    (String) "*background: #d9d9d9",
    (String) "*foreground: black",
    (String) "*highlightThickness: 1",
    (String) "*toolTipEnable: True",
    (String) "*toolTipPostDelay: 600",
    (String) "*toolTipPostDuration: 10000",
    (String) "*TipShell*background: #ffffd0",
    (String) "*TipShell*foreground: black",
    (String) "*TipLabel.background: #ffffd0",
    (String) "*XmText*background: white",
    (String) "*XmTextField*background: white",
    (String) "*XmList*background: white",
    (String) "*menuBar.shadowThickness: 1",
    (String) "*menuBar.marginHeight: 1",
    (String) "*bar.marginWidth: 2",
    (String) "*bar.marginHeight: 2",
    (String) "*bar.spacing: 2",
    (String) "*statusBar.marginWidth: 4",
    (String) "*statusBar.marginHeight: 3",
    (String) "*statusBar.spacing: 4",
    (String) "*statusField.marginWidth: 4",
    // With this height the canvas gets the same size as in the Athena
    // program, so that both show the same picture after the same steps.
    (String) "*statusField.height: 24",
    (String) "*statusField.shadowType: shadow_in",
    (String) "*iconButton.marginWidth: 1",
    (String) "*iconButton.marginHeight: 1",
    (String) "*iconToggle.marginWidth: 1",
    (String) "*iconToggle.marginHeight: 1",
    (String) "*XmScale.highlightThickness: 0",
    (String) "*dialogForm.marginWidth: 8",
    (String) "*dialogForm.marginHeight: 8",
    nullptr};

}  // namespace

}  // namespace motif

using namespace motif;

bool vplat::Init(int& argc, char** argv, const char* appName) {
  (void)appName;
  return openDisplay(argc, argv, "OscivistaMotif", fallbackResources, "Motif");
}
