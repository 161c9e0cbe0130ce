// Pointer events on a canvas: presses, moves, releases and wheel notches
// reach the canvas's hooks with their modifier bits; two quick presses of
// one button close together make a double click; a dozing timer stays put
// on a backend without events of its own.
#include <string>
#include <vector>

#include "common/platform.h"
#include "vgui_fixture.h"

namespace vh = vheadless;

namespace {

class PointerCanvas : public vCanvasPane {
 public:
  std::vector<std::string> calls;
  void log(const char* what, int x, int y, int n) {
    calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(n) + " s" + std::to_string(MouseShift()));
  }
  void MouseDown(int x, int y, int b) override { log("down", x, y, b); }
  void MouseUp(int x, int y, int b) override { log("up", x, y, b); }
  void MouseMove(int x, int y, int b) override { log("move", x, y, b); }
  void MouseDoubleClick(int x, int y, int b) override { log("double", x, y, b); }
  void MouseWheel(int x, int y, int n) override { log("wheel", x, y, n); }
};

class PointerWindow : public vCmdWindow {
 public:
  PointerWindow() : vCmdWindow("Pointer", 300, 200) {
    canvas = new PointerCanvas;
    AddPane(canvas);
  }
  ~PointerWindow() override { delete canvas; }
  PointerCanvas* canvas;
};

class PointerTest : public VguiTest {
 protected:
  void SetUp() override {
    VguiTest::SetUp();
    win = new PointerWindow;
    app->NewAppWin(win, const_cast<char*>("Pointer"), 300, 200);
    win->ShowWindow();
  }
  PointerWindow* win = nullptr;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(PointerTest, DragAndWheelReachTheHooksWithTheirModifiers) {
  vh::PointerDrag(10, 20, 30, 20, 2, KEYMOD_SHIFT, 2);
  vh::Wheel(5, 6, -2, KEYMOD_CTRL);
  EXPECT_EQ(win->canvas->calls, (Calls{"down 10,20 2 s1", "move 20,20 2 s1", "move 30,20 2 s1", "up 30,20 2 s1",
                                       "wheel 5,6 -2 s4"}));
}

TEST_F(PointerTest, DoubleClickNeedsTheSameButtonSoonAndNear) {
  vh::DoubleClick(50, 50);
  EXPECT_EQ(win->canvas->calls, (Calls{"down 50,50 1 s0", "up 50,50 1 s0", "down 50,50 1 s0", "double 50,50 1 s0",
                                       "up 50,50 1 s0"}));
  win->canvas->calls.clear();
  // Far apart in time (the headless clock moves a second a press), in place,
  // or by button: no double click.
  vh::PointerDown(50, 50);
  vh::PointerDown(50, 50);
  vevent_MouseDown(win->canvas, 90, 90, 1, 0, 1000000);
  vevent_MouseDown(win->canvas, 99, 90, 1, 0, 1000100);  // 9 pixels away
  vevent_MouseDown(win->canvas, 99, 90, 3, 0, 1000200);  // another button
  vevent_MouseDown(win->canvas, 99, 90, 3, 0, 1000300);  // now a double click
  vevent_MouseDown(win->canvas, 99, 90, 3, 0, 1000400);  // a third press counts afresh
  int doubles = 0;
  for (const std::string& c : win->canvas->calls) doubles += c.rfind("double", 0) == 0;
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(win->canvas->calls[win->canvas->calls.size() - 2], "double 99,90 3 s0");
}

TEST_F(PointerTest, ButtonsOutsideOneToThreeAreNotPresses) {
  vevent_MouseDown(win->canvas, 1, 1, 4, 0, 5);
  vevent_MouseUp(win->canvas, 1, 1, 0, 0);
  vevent_MouseWheel(win->canvas, 1, 1, 0, 0);
  EXPECT_TRUE(win->canvas->calls.empty());
}

TEST_F(PointerTest, ATimerDozingWithoutWindowSystemEventsKeepsTicking) {
  struct Dozer : vTimer {
    int ticks = 0;
    void TimerTick() override {
      ++ticks;
      TimerDoze();
    }
  } t;
  t.TimerSet(5);
  vh::TickTimers(3);
  EXPECT_EQ(t.ticks, 3);
  EXPECT_FALSE(t.TimerDozing());
  EXPECT_EQ(vh::PendingInterval(&t), 5);
  t.TimerStop();
}
