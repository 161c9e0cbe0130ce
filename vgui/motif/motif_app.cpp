// Motif backend: toolkit start-up with the fallback resources that give the
// program its look (the same face colour and font as the Athena program).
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
