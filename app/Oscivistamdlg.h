// The background colour dialog: a spinner over the 16 colour names with
// Cancel and OK.
#pragma once

#include "v/vgui.h"

class myModalDialog : public vModalDialog {
 public:
  myModalDialog(vBaseWindow* parent, const char* title = "");
  ~myModalDialog() override;

  void DialogCommand(int id, int val, CmdType cType) override;
  // Shows the dialog modally; leaves the index shown in retval and returns
  // 1 when it was closed with OK, 0 otherwise.
  virtual int myAction(const char* msg);

  vBaseWindow* parentWindow;
};

// Colour index read from the dialog at the end of its last use.
extern int retval;
extern const char* comboList[];
extern CommandObject DefaultCmds[];
