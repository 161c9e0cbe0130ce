// The list dialog: what the backend is asked to show, the line it gives
// back, and the argument checks of the shared code (no lines, a start line
// out of range, OK without a line).
#include "vgui_fixture.h"

namespace vh = vheadless;

namespace {

class ListDialogTest : public VguiTest {
 protected:
  void SetUp() override {
    VguiTest::SetUp();
    win = new TestWindow;
    app->NewAppWin(win, const_cast<char*>("Main"), 700, 550);
    win->ShowWindow();
  }
  TestWindow* win = nullptr;
};

const char* const kLines[] = {"first", "second", "third", nullptr};

TEST_F(ListDialogTest, GivesTheLineChosenAndShowsTheLinesAsked) {
  vListDialog list(win, "Modes");
  int selected = 2;
  vh::QueueListSelect(1);
  EXPECT_EQ(list.ListSelect("Pick one", kLines, selected), CMD_OK);
  EXPECT_EQ(selected, 1);
  ASSERT_EQ(vh::ListSelectLog().size(), 1u);
  const vh::ListSelectCall& call = vh::ListSelectLog()[0];
  EXPECT_EQ(call.title, "Modes");
  EXPECT_EQ(call.prompt, "Pick one");
  EXPECT_EQ(call.items, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(call.selected, 2);
  EXPECT_EQ(vh::DialogLog().back(), "List: Pick one");
}

TEST_F(ListDialogTest, CancelAndEmptyChoicesLeaveTheSelectionAlone) {
  vListDialog list(win);
  struct Case {
    int start;           // selected before
    int row;             // scripted answer; -2: Cancel; -3: no script
    int passedAsMarked;  // what the backend was told
  } cases[] = {{0, -2, 0}, {1, -1, 1}, {2, 3, 2}, {7, -3, -1}, {-5, -2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    if (c.row == -2) vh::QueueListSelectCancel();
    else if (c.row != -3) vh::QueueListSelect(c.row);
    int selected = c.start;
    EXPECT_EQ(list.ListSelect("", kLines, selected), CMD_CANCEL);
    EXPECT_EQ(selected, c.start);
    EXPECT_EQ(vh::ListSelectLog().back().selected, c.passedAsMarked);
  }
  EXPECT_EQ(vh::ListSelectLog().back().title, "List");
}

TEST_F(ListDialogTest, NoLinesAskNothing) {
  vListDialog list(win, "Modes");
  const char* const none[] = {nullptr};
  int selected = 0;
  vh::QueueListSelect(0);
  EXPECT_EQ(list.ListSelect("x", none, selected), CMD_CANCEL);
  EXPECT_EQ(list.ListSelect("x", nullptr, selected), CMD_CANCEL);
  EXPECT_TRUE(vh::ListSelectLog().empty());
  EXPECT_EQ(vh::PendingScriptItems(), 1);
}

TEST_F(ListDialogTest, TimersTickWhileTheListIsOpen) {
  struct Ticker : vTimer {
    int open = 0;
    void TimerTick() override { open += vh::OpenDialogDepth() > 0; }
  } t;
  t.TimerSet(5);
  vListDialog list(win);
  int selected = -1;
  vh::QueueListSelect(0, 3);
  EXPECT_EQ(list.ListSelect("", kLines, selected), CMD_OK);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(t.open, 3);
  t.TimerStop();
}

}  // namespace
