// Dialogs: modeless/modal dialogs built from CommandObject tables, and the
// standard file selector, notice box and reply box.
#pragma once

#include "v/v_defs.h"
#include "v/vwindow.h"

struct vDialogData;  // the framework's record of a dialog's modal state

class vDialog : public vBaseWindow {
 public:
  vDialog(vBaseWindow* parent, int modal = 0, const char* title = "");
  virtual ~vDialog();

  virtual void AddDialogCmds(CommandObject* cList);
  virtual void CancelDialog();
  virtual void CloseDialog();
  virtual void SetDialogTitle(const char* title);
  // Default: records the command; CMD_CANCEL, CMD_DONE and CMD_OK end a modal dialog.
  virtual void DialogCommand(int id, int val, CmdType cType);
  virtual void ShowDialog(const char* msg);
  virtual int GetValue(int id);
  virtual void SetValue(int id, int val, ItemSetType setType);
  virtual void SetString(int id, const char* str);

  vBaseWindow* parent() const { return _parent; }
  CommandObject* commands() const { return _cmds; }
  const char* title() const { return _title; }
  const char* message() const { return _msg; }
  bool isModal() const { return _modal != 0; }

 protected:
  vBaseWindow* _parent;
  CommandObject* _cmds = nullptr;
  int _modal;
  char _title[256];
  char _msg[1024];

 private:
  friend struct vFramework;
  vDialogData* _state;
};

class vModalDialog : public vDialog {
 public:
  vModalDialog(vBaseWindow* parent, const char* title = "");
  virtual ~vModalDialog();
  // Shows the dialog and runs a nested event loop (timers keep firing, the
  // parent takes no input) until a control ends it. Returns the identifier of
  // that control; retval receives its value.
  virtual int ShowModalDialog(const char* msg, int& retval);
};

class vFileSelect {
 public:
  explicit vFileSelect(vBaseWindow* parent, const char* title = "File Select");
  // Modal file selection. filename (capacity > maxLen) holds the start path
  // (empty: current directory) and receives the chosen path, at most maxLen
  // characters. filter is a null-terminated list of pattern strings ("*.unv;*.uff");
  // filterIndex selects the initial one and receives the user's choice.
  // Returns non-zero unless cancelled.
  int FileSelect(const char* msg, char* filename, int maxLen, const char* const* filter,
                 int& filterIndex, int doOpen = 1);

 private:
  vBaseWindow* _parent;
  const char* _title;
};

class vNoticeDialog {
 public:
  explicit vNoticeDialog(vBaseWindow* parent, const char* title = "Notice");
  // Modal message box with one OK button; the text may hold line breaks.
  void Notice(const char* msg);

 private:
  vBaseWindow* _parent;
  const char* _title;
};

class vReplyDialog {
 public:
  explicit vReplyDialog(vBaseWindow* parent, const char* title = "Reply");
  // Modal text entry. reply (capacity > maxLen) receives at most maxLen
  // characters. Returns CMD_OK or CMD_CANCEL.
  int Reply(const char* msg, char* reply, int maxLen, const char* dflt);

 private:
  vBaseWindow* _parent;
  const char* _title;
};
