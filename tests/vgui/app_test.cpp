// The application object: window registry, the exit chain, closing windows,
// and the program entry that takes the framework's options before AppMain.
#include <cctype>
#include <cstring>
#include <functional>

#include "common/platform.h"
#include "vgui_fixture.h"

namespace vh = vheadless;

// The test program's AppMain: each test says what it does.
static std::function<int(int, char**)> gAppMain;
// Forwards to the lambda the running test put in gAppMain; returns 0 when none is set.
int AppMain(int argc, char** argv) { return gAppMain ? gAppMain(argc, argv) : 0; }

namespace {

using Calls = std::vector<std::string>;

class AppTest : public VguiTest {};

// Given no window, NewAppWin builds a vCmdWindow itself and registers it at index 0. winAt past
// the last window gives nullptr.
TEST_F(AppTest, NewAppWinRegistersAndCreatesWhenGivenNoWindow) {
  vWindow* made = app->NewAppWin(nullptr, const_cast<char*>("Made here"), 320, 200);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<vCmdWindow*>(made), nullptr);
  EXPECT_EQ(app->winCount(), 1);
  EXPECT_EQ(app->winAt(0), made);
  EXPECT_EQ(app->winAt(1), nullptr);
  EXPECT_EQ(made->width(), 320);
  EXPECT_STREQ(made->name(), "Made here");
}

TEST_F(AppTest, ExitFromTheMenuClosesDeletesAndQuitsOnceWithStatusZero) {
  bool deleted = false;
  auto* win = new TestWindow("Main", &deleted);
  app->NewAppWin(win, const_cast<char*>("Main"), 700, 550);
  win->ShowWindow();
  // This is an ASSERT because every check below depends on the menu command having been delivered.
  ASSERT_TRUE(vh::ChooseMenu(CMD_EXIT));
  // The window's default passes 32108 on; AppCommand exits; closing the last
  // command window comes back to Exit, which must not start over.
  EXPECT_EQ(app->calls, (Calls{"AppCommand 32108", "Exit", "CloseAppWin", "CloseLastCmdWindow",
                               "Exit"}));
  // The exit chain deleted the window, emptied both the application's registry and the backend's,
  // and quit exactly once.
  EXPECT_TRUE(deleted);
  EXPECT_EQ(app->winCount(), 0);
  EXPECT_TRUE(vh::Windows().empty());
  EXPECT_TRUE(vh::ExitRequested());
  EXPECT_EQ(vh::ExitStatus(), 0);
  EXPECT_EQ(vh::QuitCount(), 1);
}

// Closing one of two windows only closes that one. Closing the second, now the last command
// window, is what starts CloseLastCmdWindow and Exit.
TEST_F(AppTest, ClosingTheLastCommandWindowExits) {
  bool deleted1 = false, deleted2 = false;
  auto* w1 = new TestWindow("One", &deleted1);
  auto* w2 = new TestWindow("Two", &deleted2);
  app->NewAppWin(w1, const_cast<char*>("One"), 700, 550);
  app->NewAppWin(w2, const_cast<char*>("Two"), 700, 550);
  w1->ShowWindow();
  w2->ShowWindow();

  vh::CloseWindow(w1);
  EXPECT_TRUE(deleted1);
  EXPECT_FALSE(deleted2);
  EXPECT_FALSE(vh::ExitRequested());
  EXPECT_EQ(app->calls, (Calls{"CloseAppWin"}));
  // After the first close, the remaining window has become the backend's main window.
  EXPECT_EQ(vh::MainWindow(), w2);

  vh::CloseWindow(w2);
  EXPECT_TRUE(deleted2);
  EXPECT_EQ(app->calls, (Calls{"CloseAppWin", "CloseAppWin", "CloseLastCmdWindow", "Exit"}));
  EXPECT_EQ(vh::QuitCount(), 1);
  EXPECT_EQ(vh::ExitStatus(), 0);
}

// Deleting a window directly takes it out of the registry, which leaves winCount at 1. So
// CloseAppWin on the stale pointer finds nothing and returns 0, and Exit closes only the remaining
// window.
TEST_F(AppTest, AWindowDeletedByTheProgramIsNeverClosedAgain) {
  bool deleted = false;
  auto* kept = new TestWindow("Kept");
  auto* gone = new TestWindow("Gone", &deleted);
  app->NewAppWin(kept, const_cast<char*>("Kept"), 700, 550);
  app->NewAppWin(gone, const_cast<char*>("Gone"), 700, 550);
  delete gone;
  EXPECT_EQ(app->winCount(), 1);
  EXPECT_EQ(app->CloseAppWin(gone), 0);  // unknown now: nothing deleted twice
  app->Exit();
  EXPECT_EQ(app->winCount(), 0);
  EXPECT_EQ(vh::QuitCount(), 1);
  // Exit after exiting does nothing more.
  app->Exit();
  EXPECT_EQ(vh::QuitCount(), 1);
}

// Program entry: framework options are taken off argv before AppMain sees it.
struct StartCase {
  // The whole argv given to vStartApp, program name included.
  std::vector<std::string> args;
  // The argv AppMain should receive once the framework options are removed.
  std::vector<std::string> appSees;
  // DebugState expected while AppMain runs.
  unsigned int debug;
  bool reportLayout;
};

// Lets GoogleTest print a case's arguments in failure messages.
void PrintTo(const StartCase& c, std::ostream* os) {
  for (const std::string& a : c.args) *os << a << ' ';
}

class StartTest : public VguiTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, FrameworkOptionsAreConsumedBeforeAppMain) {
  const StartCase& c = GetParam();
  // The strings live in `storage` so the char pointers stay valid and writable. argc leaves out
  // the trailing nullptr, as in a real argv.
  std::vector<std::string> storage = c.args;
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(&s[0]);
  argv.push_back(nullptr);

  std::vector<std::string> seen;
  // This sentinel makes the debug check fail if AppMain is never called.
  unsigned int debugAtAppMain = 12345;
  gAppMain = [&](int argc, char** av) {
    for (int i = 0; i < argc; ++i) seen.push_back(av[i]);
    EXPECT_EQ(av[argc], nullptr);
    debugAtAppMain = DebugState;
    return 0;
  };
  // These globals outlast a case, so they are reset before each run.
  DebugState = 0;
  vOptReportLayout = false;
  EXPECT_EQ(vStartApp(static_cast<int>(argv.size()) - 1, argv.data()), 0);
  gAppMain = nullptr;
  EXPECT_EQ(seen, c.appSees);
  EXPECT_EQ(debugAtAppMain, c.debug);
  EXPECT_EQ(vOptReportLayout, c.reportLayout);
}

// In the cases, an option and its value go together: "-vDebug 0x0410" removes two words and sets
// 0x410, even between file names. "-vReportLayout" removes one. The lower-case "-vdebug" is not an
// option and passes through with its value.
INSTANTIATE_TEST_SUITE_P(
    Options, StartTest,
    ::testing::Values(
        StartCase{{"prog"}, {"prog"}, 0, false},
        StartCase{{"prog", "view.cfg"}, {"prog", "view.cfg"}, 0, false},
        StartCase{{"prog", "-vDebug", "0x0410", "view.cfg"}, {"prog", "view.cfg"}, 0x410, false},
        StartCase{{"prog", "a.cfg", "-vDebug", "1040", "b.cfg"}, {"prog", "a.cfg", "b.cfg"}, 1040, false},
        StartCase{{"prog", "-vDebug", "010"}, {"prog"}, 8, false},  // base 0: octal
        StartCase{{"prog", "-vReportLayout", "x"}, {"prog", "x"}, 0, true},
        StartCase{{"prog", "-vDebug"}, {"prog"}, 0, false},  // no mask: dropped
        StartCase{{"prog", "-vdebug", "3"}, {"prog", "-vdebug", "3"}, 0, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) {
      // Example: case 2 becomes "Args2vDebug0x0410viewcfg". The index keeps names unique, and only
      // letters and digits of the arguments after the program name are used.
      std::string name = "Args" + std::to_string(info.index);
      for (size_t i = 1; i < info.param.args.size(); ++i)
        for (char ch : info.param.args[i])
          if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

// AppMain's own result, 3 here, is what vStartApp returns.
TEST_F(AppTest, ANonZeroAppMainResultIsTheExitStatus) {
  char prog[] = "prog";
  char* argv[] = {prog, nullptr};
  gAppMain = [](int, char**) { return 3; };
  EXPECT_EQ(vStartApp(1, argv), 3);
  gAppMain = nullptr;
}

// FailInit makes startup fail, so vStartApp returns a non-zero status and AppMain is never called.
TEST_F(AppTest, AFailedStartNeverReachesAppMain) {
  char prog[] = "prog";
  char* argv[] = {prog, nullptr};
  bool called = false;
  gAppMain = [&](int, char**) {
    called = true;
    return 0;
  };
  vh::FailInit(true);
  EXPECT_NE(vStartApp(1, argv), 0);
  EXPECT_FALSE(called);
  gAppMain = nullptr;
}

}  // namespace
