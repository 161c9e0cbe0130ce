// Windows: the base that owns controls (windows and dialogs), the top-level
// window with its panes, and the command window.
#pragma once

#include <vector>

#include "v/v_defs.h"

class vPane;
struct vWindowData;  // the framework's own record of a window or dialog
struct vFramework;   // the framework's access to it

// Anything that owns controls: command windows and dialogs.
class vBaseWindow {
 public:
  explicit vBaseWindow(const char* name);
  virtual ~vBaseWindow();
  vBaseWindow(const vBaseWindow&) = delete;
  vBaseWindow& operator=(const vBaseWindow&) = delete;

  const char* name() const { return _name; }

 protected:
  char _name[256];

 private:
  friend struct vFramework;
  vWindowData* _data;
};

class vWindow : public vBaseWindow {
 public:
  vWindow(const char* name, int width, int height);
  virtual ~vWindow();

  virtual void AddPane(vPane* pane);
  // Default: passes the command to theApp->AppCommand.
  virtual void WindowCommand(int id, int val, CmdType cType);
  // Default: WindowCommand(id, id, KIND_MENU).
  virtual void MenuCommand(int id);
  virtual void KeyIn(unsigned int key, unsigned int shift);
  virtual int GetValue(int id);
  virtual void SetValue(int id, int val, ItemSetType setType);
  virtual void SetString(int id, const char* str);
  virtual void ShowWindow(bool show = true);
  virtual void CloseWin();
  virtual void SetTitle(const char* title);

  int width() const { return _width; }
  int height() const { return _height; }
  // The panes added, in order.
  const std::vector<vPane*>& panes() const { return _paneList; }

 private:
  friend struct vFramework;
  // A pane being deleted leaves its window's list (panes are owned by the
  // application's window class, which may delete them before this base).
  void removePane(vPane* pane);

  int _width, _height;
  std::vector<vPane*> _paneList;
};

class vCmdWindow : public vWindow {
 public:
  vCmdWindow(const char* name, int width, int height);
  virtual ~vCmdWindow();
};
