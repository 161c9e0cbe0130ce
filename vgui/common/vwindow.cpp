// Windows: the control-owning base, the top-level window with its panes and
// control values, and the command window.
#include <algorithm>
#include <cstdio>

#include "common/platform.h"
#include "common/vcontrolstore.h"
#include "common/vshared.h"

// --- vBaseWindow --------------------------------------------------------------

vBaseWindow::vBaseWindow(const char* name) : _data(new vWindowData) {
  // The store is made here and freed in the destructor; vFramework::controls dereferences it
  // without a check, so every control call relies on it existing.
  _data->store = new vControlStore;
  std::snprintf(_name, sizeof _name, "%s", name ? name : "");
}

vBaseWindow::~vBaseWindow() {
  delete _data->store;
  delete _data;
}

// --- vWindow ------------------------------------------------------------------

vWindow::vWindow(const char* name, int width, int height)
    : vBaseWindow(name), _width(width), _height(height) {
  // The backend window is made while only vWindow's part is built, so a derived class's overrides
  // are not yet in effect.
  vplat::WindowCreate(this);
}

vWindow::~vWindow() {
  // Deleted without going through CloseAppWin: leave the registry so that
  // Exit never closes it a second time.
  vapp_forgetWindow(this);
  if (vFramework::plat(this)) vplat::WindowDestroy(this);
  // Panes may outlive the window; clearing each parent keeps a later vPane destructor from calling
  // removePane on this deleted window.
  for (vPane* p : _paneList) vFramework::setParent(p, nullptr);
}

void vWindow::AddPane(vPane* pane) {
  // Null or already added panes are ignored, so a pane's controls enter the store once.
  if (!pane || std::find(_paneList.begin(), _paneList.end(), pane) != _paneList.end()) return;
  vFramework::setParent(pane, this);
  _paneList.push_back(pane);
  // Menu, command and status panes add their controls to the store; any other pane kind, such as a
  // canvas, adds none.
  if (auto* m = dynamic_cast<vMenuPane*>(pane)) {
    vFramework::controls(this).addMenu(m->menu());
  } else if (auto* c = dynamic_cast<vCommandPane*>(pane)) {
    vFramework::controls(this).addCommands(c->commands());
  } else if (auto* s = dynamic_cast<vStatusPane*>(pane)) {
    vFramework::controls(this).addStatus(s->status());
  }
}

void vWindow::removePane(vPane* pane) {
  // Reached from vPane's destructor through vFramework; it removes every occurrence of the pane.
  _paneList.erase(std::remove(_paneList.begin(), _paneList.end(), pane), _paneList.end());
}

void vWindow::WindowCommand(int id, int val, CmdType cType) {
  if (theApp) theApp->AppCommand(this, id, val, cType);
}

// A menu choice reaches AppCommand with the entry id as both id and value.
void vWindow::MenuCommand(int id) { WindowCommand(id, id, KIND_MENU); }

void vWindow::KeyIn(unsigned int key, unsigned int shift) {
  if (theApp) theApp->KeyIn(this, key, shift);
}

int vWindow::GetValue(int id) { return vFramework::controls(this).value(id); }

void vWindow::SetValue(int id, int val, ItemSetType setType) {
  vshared_setValue(this, id, val, setType);
}

void vWindow::SetString(int id, const char* str) {
  vshared_setString(this, id, str);
}

void vWindow::ShowWindow(bool show) { vplat::WindowShow(this, show); }

void vWindow::CloseWin() {
  if (vFramework::plat(this)) vplat::WindowDestroy(this);
}

void vWindow::SetTitle(const char* title) {
  // The title is kept cut to _name's size, and the backend gets that stored copy.
  std::snprintf(_name, sizeof _name, "%s", title ? title : "");
  vplat::WindowSetTitle(this, _name);
}

// --- vCmdWindow ---------------------------------------------------------------

vCmdWindow::vCmdWindow(const char* name, int width, int height) : vWindow(name, width, height) {}

vCmdWindow::~vCmdWindow() = default;
