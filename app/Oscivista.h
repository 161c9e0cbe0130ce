// The application object: the framework's hooks for the whole program.
#pragma once

#include "v/vgui.h"

// Title of the main window when it is created without a name.
extern const char* const OSCIVISTA_DEFAULT_TITLE;

class myApp : public vApp {
 public:
  myApp(const char* appName, int singleWindow = 0, int frameHeight = 0, int frameWidth = 0);
  ~myApp() override;

  void AppCommand(vWindow* win, int id, int val, CmdType cType) override;
  int CloseAppWin(vWindow* win) override;
  void Exit() override;
  void KeyIn(vWindow* win, unsigned int key, unsigned int shift) override;
  vWindow* NewAppWin(vWindow* win, char* name, int w, int h,
                     vAppWinInfo* info = nullptr) override;
  // --help, --version and --export, and the "--" options judged, before any display.
  int BeforeDisplay(int argc, char** argv) override;
};

extern myApp my_App;
