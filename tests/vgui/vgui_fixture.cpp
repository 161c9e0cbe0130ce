// Test application, windows and tables shared by the framework's tests.
#include "vgui_fixture.h"

#include <ostream>

// The type is printed as a number so that gtest failure messages can show a SentCommand.
std::ostream& operator<<(std::ostream& os, const SentCommand& c) {
  return os << "{" << c.id << ", " << c.val << ", " << static_cast<int>(c.type) << "}";
}

// Each hook override adds an entry to calls and then forwards to vApp, so tests can read the order
// of hooks while the framework still does its normal work.
void TestApp::AppCommand(vWindow* win, int id, int val, CmdType type) {
  calls.push_back("AppCommand " + std::to_string(id));
  // appCommands keeps the whole id, value and type, while calls keeps only the id.
  appCommands.push_back({id, val, type});
  vApp::AppCommand(win, id, val, type);
}

int TestApp::CloseAppWin(vWindow* win) {
  calls.push_back("CloseAppWin");
  return vApp::CloseAppWin(win);
}

void TestApp::CloseLastCmdWindow(vWindow* win, int code) {
  calls.push_back("CloseLastCmdWindow");
  vApp::CloseLastCmdWindow(win, code);
}

void TestApp::Exit() {
  calls.push_back("Exit");
  vApp::Exit();
}

void TestApp::KeyIn(vWindow* win, unsigned int key, unsigned int shift) {
  calls.push_back("KeyIn " + std::to_string(key) + " " + std::to_string(shift));
  vApp::KeyIn(win, key, shift);
}

// The File menu holds a separator and an insensitive Print entry between Open and Exit, and ends
// with an all-null entry.
static vMenu gTestFileMenu[] = {
    {"&Open", kOpen, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {"-", CMD_SEPARATOR, FLAG_INSENSITIVE, nullptr, 0, nullptr, 0},
    {"&Print", kPrint, FLAG_INSENSITIVE, nullptr, 0, nullptr, 0},
    {"E&xit", CMD_EXIT, FLAG_SENSITIVE, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0}};

// The menu bar has one entry, whose submenu field points at gTestFileMenu.
vMenu gTestMenuBar[] = {{"&File", CMD_FILE_MENU, FLAG_SENSITIVE, nullptr, 0, gTestFileMenu, 0},
                        {nullptr, 0, 0, nullptr, 0, nullptr, 0}};

CommandObject gTestBar[] = {
    {KIND_ICON_BUTTON, kZoomButton, kZoomButton, "", nullptr, ATTR_NONE, FLAG_SENSITIVE, 0, 0, 0, 0, "Zoom +"},
    {KIND_BLANK, kSpacer, 0, " ", nullptr, ATTR_NONE, FLAG_SENSITIVE, 0, 0, 0, 5, nullptr},
    {KIND_BUTTON, kPlainButton, 7, "Plain", nullptr, ATTR_NONE, FLAG_SENSITIVE, 0, 0, 0, 0, nullptr},
    {KIND_BLANK, kSpacer, 0, " ", nullptr, ATTR_NONE, FLAG_SENSITIVE, 0, 0, 0, 5, nullptr},
    {KIND_LABEL, kLabel, 0, "Speed", nullptr, ATTR_NONE, FLAG_SENSITIVE, 0, 0, 0, 0, ""},
    {KIND_SLIDER, kSpeed, 0, "", nullptr, ATTR_HORIZONTAL, FLAG_SENSITIVE, 0, 0, 0, 0, ""},
    {KIND_SLIDER, kProgress, 0, "", nullptr, ATTR_HORIZONTAL, FLAG_SENSITIVE, 0, 0, 0, 0, ""},
    {KIND_TOGGLE_ICON, kToggleOff, 0, "", nullptr, ATTR_NONE, FLAG_SENSITIVE, 0, 0, 0, 0, "MDI"},
    {KIND_TOGGLE_ICON, kToggleOn, kToggleOn, "", nullptr, ATTR_NONE, FLAG_SENSITIVE, 0, 0, 0, 0, "Marker"},
    {KIND_TOGGLE, kLoop, 0, "LOOP", nullptr, ATTR_NONE, FLAG_SENSITIVE, 0, 0, 0, 0, nullptr},
    {KIND_END, 0, 0, nullptr, nullptr, ATTR_NONE, 0, 0, 0, 0, 0, nullptr}};

vStatus gTestStatus[] = {{"No application yet", kStatus, ATTR_NONE, FLAG_SENSITIVE, 500},
                         {nullptr, 0, 0, 0, 0}};

// Sixteen names, terminated by nullptr, give spinner indexes 0 to 15.
const char* gColorNames[] = {"Black",      "Blue",        "Green",      "Cyan",
                             "Red",        "Magenta",     "Brown",      "Light Gray",
                             "Dark Gray",  "Light Blue",  "Light Green", "Light Cyan",
                             "Light Red",  "Light Magenta", "Yellow",   "White",
                             nullptr};

// The OK button has ATTR_DEFAULT_BUTTON, so a Return key press ends the dialog with CMD_OK. The
// spinner shows gColorNames through ATTR_STRING_LIST, and its id kColorSpinner is 0.
CommandObject gColorDialogCmds[] = {
    {KIND_LABEL, kColorLabel, 0, "Change background color", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0, 0, 0, nullptr},
    {KIND_SPINNER, kColorSpinner, 0, "", gColorNames, ATTR_STRING_LIST, FLAG_SENSITIVE, LAYOUT_NEXT, kColorLabel, 0, 100, nullptr},
    {KIND_BUTTON, CMD_CANCEL, 0, " Cancel ", nullptr, ATTR_NONE, FLAG_SENSITIVE, LAYOUT_NEXT, 0, kColorLabel, 0, nullptr},
    {KIND_BUTTON, CMD_OK, 0, " OK ", nullptr, ATTR_DEFAULT_BUTTON, FLAG_SENSITIVE, LAYOUT_NEXT, CMD_CANCEL, kColorLabel, 0, nullptr},
    {KIND_END, 0, 0, nullptr, nullptr, ATTR_NONE, 0, 0, 0, 0, 0, nullptr}};

// The menu, command bar and status panes are each created and added in that order. A caller can
// pass deleted to learn when the window is destroyed.
TestWindow::TestWindow(const char* title, bool* deleted)
    : vCmdWindow(title, 700, 550), deleted_(deleted) {
  menu = new vMenuPane(gTestMenuBar);
  AddPane(menu);
  bar = new vCommandPane(gTestBar);
  AddPane(bar);
  status = new vStatusPane(gTestStatus);
  AddPane(status);
}

TestWindow::~TestWindow() {
  // Like the program's window: the panes go first, then the framework's base.
  delete menu;
  delete bar;
  delete status;
  // The flag is set only after all three panes are deleted.
  if (deleted_) *deleted_ = true;
}

// Each command is recorded first and then passed on, so sent lists them in arrival order.
void TestWindow::WindowCommand(int id, int val, CmdType type) {
  sent.push_back({id, val, type});
  vCmdWindow::WindowCommand(id, val, type);
}

// Headless state is reset before the app is created, so each test starts with empty logs, queues
// and timers.
void VguiTest::SetUp() {
  vheadless::Reset();
  app = new TestApp;
}

void VguiTest::TearDown() {
  while (theApp && theApp->winCount() > 0) delete theApp->winAt(0);
  delete app;
}
