// The background colour dialog and its control table.
#include "app/Oscivistamdlg.h"

#include <cstdio>

#include "app/commands.h"

int retval = 0;

// Position in the list = index in the colour table.
const char* comboList[] = {
    "Black",     "Blue",        "Green",      "Cyan",      "Red",       "Magenta",
    "Brown",     "Light Gray",  "Dark Gray",  "Light Blue", "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow",   "White",     nullptr};

CommandObject DefaultCmds[] = {
    {C_Label, CMD_COLOR_LABEL, 0, "Change background color", nullptr, CA_None, isSens,
     NoFrame, 0, 0, 0, nullptr},
    {C_Spinner, CMD_COLOR_LIST, 0, "", (void*)comboList, CA_Text, isSens, NoFrame,
     CMD_COLOR_LABEL, 0, 100, nullptr},
    {C_Button, CMD_CANCEL, 0, " Cancel ", nullptr, CA_None, isSens, NoFrame, 0,
     CMD_COLOR_LABEL, 0, nullptr},
    {C_Button, CMD_OK, 0, " OK ", nullptr, CA_DefaultButton, isSens, NoFrame, CMD_CANCEL,
     CMD_COLOR_LABEL, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr}};

myModalDialog::myModalDialog(vBaseWindow* parent, const char* title)
    : vModalDialog(parent, title), parentWindow(parent) {
  if (vDebugOn(0x0500)) fprintf(stderr, "myModalDialog::myModalDialog()\n");
  AddDialogCmds(DefaultCmds);
}

myModalDialog::~myModalDialog() {
  if (vDebugOn(0x0600)) fprintf(stderr, "myModalDialog::~myModalDialog() destructor\n");
}

void myModalDialog::DialogCommand(ItemVal id, ItemVal val, CmdType cType) {
  if (vDebugOn(0x0402)) fprintf(stderr, "myModalDialog::DialogCommand(id:%d, val:%d)\n", id, val);
  vModalDialog::DialogCommand(id, val, cType);
}

int myModalDialog::myAction(const char* msg) {
  ItemVal value = 0;
  ItemVal ans = ShowModalDialog(msg, value);
  retval = GetValue(CMD_COLOR_LIST);
  return ans == CMD_OK ? 1 : 0;
}
