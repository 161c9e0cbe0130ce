// Test application, windows and tables shared by the framework's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless.h"
#include "v/vgui.h"

struct SentCommand {
  int id;
  int val;
  CmdType type;
  bool operator==(const SentCommand& o) const {
    return id == o.id && val == o.val && type == o.type;
  }
};
std::ostream& operator<<(std::ostream& os, const SentCommand& c);

// Application that writes each hook it runs into calls, then does the framework's work.
class TestApp : public vApp {
 public:
  TestApp() : vApp("vgui-test") {}
  std::vector<std::string> calls;
  std::vector<SentCommand> appCommands;

  void AppCommand(vWindow* win, int id, int val, CmdType type) override;
  int CloseAppWin(vWindow* win) override;
  void CloseLastCmdWindow(vWindow* win, int code) override;
  void Exit() override;
  void KeyIn(vWindow* win, unsigned int key, unsigned int shift) override;
};

// Command window with a menu bar, two command bars and a status bar built
// from the tables below; records every command it receives.
class TestWindow : public vCmdWindow {
 public:
  explicit TestWindow(const char* title = "Test window", bool* deleted = nullptr);
  ~TestWindow() override;
  void WindowCommand(int id, int val, CmdType type) override;

  std::vector<SentCommand> sent;
  vMenuPane* menu;
  vCommandPane* bar;
  vStatusPane* status;

 private:
  bool* deleted_;
};

// Identifiers of the test tables.
enum {
  kZoomButton = 105,    // icon button, table value 105
  kPlainButton = 160,   // button, table value 7
  kSpacer = 101,        // several blanks
  kLabel = 147,
  kSpeed = 148,         // slider
  kProgress = 150,      // slider
  kToggleOff = 143,     // toggle, table value 0
  kToggleOn = 115,      // toggle, table value 115
  kLoop = 151,          // toggle button, table value 0
  kStatus = 152,
  kOpen = 32101,
  kPrint = 32105,       // menu entry, not sensitive
  kColorSpinner = 0,
  kColorLabel = 1000,
};

extern vMenu gTestMenuBar[];
extern CommandObject gTestBar[];
extern vStatus gTestStatus[];
extern CommandObject gColorDialogCmds[];
extern const char* gColorNames[];

class VguiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TestApp* app = nullptr;
};
