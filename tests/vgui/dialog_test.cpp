// Dialogs: the modal loop and its ending control, the standard file
// selector, reply and notice boxes with their argument checks and limits.
#include <cstring>

#include "vgui_fixture.h"

namespace vh = vheadless;

namespace {

// Modal dialog built from gColorDialogCmds that records every command it receives and then lets
// vModalDialog handle it, so the tests can see which button ended the loop.
class ColorDialog : public vModalDialog {
 public:
  explicit ColorDialog(vBaseWindow* parent) : vModalDialog(parent, "Colours") {
    AddDialogCmds(gColorDialogCmds);
  }
  void DialogCommand(int id, int val, CmdType type) override {
    got.push_back({id, val, type});
    vModalDialog::DialogCommand(id, val, type);
  }
  std::vector<SentCommand> got;
};

class Ticker : public vTimer {
 public:
  int ticks = 0;
  int ticksWithDialogOpen = 0;
  void TimerTick() override {
    ++ticks;
    if (vh::OpenDialogDepth() > 0) ++ticksWithDialogOpen;
  }
};

class DialogTest : public VguiTest {
 protected:
  void SetUp() override {
    VguiTest::SetUp();
    win = new TestWindow;
    // The const_cast is there because NewAppWin takes a non-const char* title.
    app->NewAppWin(win, const_cast<char*>("Main"), 700, 550);
    win->ShowWindow();
  }
  TestWindow* win = nullptr;
};

// One dialog object is reused for every case, so the spinner starts where the previous case left
// it. The second case goes 0 to 4 and keeps 4 after Cancel. The third adds 20 to get 24, which
// clamps to 15 (White, the last of the sixteen names). The fourth steps back twice to 13.
TEST_F(DialogTest, TheModalLoopEndsOnItsButtonsAndKeepsTheSpinner) {
  ColorDialog d(win);
  struct Case {
    std::vector<int> steps;
    int button;  // 0: Return
    int ends;
    int index;       // spinner afterwards (it carries over from the last use)
  } cases[] = {
      {{}, 0, CMD_OK, 0},                         // Return at once: index 0
      {{1, 1, 1, 1}, CMD_CANCEL, CMD_CANCEL, 4},    // Red, then Cancel
      {{20}, CMD_OK, CMD_OK, 15},                   // clamps at White
      {{-1, -1}, 0, CMD_OK, 13},
  };
  for (const Case& c : cases) {
    // A button of 0 queues a Return key press, which the OK default button takes. Any other value
    // queues a click on that button.
    if (c.button)
      vh::QueueModal(c.steps, c.button);
    else
      vh::QueueModalReturn(c.steps);
    int retval = -1;
    EXPECT_EQ(d.ShowModalDialog("pick", retval), c.ends);
    EXPECT_EQ(retval, 0) << "both buttons carry 0";
    EXPECT_EQ(d.GetValue(kColorSpinner), c.index);
    EXPECT_EQ(d.got.back(), (SentCommand{c.ends, 0, KIND_BUTTON}));
  }
  // There is one log entry per case, and entry 1 is the Red-then-Cancel run.
  ASSERT_EQ(vh::ModalLog().size(), 4u);
  EXPECT_EQ(vh::ModalLog()[1].title, "Colours");
  EXPECT_EQ(vh::ModalLog()[1].message, "pick");
  EXPECT_EQ(vh::ModalLog()[1].endId, CMD_CANCEL);
  EXPECT_TRUE(vh::ModalLog()[1].scripted);
  EXPECT_EQ(vh::UnscriptedCount(), 0);
  EXPECT_TRUE(win->sent.empty()) << "dialog commands never reach the window";
}

TEST_F(DialogTest, AnUnscriptedDialogIsCancelledAndLogged) {
  ColorDialog d(win);
  int retval = -1;
  // With no script queued, the modal loop ends itself with CMD_CANCEL and counts one unscripted
  // dialog instead of waiting.
  EXPECT_EQ(d.ShowModalDialog("", retval), CMD_CANCEL);
  EXPECT_EQ(vh::UnscriptedCount(), 1);
  ASSERT_EQ(vh::ModalLog().size(), 1u);
  EXPECT_FALSE(vh::ModalLog()[0].scripted);
  // A script that ends nothing cannot hang the test either.
  vh::QueueModalAction([](vDialog*) {});
  EXPECT_EQ(d.ShowModalDialog("", retval), CMD_CANCEL);
}

TEST_F(DialogTest, TimerTicksKeepArrivingWhileADialogIsOpen) {
  Ticker t;
  // With an interval of 1, the timer is due on every tick the backend delivers while a dialog is
  // open.
  t.TimerSet(1);
  ColorDialog d(win);
  // The last argument of each queued script, together with SetTicksDuringNotices, gives the ticks
  // delivered inside that dialog: 3 + 2 + 1 + 4 = 10 in all.
  vh::QueueModal({1}, CMD_OK, 3);
  vh::QueueFileSelect("/tmp/x.vol", -1, 2);
  vh::QueueReply("2", 1);
  vh::SetTicksDuringNotices(4);
  int retval;
  d.ShowModalDialog("", retval);
  char path[200] = "";
  int fi = 0;
  const char* filters[] = {"*.vol", nullptr};
  vFileSelect(win).FileSelect("Open file", path, 99, filters, fi);
  char answer[10] = "";
  vReplyDialog(win).Reply("Enter mode number", answer, 9, "");
  vNoticeDialog(win).Notice("hello");
  EXPECT_EQ(t.ticksWithDialogOpen, 3 + 2 + 1 + 4);
  // The dialogs leave the timer scheduled, close every level they opened, and use up each queued
  // script item.
  EXPECT_TRUE(vh::TimerPending(&t)) << "still running after the dialogs";
  EXPECT_EQ(vh::OpenDialog(), nullptr);
  EXPECT_EQ(vh::OpenDialogDepth(), 0);
  EXPECT_EQ(vh::PendingScriptItems(), 0);
}

// The buffer is 120 bytes filled with '#', and maxLen is 99. In the long-answer case, 300 'a's
// become 99 with the terminator at byte 99, so bytes 100 to 119 must stay '#'. A returned filter
// of -1 or 7 does not name one of the two filters, so filterIndex stays 0.
TEST_F(DialogTest, FileSelectNeverWritesPastMaxLen) {
  const char* filters[] = {"*.unv;*.uff", "*", nullptr};
  struct Case {
    std::string answer;
    bool cancel;
    int filterOut;
    int expectRet;
    std::string expectPath;
    int expectFilter;
  } cases[] = {
      {"/data/model.unv", false, 1, 1, "/data/model.unv", 1},
      {std::string(300, 'a'), false, -1, 1, std::string(99, 'a'), 0},
      {"", true, 1, 0, "/start/here.unv", 0},          // cancel: buffer untouched
      {"/x.uff", false, 7, 1, "/x.uff", 0},            // no such filter: index kept
  };
  for (const Case& c : cases) {
    vh::Reset();
    char buf[120];
    std::memset(buf, '#', sizeof buf);
    std::strcpy(buf, "/start/here.unv");
    int filterIndex = 0;
    if (c.cancel)
      vh::QueueFileSelectCancel();
    else
      vh::QueueFileSelect(c.answer, c.filterOut);
    int ret = vFileSelect(win).FileSelect("Open geometry file", buf, 99, filters, filterIndex);
    EXPECT_EQ(ret, c.expectRet);
    EXPECT_EQ(std::string(buf), c.expectPath);
    EXPECT_EQ(filterIndex, c.expectFilter);
    for (size_t i = 100; i < sizeof buf; ++i) ASSERT_EQ(buf[i], '#') << "byte " << i;
    ASSERT_EQ(vh::FileSelectLog().size(), 1u);
    const vh::FileSelectCall& call = vh::FileSelectLog()[0];
    // The selector's title is fixed as "File Select", and the caller's text goes in as the
    // caption. FileSelect always asks for an open, not a save.
    EXPECT_EQ(call.title, "File Select");
    EXPECT_EQ(call.caption, "Open geometry file");
    EXPECT_EQ(call.startPath, "/start/here.unv");
    EXPECT_EQ(call.filters, (std::vector<std::string>{"*.unv;*.uff", "*"}));
    EXPECT_EQ(call.maxLen, 99);
    EXPECT_EQ(call.doOpen, 1);
  }
}

// A null buffer and a maxLen of zero or below each return 0 before any selector is logged. The one
// queued answer therefore stays for the call with no filter list.
TEST_F(DialogTest, FileSelectRefusesBadArguments) {
  const char* filters[] = {"*.vol", nullptr};
  int fi = 0;
  char buf[10] = "";
  vh::QueueFileSelect("/a.vol");
  EXPECT_EQ(vFileSelect(win).FileSelect("x", nullptr, 99, filters, fi), 0);
  EXPECT_EQ(vFileSelect(win).FileSelect("x", buf, 0, filters, fi), 0);
  EXPECT_EQ(vFileSelect(win).FileSelect("x", buf, -4, filters, fi), 0);
  EXPECT_TRUE(vh::FileSelectLog().empty()) << "no selector shown for a bad call";
  // A filter index off the list starts on the first filter; no list means all files.
  fi = 9;
  // Index 9 is off the list and there is no list, so the selector gets the single filter "*" at
  // index 0, and fi is written back as 0. "/a.vol" is 6 characters and fits in 9.
  EXPECT_EQ(vFileSelect(win).FileSelect("x", buf, 9, nullptr, fi), 1);
  EXPECT_EQ(std::string(buf), "/a.vol");
  EXPECT_EQ(fi, 0);
  EXPECT_EQ(vh::FileSelectLog()[0].filters, (std::vector<std::string>{"*"}));
  EXPECT_EQ(vh::FileSelectLog()[0].filterIndex, 0);
  // Unscripted: cancelled.
  EXPECT_EQ(vFileSelect(win).FileSelect("x", buf, 9, filters, fi), 0);
  EXPECT_EQ(vh::UnscriptedCount(), 1);
}

// maxLen is 9 in a 16-byte buffer. The 13-character answer keeps its first 9 characters with the
// terminator at byte 9, and bytes 10 to 15 keep their '#'. Cancel returns CMD_CANCEL and leaves
// "old" in place.
TEST_F(DialogTest, ReplyKeepsToItsLimit) {
  struct Case {
    bool cancel;
    std::string text;
    int ret;
    std::string got;
  } cases[] = {
      {false, "2", CMD_OK, "2"},
      {false, "1234567890123", CMD_OK, "123456789"},
      {true, "", CMD_CANCEL, "old"},
  };
  for (const Case& c : cases) {
    char reply[16];
    std::memset(reply, '#', sizeof reply);
    std::strcpy(reply, "old");
    if (c.cancel)
      vh::QueueReplyCancel();
    else
      vh::QueueReply(c.text);
    EXPECT_EQ(vReplyDialog(win).Reply("Enter mode number", reply, 9, ""), c.ret);
    EXPECT_EQ(std::string(reply), c.got);
    for (size_t i = 10; i < sizeof reply; ++i) ASSERT_EQ(reply[i], '#');
  }
  EXPECT_EQ(vh::ReplyLog().back().title, "Reply");
  EXPECT_EQ(vh::ReplyLog().back().prompt, "Enter mode number");
  // A null buffer or a zero limit gives CMD_CANCEL.
  EXPECT_EQ(vReplyDialog(win).Reply("x", nullptr, 9, ""), CMD_CANCEL);
  char small[4] = "";
  EXPECT_EQ(vReplyDialog(win).Reply("x", small, 0, ""), CMD_CANCEL);
}

// A null message is logged as an empty string. DialogLog prefixes each notice with "Notice: ".
TEST_F(DialogTest, NoticesAreLoggedInOrderWithTheirTitle) {
  vNoticeDialog notice(win);
  notice.Notice("Configuration (cfg) file not found or not conform");
  notice.Notice("Inconsistency between real\n and complex mode flags");
  notice.Notice(nullptr);
  EXPECT_EQ(vh::Notices(), (std::vector<std::string>{
                               "Configuration (cfg) file not found or not conform",
                               "Inconsistency between real\n and complex mode flags", ""}));
  EXPECT_EQ(vh::NoticeLog()[0].title, "Notice");
  EXPECT_EQ(vh::DialogLog().front(), "Notice: Configuration (cfg) file not found or not conform");
}

}  // namespace
