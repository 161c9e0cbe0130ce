// Headless backend: start-up, event loop and quit, recorded for tests.
#include <cstdio>

#include "headless/headless_internal.h"

namespace vheadless {
namespace detail {

// Never destroyed: windows and timers deleted during static destruction
// still find it.
State& state() {
  static State* s = new State;
  return *s;
}

}  // namespace detail

using detail::state;

bool ExitRequested() { return state().exitRequested; }
int ExitStatus() { return state().exitStatus; }
int QuitCount() { return state().quitCount; }
void FailInit(bool fail) { state().failInit = fail; }

void Reset() {
  detail::State& s = state();
  s.failInit = false;
  s.exitRequested = false;
  s.exitStatus = 0;
  s.quitCount = 0;
  s.canvasWidth = 640;
  s.canvasHeight = 400;
  s.deferRealize = false;
  s.failGL = false;
  s.contextCount = 0;
  s.scheduleCount = 0;
  s.fileQueue.clear();
  s.replyQueue.clear();
  s.modalQueue.clear();
  s.listQueue.clear();
  s.listLog.clear();
  s.noticeTicks = 0;
  s.fileLog.clear();
  s.replyLog.clear();
  s.modalLog.clear();
  s.noticeLog.clear();
  s.dialogLog.clear();
  s.unscripted = 0;
}

}  // namespace vheadless

namespace vplat {

bool Init(int& /*argc*/, char** /*argv*/, const char* /*appName*/) {
  if (vheadless::detail::state().failInit) {
    std::fprintf(stderr, "headless: start-up refused by the test\n");
    return false;
  }
  return true;
}

// The test drives everything: there is no loop to run.
int MainLoop() { return vheadless::detail::state().exitStatus; }

// Nothing is painted on a screen here: no repaint can be pending.
void CheckEvents() {}

void Quit(int status) {
  auto& s = vheadless::detail::state();
  s.exitRequested = true;
  s.exitStatus = status;
  ++s.quitCount;
}

}  // namespace vplat
