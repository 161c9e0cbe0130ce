// The application object my_App, its hooks and AppMain, the program's entry
// once the framework has started.
#include "app/Oscivista.h"

#include <cstdio>
#include <string>

#include "app/Oscivistacmdw.h"
#include "app/cmdline.h"
#include "export/export_run.h"

const char* const OSCIVISTA_DEFAULT_TITLE =
    "Oscivista " OSCIVISTA_VERSION " - (Oscivista developers, https://oscivista.example)";

// Constructing it makes it the framework's theApp.
myApp my_App(" ", 1);

myApp::myApp(const char* appName, int singleWindow, int frameHeight, int frameWidth)
    : vApp(appName, singleWindow, frameHeight, frameWidth) {}

myApp::~myApp() {}

void myApp::AppCommand(vWindow* win, int id, int val, CmdType cType) {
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

void myApp::KeyIn(vWindow* win, unsigned int key, unsigned int shift) { vApp::KeyIn(win, key, shift); }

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

// A command line that does not fit: what is wrong, then the usage, on
// standard error; exit status 2.
static int WrongCommandLine(const char* program, const std::string& error) {
  std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), UsageText(program).c_str());
  std::fflush(stderr);
  return PROGRAM_USAGE;
}

int myApp::BeforeDisplay(int argc, char** argv) {
  const char* program = ProgramName(argc > 0 ? argv[0] : nullptr);
  CommandLine cl;
  std::string error;
  if (WantsExport(argc, argv)) {
    // No display and no toolkit: one line on standard error for any failure.
    if (!ParseCommandLine(argc, argv, ExportOnly, cl, error)) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return PROGRAM_USAGE;
    }
  } else if (!ParseCommandLine(argc, argv, BeforeToolkit, cl, error)) {
    return WrongCommandLine(program, error);
  }
  if (cl.help || cl.version) {
    std::fputs((cl.help ? UsageText(program) : VersionText(program)).c_str(), stdout);
    std::fflush(stdout);
    return PROGRAM_DONE;
  }
  if (!cl.exportPath.empty())
    return RunExport(ExportRequestOf(cl), program, stderr) ? PROGRAM_DONE : PROGRAM_FAILED;
  return PROGRAM_GOES_ON;
}

int AppMain(int argc, char** argv) {
  // The toolkit's and the framework's options are gone: the rest is ours.
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(argc, argv, Complete, cl, error))
    return WrongCommandLine(ProgramName(argc > 0 ? argv[0] : nullptr), error);
  theApp->NewAppWin(nullptr, const_cast<char*>(""), 700, 550, nullptr);
  // A view configuration file applies before any model; its result is
  // deliberately ignored.
  if (!cl.config.empty() && _myCmdWin) _myCmdWin->Lecture(cl.config.c_str());
  if (!cl.model.empty() && _myCmdWin) _myCmdWin->OpenFromCommandLine(cl);
  return 0;
}
