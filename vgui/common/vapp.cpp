// The application object, its window registry and the framework's program
// entry vStartApp (backend start-up, framework options, AppMain, event loop).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/platform.h"
#include "common/vshared.h"

unsigned int DebugState = 0;
bool vOptReportLayout = false;
vApp* theApp = nullptr;

namespace {

struct Registered {
  vWindow* win;
  vAppWinInfo* info;
  bool help;
};

// One application object exists, so its registry is a file-level list. It is
// never destroyed, so windows deleted during static destruction still find it.
std::vector<Registered>& registry() {
  static auto* list = new std::vector<Registered>;
  return *list;
}

int findRegistered(const vWindow* win) {
  const auto& r = registry();
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].win == win) return static_cast<int>(i);
  return -1;
}

int cmdWindowCount() {
  int n = 0;
  for (const Registered& r : registry())
    if (!r.help && dynamic_cast<vCmdWindow*>(r.win)) ++n;
  return n;
}

void copyBounded(char* dst, size_t cap, const char* src) {
  std::snprintf(dst, cap, "%s", src ? src : "");
}

// Removes the framework's own options from argv (argc updated); the
// application sees only what is left.
void takeFrameworkOptions(int& argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "-vDebug") == 0) {
      if (i + 1 < argc) {
        DebugState = static_cast<unsigned int>(std::strtoul(argv[i + 1], nullptr, 0));
        ++i;
      } else {
        std::fprintf(stderr, "-vDebug needs a mask\n");
      }
      continue;
    }
    if (std::strcmp(a, "-vReportLayout") == 0) {
      vOptReportLayout = true;
      continue;
    }
    argv[out++] = argv[i];
  }
  argc = out;
  argv[argc] = nullptr;
}

}  // namespace

void vapp_forgetWindow(vWindow* win) {
  int i = findRegistered(win);
  if (i < 0) return;
  delete registry()[i].info;
  registry().erase(registry().begin() + i);
}

// --- vAppWinInfo ------------------------------------------------------------

vAppWinInfo::vAppWinInfo(const char* name, void* ptr) : _ptr(ptr) {
  copyBounded(_name, sizeof _name, name);
}

vAppWinInfo::~vAppWinInfo() = default;

// --- vApp -------------------------------------------------------------------

vApp::vApp(const char* appName, int /*singleWindow*/, int /*frameHeight*/, int /*frameWidth*/)
    : _exiting(0) {
  copyBounded(_name, sizeof _name, appName);
  theApp = this;
}

vApp::~vApp() {
  if (theApp == this) theApp = nullptr;
}

void vApp::AppCommand(vWindow* /*win*/, int id, int /*val*/, CmdType /*cType*/) {
  if (id == CMD_EXIT) Exit();
}

void vApp::CloseLastCmdWindow(vWindow* /*win*/, int /*exitcode*/) { Exit(); }

int vApp::CloseAppWin(vWindow* win) {
  int i = findRegistered(win);
  if (i < 0) return 0;  // not ours, or already closed: never delete twice
  bool wasCmd = !registry()[i].help && dynamic_cast<vCmdWindow*>(win) != nullptr;
  vapp_forgetWindow(win);
  win->CloseWin();
  delete win;
  if (wasCmd && cmdWindowCount() == 0) CloseLastCmdWindow(win, 0);
  return 1;
}

int vApp::CloseHelpWin(vWindow* win) {
  int i = findRegistered(win);
  if (i < 0) return 0;
  vapp_forgetWindow(win);
  win->CloseWin();
  delete win;
  return 1;
}

void vApp::Exit() {
  // Closing the last command window comes back here through
  // CloseLastCmdWindow; the outer call finishes the job.
  if (_exiting) return;
  _exiting = 1;
  while (!registry().empty()) {
    vWindow* w = registry().back().win;
    if (!CloseAppWin(w)) vapp_forgetWindow(w);  // an override that refused: do not loop
  }
  vplat::Quit(0);
}

void vApp::KeyIn(vWindow* /*win*/, unsigned int /*key*/, unsigned int /*shift*/) {}

vWindow* vApp::NewAppWin(vWindow* win, char* name, int w, int h, vAppWinInfo* info) {
  const char* title = name ? name : "";
  if (!win) win = new vCmdWindow(title, w, h);
  if (!info) info = new vAppWinInfo(title, nullptr);
  int i = findRegistered(win);
  if (i >= 0) {
    delete registry()[i].info;
    registry()[i].info = info;
  } else {
    registry().push_back({win, info, false});
  }
  return win;
}

vWindow* vApp::NewHelpWin(vWindow* win, char* name, int w, int h) {
  const char* title = name ? name : "";
  if (!win) win = new vWindow(title, w, h);
  if (findRegistered(win) < 0) registry().push_back({win, new vAppWinInfo(title, nullptr), true});
  return win;
}

void vApp::DropFile(const char* /*fileName*/) {}

int vApp::WorkSlice() { return 0; }

int vApp::BeforeDisplay(int /*argc*/, char** /*argv*/) { return -1; }

void vApp::CheckEvents() { vplat::CheckEvents(); }

int vApp::winCount() const { return static_cast<int>(registry().size()); }

vWindow* vApp::winAt(int i) const {
  if (i < 0 || i >= winCount()) return nullptr;
  return registry()[i].win;
}

// --- Program entry ------------------------------------------------------------

int vStartApp(int argc, char** argv) {
  const char* appName = theApp ? theApp->name() : "vapp";
  if (theApp) {
    const int early = theApp->BeforeDisplay(argc, argv);
    if (early >= 0) return early;
  }
  if (!vplat::Init(argc, argv, appName)) return 1;
  takeFrameworkOptions(argc, argv);
  int rc = AppMain(argc, argv);
  if (rc != 0) return rc;
  return vplat::MainLoop();
}
