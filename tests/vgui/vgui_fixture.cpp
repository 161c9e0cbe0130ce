// Test application, windows and tables shared by the framework's tests.
#include "vgui_fixture.h"

#include <ostream>

std::ostream& operator<<(std::ostream& os, const SentCommand& c) {
  return os << "{" << c.id << ", " << c.val << ", " << static_cast<int>(c.type) << "}";
}

void TestApp::AppCommand(vWindow* win, ItemVal id, ItemVal val, CmdType type) {
  calls.push_back("AppCommand " + std::to_string(id));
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

void TestApp::KeyIn(vWindow* win, vKey key, unsigned int shift) {
  calls.push_back("KeyIn " + std::to_string(key) + " " + std::to_string(shift));
  vApp::KeyIn(win, key, shift);
}

static vMenu gTestFileMenu[] = {
    {"&Open", kOpen, isSens, nullptr, 0, nullptr, 0},
    {"-", M_Line, notSens, nullptr, 0, nullptr, 0},
    {"&Print", kPrint, notSens, nullptr, 0, nullptr, 0},
    {"E&xit", M_Exit, isSens, nullptr, 0, nullptr, 0},
    {nullptr, 0, 0, nullptr, 0, nullptr, 0}};

vMenu gTestMenuBar[] = {{"&File", M_File, isSens, nullptr, 0, gTestFileMenu, 0},
                        {nullptr, 0, 0, nullptr, 0, nullptr, 0}};

CommandObject gTestBar[] = {
    {C_IconButton, kZoomButton, kZoomButton, "", nullptr, CA_None, isSens, 0, 0, 0, 0, "Zoom +"},
    {C_Blank, kSpacer, 0, " ", nullptr, CA_None, isSens, 0, 0, 0, 5, nullptr},
    {C_Button, kPlainButton, 7, "Plain", nullptr, CA_None, isSens, 0, 0, 0, 0, nullptr},
    {C_Blank, kSpacer, 0, " ", nullptr, CA_None, isSens, 0, 0, 0, 5, nullptr},
    {C_Label, kLabel, 0, "Speed", nullptr, CA_None, isSens, 0, 0, 0, 0, ""},
    {C_Slider, kSpeed, 0, "", nullptr, CA_Horizontal, isSens, 0, 0, 0, 0, ""},
    {C_Slider, kProgress, 0, "", nullptr, CA_Horizontal, isSens, 0, 0, 0, 0, ""},
    {C_ToggleIconButton, kToggleOff, 0, "", nullptr, CA_None, isSens, 0, 0, 0, 0, "MDI"},
    {C_ToggleIconButton, kToggleOn, kToggleOn, "", nullptr, CA_None, isSens, 0, 0, 0, 0, "Marker"},
    {C_ToggleButton, kLoop, 0, "LOOP", nullptr, CA_None, isSens, 0, 0, 0, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr}};

vStatus gTestStatus[] = {{"No application yet", kStatus, CA_None, isSens, 500},
                         {nullptr, 0, 0, 0, 0}};

const char* gColorNames[] = {"Black",      "Blue",        "Green",      "Cyan",
                             "Red",        "Magenta",     "Brown",      "Light Gray",
                             "Dark Gray",  "Light Blue",  "Light Green", "Light Cyan",
                             "Light Red",  "Light Magenta", "Yellow",   "White",
                             nullptr};

CommandObject gColorDialogCmds[] = {
    {C_Label, kColorLabel, 0, "Change background color", nullptr, CA_None, isSens, NoFrame, 0, 0, 0, nullptr},
    {C_Spinner, kColorSpinner, 0, "", gColorNames, CA_Text, isSens, NoFrame, kColorLabel, 0, 100, nullptr},
    {C_Button, M_Cancel, 0, " Cancel ", nullptr, CA_None, isSens, NoFrame, 0, kColorLabel, 0, nullptr},
    {C_Button, M_OK, 0, " OK ", nullptr, CA_DefaultButton, isSens, NoFrame, M_Cancel, kColorLabel, 0, nullptr},
    {C_EndOfList, 0, 0, nullptr, nullptr, CA_None, 0, 0, 0, 0, 0, nullptr}};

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
  if (deleted_) *deleted_ = true;
}

void TestWindow::WindowCommand(ItemVal id, ItemVal val, CmdType type) {
  sent.push_back({id, val, type});
  vCmdWindow::WindowCommand(id, val, type);
}

void VguiTest::SetUp() {
  vheadless::Reset();
  app = new TestApp;
}

void VguiTest::TearDown() {
  while (theApp && theApp->winCount() > 0) delete theApp->winAt(0);
  delete app;
}
