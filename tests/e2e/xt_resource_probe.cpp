// A small program on an Xt backend for the resource and control-value tests:
// its first window
// has one button that opens a second window, whose own button closes it, with what
// holds X resources of its own (icon buttons, icon toggles, a spinner, a
// slider, a status bar, a GL canvas), so that a test can count the program's
// resources on the server across rounds. The second window's Set button sets
// its controls' values from the program, Read prints what the program reads.
#include <cstdio>

#include "v/vgui.h"

namespace {

// 16 x 16, two colours: a frame on a transparent ground.
unsigned char iconData[1 + 2 * 3 + 16 * 16];

const vIcon& probeIcon() {
  static bool made = false;
  if (!made) {
    made = true;
    unsigned char* d = iconData;
    *d++ = 1;  // two colours
    *d++ = 255, *d++ = 255, *d++ = 255;
    *d++ = 200, *d++ = 30, *d++ = 30;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) *d++ = (x == 2 || x == 13 || y == 2 || y == 13) ? 1 : 0;
  }
  static vIcon icon(iconData, 16, 16, 8);
  return icon;
}

enum { kAgain = 1, kSet = 2, kRead = 3, kIcon = 10, kIconToggle = 11, kToggle = 12, kSpin = 13, kSlider = 14, kStatus = 20 };

const char* spinItems[] = {"one", "two", "three", nullptr};

CommandObject mainBar[] = {
    {KIND_BUTTON, kAgain, 0, "Again", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT, 0,
     nullptr},
    {KIND_END, 0, 0, nullptr, nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT, 0, nullptr}};

CommandObject extraBar[] = {
    {KIND_BUTTON, kAgain, 0, "Close", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT, 0,
     nullptr},
    {KIND_BUTTON, kSet, 0, "Set", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT, 0,
     nullptr},
    {KIND_BUTTON, kRead, 0, "Read", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT, 0,
     nullptr},
    {KIND_ICON_BUTTON, kIcon, 0, "", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT, 0,
     "icon"},
    {KIND_TOGGLE_ICON, kIconToggle, 1, "", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT,
     LAYOUT_NEXT, 0, "icon toggle"},
    {KIND_TOGGLE, kToggle, 0, "Toggle", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT,
     0, nullptr},
    {KIND_SPINNER, kSpin, 1, "", spinItems, ATTR_STRING_LIST, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT,
     LAYOUT_NEXT, 60, nullptr},
    {KIND_SLIDER, kSlider, 30, "", nullptr, ATTR_HORIZONTAL, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT,
     0, nullptr},
    {KIND_END, 0, 0, nullptr, nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, LAYOUT_NEXT, LAYOUT_NEXT, 0, nullptr}};

vStatus extraStatus[] = {{"status", kStatus, ATTR_NONE, 1, 120}, {nullptr, 0, ATTR_NONE, 0, 0}};

class ProbeCanvas : public vBaseGLCanvasPane {
 public:
  ProbeCanvas() : vBaseGLCanvasPane(CANVAS_DEFAULT, PANE_CANVAS) {}
  void Redraw(int, int, int, int) override {
    vglMakeCurrent();
    vglFlush();  // presents twice or more: the kept frame's buffers exist
  }
};

// The window opened and closed by each round, with its panes.
struct Extra {
  vCmdWindow* win = nullptr;
  vCommandPane* bar = nullptr;
  vStatusPane* status = nullptr;
  ProbeCanvas* canvas = nullptr;
};

class ProbeWindow;

// Closes the second window from a timer, outside any widget's callback, so
// that the toolkit destroys its widgets at once (in a callback it waits for
// the callback's end).
class CloseTimer : public vTimer {
 public:
  explicit CloseTimer(ProbeWindow* w) : w_(w) {}
  void TimerTick() override;

 private:
  ProbeWindow* w_;
};

// The second window: its Close button asks the first window to close it.
class ExtraWindow : public vCmdWindow {
 public:
  ExtraWindow(CloseTimer* closer) : vCmdWindow("probe extra", 600, 200), closer_(closer) {}
  void WindowCommand(int id, int val, CmdType type) override {
    switch (id) {
      case kAgain:
        closer_->TimerSet(1);
        break;
      case kSet:
        SetValue(kToggle, 1, Value);
        SetValue(kSlider, 80, Value);
        SetValue(kSpin, 2, Value);
        std::fprintf(stderr, "probe set\n");
        break;
      case kRead:
        std::fprintf(stderr, "probe read toggle=%d slider=%d spin=%d\n", GetValue(kToggle), GetValue(kSlider),
                     GetValue(kSpin));
        break;
      default:
        std::fprintf(stderr, "probe command %d %d\n", id, val);
        vCmdWindow::WindowCommand(id, val, type);
        break;
    }
  }

 private:
  CloseTimer* closer_;
};

class ProbeWindow : public vCmdWindow {
 public:
  ProbeWindow() : vCmdWindow("probe", 240, 80), bar_(mainBar) {
    AddPane(&bar_);
    ShowWindow();
  }
  ~ProbeWindow() override { closeExtra(); }

  void WindowCommand(int id, int val, CmdType type) override {
    if (id != kAgain) return vCmdWindow::WindowCommand(id, val, type);
    if (!extra_.win) {
      ++round_;
      extra_.win = new ExtraWindow(&closer_);
      extra_.bar = new vCommandPane(extraBar);
      extra_.canvas = new ProbeCanvas;
      extra_.status = new vStatusPane(extraStatus);
      extra_.win->AddPane(extra_.bar);
      extra_.win->AddPane(extra_.canvas);
      extra_.win->AddPane(extra_.status);
      extra_.win->ShowWindow();
      std::fprintf(stderr, "probe opened %d\n", round_);
    }
  }

  void closeExtra() {
    delete extra_.win;
    delete extra_.bar;
    delete extra_.canvas;
    delete extra_.status;
    extra_ = Extra();
  }
  int round() const { return round_; }

 private:
  vCommandPane bar_;
  CloseTimer closer_{this};
  Extra extra_;
  int round_ = 0;
};

void CloseTimer::TimerTick() {
  TimerStop();
  w_->closeExtra();
  std::fprintf(stderr, "probe closed %d\n", w_->round());
}

class ProbeApp : public vApp {
 public:
  ProbeApp() : vApp("probe") {}
};

ProbeApp probeApp;

}  // namespace

int AppMain(int, char**) {
  extraBar[3].items = const_cast<vIcon*>(&probeIcon());
  extraBar[4].items = const_cast<vIcon*>(&probeIcon());
  theApp->NewAppWin(new ProbeWindow, const_cast<char*>("probe"), 240, 80);
  return 0;
}
