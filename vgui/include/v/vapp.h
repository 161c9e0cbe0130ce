// The application object. Exactly one exists; constructing it makes it theApp.
#pragma once

#include "v/v_defs.h"

class vWindow;

class vAppWinInfo {
 public:
  vAppWinInfo(const char* name = "", void* ptr = nullptr);
  virtual ~vAppWinInfo();
  const char* infoName() const { return _name; }
  void* infoPtr() const { return _ptr; }

 private:
  char _name[200];
  void* _ptr;
};

class vApp {
 public:
  vApp(const char* appName, int singleWindow = 0, int frameHeight = 0, int frameWidth = 0);
  virtual ~vApp();

  // Does nothing but exit on CMD_EXIT.
  virtual void AppCommand(vWindow* win, int id, int val, CmdType cType);
  // Called when the last command window has been closed; calls Exit().
  // win has already been deleted: it is passed for its identity only.
  virtual void CloseLastCmdWindow(vWindow* win, int exitcode);
  // Closes and deletes the window; the last one closed ends the application.
  virtual int CloseAppWin(vWindow* win);
  virtual int CloseHelpWin(vWindow* win);
  // Closes every registered window through CloseAppWin, ends the process with
  // status 0. Entered again from CloseLastCmdWindow while closing, it returns.
  virtual void Exit();
  virtual void KeyIn(vWindow* win, unsigned int key, unsigned int shift);
  // Registers win (with info) and returns it.
  virtual vWindow* NewAppWin(vWindow* win, char* name, int w, int h, vAppWinInfo* info = nullptr);
  virtual vWindow* NewHelpWin(vWindow* win, char* name, int w, int h);
  virtual void DropFile(const char* fileName);
  virtual int WorkSlice();
  // Called by the program entry before the toolkit starts (before any
  // display is opened), with the whole command line. -1 goes on with the
  // start-up; any other value ends the program with it as exit status.
  virtual int BeforeDisplay(int argc, char** argv);
  // Handles the window system's pending repaints (exposures) at once, so
  // that a long task can show its progress; no input, timers or commands.
  void CheckEvents();

  const char* name() const { return _name; }
  int winCount() const;
  vWindow* winAt(int i) const;

 private:
  char _name[100];
  int _exiting;
};

extern vApp* theApp;

// Supplied by the application: called after the framework has initialised and
// taken its own options off argv. A non-zero result ends the program with it.
int AppMain(int argc, char** argv);

// The framework's program entry: initialises the backend (taking toolkit and
// framework options off argv), calls AppMain, runs the event loop. Returns the
// exit status. main() of the real programs is just this call.
int vStartApp(int argc, char** argv);
