// Headless backend: start-up, event loop and quit, recorded for tests.
//
// Implemented (the test drives it through headless.h):
//  [X] Windows and dialogs in memory: title, shown or not, each control's value,
//      sensitivity and text as last shown; menu entries as the store holds them.
//  [X] User actions: clicks, toggles, sliders, spinner steps, menu entries,
//      keys, the window manager's close; pointer presses, moves, drags, double
//      clicks and wheel notches on a canvas.
//  [X] GL canvases on Mesa offscreen buffers (EGL pbuffers): contexts, resizes
//      and exposes when the test asks, presents copied into the picture a
//      user would see, a failing context on request.
//  [X] Timers that expire only when the test ticks them.
//  [X] Modal dialogs, file selector, notice, reply and list boxes answered
//      from the test's scripts (timer ticks while open), every request logged.
//  [X] Quit recorded; start-up made to fail on request.
// Missing:
//  [ ] A display and an event loop: MainLoop returns at once, nothing is laid
//      out or drawn but the canvases.
//  [ ] Toolkit options: Init leaves argv as it is.
//  [ ] Dozing timers: TimerDoze refuses, the timer keeps its interval.
//  [ ] A file selector that lists or checks anything: the scripted path is
//      given back as it is, cut to the caller's limit.
//  [ ] The canvas's GL mode: every context is RGBA with depth, one buffer
//      (present reads it back; the back buffer keeps its contents).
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
