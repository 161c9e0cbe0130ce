// The background colour dialog and its control table.
#include "app/Oscivistamdlg.h"

#include <cstdio>

#include "app/commands.h"

// Colour index chosen in the background dialog. myAction sets it after every showing, OK or
// Cancel, and the command window passes it to Change_Couleur_Fond only when myAction returned 1.
int retval = 0;

// Position in the list = index in the colour table.
const char* comboList[] = {
    "Black",     "Blue",        "Green",      "Cyan",      "Red",       "Magenta",
    "Brown",     "Light Gray",  "Dark Gray",  "Light Blue", "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow",   "White",     nullptr};

// The dialog's controls: a caption, a spinner over comboList, then Cancel and OK, with OK as the
// default button. The KIND_END row closes the table.
CommandObject DefaultCmds[] = {
    {KIND_LABEL, CMD_COLOR_LABEL, 0, "Change background color", nullptr, ATTR_NONE, FLAG_SENSITIVE,
     LAYOUT_NEXT, 0, 0, 0, nullptr},
    {KIND_SPINNER, CMD_COLOR_LIST, 0, "", (void*)comboList, ATTR_STRING_LIST, FLAG_SENSITIVE, LAYOUT_NEXT,
     CMD_COLOR_LABEL, 0, 100, nullptr},
    {KIND_BUTTON, CMD_CANCEL, 0, " Cancel ", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0,
     CMD_COLOR_LABEL, 0, nullptr},
    {KIND_BUTTON, CMD_OK, 0, " OK ", nullptr, ATTR_DEFAULT_BUTTON, FLAG_SENSITIVE, LAYOUT_NEXT, CMD_CANCEL,
     CMD_COLOR_LABEL, 0, nullptr},
    {KIND_END, 0, 0, nullptr, nullptr, ATTR_NONE, 0, 0, 0, 0, 0, nullptr}};

myModalDialog::myModalDialog(vBaseWindow* parent, const char* title)
    : vModalDialog(parent, title), parentWindow(parent) {
  if (vDebugOn(0x0500)) fprintf(stderr, "myModalDialog::myModalDialog()\n");
  // The controls are added once, at construction, so each later showing reuses the same dialog.
  AddDialogCmds(DefaultCmds);
}

myModalDialog::~myModalDialog() {
  if (vDebugOn(0x0600)) fprintf(stderr, "myModalDialog::~myModalDialog() destructor\n");
}

void myModalDialog::DialogCommand(int id, int val, CmdType cType) {
  if (vDebugOn(0x0402)) fprintf(stderr, "myModalDialog::DialogCommand(id:%d, val:%d)\n", id, val);
  // OK and Cancel go on to the base class; this override only adds the trace.
  vModalDialog::DialogCommand(id, val, cType);
}

// Shows the dialog modally and returns 1 only for OK, 0 otherwise. The value it gets back is not
// used; the colour is read from the spinner instead.
int myModalDialog::myAction(const char* msg) {
  int value = 0;
  int ans = ShowModalDialog(msg, value);
  retval = GetValue(CMD_COLOR_LIST);
  return ans == CMD_OK ? 1 : 0;
}
