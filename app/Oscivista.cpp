// The application object my_App, its hooks and AppMain, the program's entry
// once the framework has started.
#include "app/Oscivista.h"

#include <cstdio>

#include "app/Oscivistacmdw.h"

const char* const OSCIVISTA_DEFAULT_TITLE =
    "Oscivista 1.3.1 - (Oscivista developers, https://oscivista.example)";

// Constructing it makes it the framework's theApp.
myApp my_App(" ", 1);

myApp::myApp(const char* appName, int simSDI, int frameHeight, int frameWidth)
    : vApp(appName, simSDI, frameHeight, frameWidth) {}

myApp::~myApp() {}

void myApp::AppCommand(vWindow* win, ItemVal id, ItemVal val, CmdType cType) {
  if (vDebugOn(0x0410)) fprintf(stderr, "myApp::AppCmd(ID: %d)\n", id);
  vApp::AppCommand(win, id, val, cType);
}

int myApp::CloseAppWin(vWindow* win) {
  if (vDebugOn(0x0410)) fprintf(stderr, "myApp::CloseAppWin()\n");
  return vApp::CloseAppWin(win);
}

void myApp::Exit() {
  if (vDebugOn(0x0410)) fprintf(stderr, "myApp::Exit()\n");
  vApp::Exit();
}

void myApp::KeyIn(vWindow* win, vKey key, unsigned int shift) { vApp::KeyIn(win, key, shift); }

vWindow* myApp::NewAppWin(vWindow* win, char* name, int w, int h, vAppWinInfo* info) {
  const char* title = (name && *name) ? name : OSCIVISTA_DEFAULT_TITLE;
  if (vDebugOn(0x0410)) fprintf(stderr, "myApp::NewAppWin(%s)\n", title);
  if (!win) {
    _myCmdWin = new myCmdWindow(title, w, h);
    win = _myCmdWin;
  }
  if (!info) info = new vAppWinInfo(title, nullptr);
  return vApp::NewAppWin(win, const_cast<char*>(title), w, h, info);
}

int AppMain(int argc, char** argv) {
  theApp->NewAppWin(nullptr, const_cast<char*>(""), 700, 550, nullptr);
  // One argument: a view configuration file to apply before any model.
  // Its result is deliberately ignored.
  if (argc == 2 && _myCmdWin) _myCmdWin->Lecture(argv[1]);
  return 0;
}
