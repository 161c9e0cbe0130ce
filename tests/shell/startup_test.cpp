// Start-up, the command-line configuration file, the main window's panes,
// the colour dialog, the canvas before and after its context, and the two
// ways out.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "app/Oscivistamdlg.h"
#include "offscreen_gl.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

const vh::Rgb kBlack{0, 0, 0};
const vh::Rgb kWhite{255, 255, 255};
const vh::Rgb kGreen{0, 255, 0};

TEST_F(ShellTest, StartupLeavesTheControlValuesOfTheWindow) {
  Start();
  // Pairs of a control id and the value that control holds straight after start-up.
  const std::pair<int, int> values[] = {{148, 100}, {150, 0}, {143, 0}, {115, 1},
                                        {112, 0},   {114, 1}, {113, 1}, {107, 0}, {151, 0}};
  for (const auto& v : values) EXPECT_EQ(vh::ValueOf(v.first), v.second) << "control " << v.first;
  EXPECT_EQ(StatusText(), "No application yet");
  // The animation timer is armed with interval 1 from the start.
  EXPECT_EQ(vh::PendingInterval(win->animTimer), 1);
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(LOOP, 0);
  EXPECT_EQ(s2, nullptr);
  EXPECT_EQ(s3, nullptr);
  EXPECT_EQ(s4, nullptr);
  EXPECT_STREQ(nomfichiervol, "");
  EXPECT_FALSE(vh::ExitRequested());
}

TEST_F(ShellTest, MainWindowHasItsTitleSizeAndPanesInOrder) {
  Start();
  EXPECT_EQ(vh::MainWindow(), win);
  EXPECT_TRUE(vh::IsShown(win));
  EXPECT_EQ(vh::WindowTitle(win), OSCIVISTA_DEFAULT_TITLE);
  // rfind with position 0 is a starts-with test on the title.
  EXPECT_EQ(std::string(OSCIVISTA_DEFAULT_TITLE).rfind("Oscivista 1.3.1 - (", 0), 0u);
  EXPECT_EQ(vh::WindowWidth(win), 700);
  EXPECT_EQ(vh::WindowHeight(win), 550);
  const auto& panes = win->panes();
  ASSERT_EQ(panes.size(), 6u);
  EXPECT_EQ(panes[0], win->menuBar);
  EXPECT_EQ(panes[1], win->canvasPane);
  EXPECT_EQ(panes[2], win->displacePane);
  EXPECT_EQ(panes[3], win->rotatePane);
  EXPECT_EQ(panes[4], win->animPane);
  EXPECT_EQ(panes[5], win->statusPane);
  EXPECT_EQ(win->canvasPane->glMode(), 137u);
  EXPECT_EQ(win->animTimer->cmdWindow, win);
  ASSERT_NE(win->colorDialog, nullptr);
  EXPECT_EQ(win->colorDialog->parentWindow, win);
  EXPECT_FALSE(vh::MenuSensitive(CMD_PRINT));
  // ChooseMenu returns false for an item that is not sensitive, so Print cannot run.
  EXPECT_FALSE(vh::ChooseMenu(CMD_PRINT));
  // No modal model yet: no mode to choose.
  EXPECT_FALSE(vh::MenuSensitive(CMD_LOAD_MODE));
  EXPECT_FALSE(vh::MenuSensitive(CMD_MODES));
}

TEST_F(ShellTest, StartupShowsTheMarkerAloneOnBlack) {
  Start();
  EXPECT_EQ(win->canvasPane->contextReady, 1);
  ASSERT_EQ(n_scene, 1);
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(SCENE[0], s1);
  // Apart from the marker in slot 0, every scene slot from 1 to 9 is empty.
  for (int i = 1; i < 10; ++i) EXPECT_EQ(SCENE[i], nullptr) << "slot " << i;
  EXPECT_EQ(MarkerSize(), 1.0f);
  // One frame from the canvas's set-up, one from the constructor's tick.
  EXPECT_EQ(vh::PresentCount(), 2);
  // The marker's lines in their table colours, nothing else, on black.
  vh::Image img = vh::ScreenImage();
  int marker = 0, other = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      vh::Rgb p = img.at(x, y);
      if (p == kBlack) continue;
      // The three colours the marker's lines are drawn in. The checks below require more than 20
      // marker pixels and no pixel of any other colour.
      bool ok = (p == vh::Rgb{0, 0, 255}) || (p == vh::Rgb{255, 0, 0}) || (p == vh::Rgb{255, 0, 255});
      (ok ? marker : other)++;
    }
  EXPECT_GT(marker, 20);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(vh::ScreenPixel(0, 0), kBlack);
}

struct ArgsCase {
  const char* name;
  // applied says whether the file's width and background must be in force after start-up.
  std::vector<std::string> args;  // "CFG" stands for the configuration file's path
  bool applied;
};
void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }

class StartupArguments : public ShellTest, public ::testing::WithParamInterface<ArgsCase> {};

TEST_P(StartupArguments, OnlyASingleArgumentIsReadAsConfiguration) {
  const std::string cfg = dir.write("view.cfg", "_LARGEUR 20\n_COULEUR_FOND 15\n");
  std::vector<std::string> args;
  // Substitutes the scratch file's real path for the placeholder.
  for (const std::string& a : GetParam().args) args.push_back(a == "CFG" ? cfg : a);
  Start(args);
  if (GetParam().applied) {
    EXPECT_FLOAT_EQ(_LARGEUR, 20.0f);
    EXPECT_EQ(_COULEUR_FOND, 15);
    vh::TickTimers(1);  // presents the frame the file redrew
    // Background 15 presents as white at the corner.
    EXPECT_EQ(vh::ScreenPixel(0, 0), kWhite);
  } else {
    // 10 is the width a fresh start has, so the file was not read.
    EXPECT_FLOAT_EQ(_LARGEUR, 10.0f);
    EXPECT_EQ(_COULEUR_FOND, 0);
    vh::TickTimers(1);
    EXPECT_EQ(vh::ScreenPixel(0, 0), kBlack);
  }
  // A missing or ignored file on the command line gives no notice.
  EXPECT_TRUE(vh::Notices().empty());
  EXPECT_EQ(s2, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupArguments,
    ::testing::Values(ArgsCase{"none", {}, false}, ArgsCase{"one", {"CFG"}, true},
                      ArgsCase{"two", {"CFG", "CFG"}, false},
                      ArgsCase{"missing", {"/nonexistent/none.cfg"}, false},
                      ArgsCase{"optionBefore", {"-vDebug", "0", "CFG"}, true},
                      ArgsCase{"optionAfter", {"CFG", "-vDebug", "0"}, true}),
    [](const ::testing::TestParamInfo<ArgsCase>& i) { return std::string(i.param.name); });

TEST_F(ShellTest, ConfigurationArgumentIsInForceBeforeTheFirstModel) {
  const std::string cfg = dir.write("view.cfg", "_LARGEUR 20\nNodeRadius 0.7\nEdgeRadius 0.4\n");
  Start({cfg});
  // The radii are in force right after start, before any model has been opened.
  EXPECT_DOUBLE_EQ(NodeRadius, 0.7);
  EXPECT_DOUBLE_EQ(EdgeRadius, 0.4);
  EXPECT_FLOAT_EQ(_LARGEUR, 20.0f);
}

struct ColourCase {
  const char* name;
  std::vector<int> steps;
  // button selects how the dialog ends, and retval is the dialog's value afterwards. background is
  // the colour expected after a redraw.
  int button;  // 0: Return
  int retval;
  int background;
  vh::Rgb after;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ColourDialog : public ShellTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourDialog, ChoiceReachesTheBackgroundAtTheNextRedraw) {
  const ColourCase& c = GetParam();
  // Start on a green background so that every outcome is visible.
  Start({dir.write("green.cfg", "_COULEUR_FOND 2\n")});
  vh::TickTimers(1);
  ASSERT_EQ(vh::ScreenPixel(0, 0), kGreen);

  // A button press or Return ends the queued steps.
  if (c.button)
    vh::QueueModal(c.steps, c.button);
  else
    vh::QueueModalReturn(c.steps);
  ASSERT_TRUE(vh::ChooseMenu(CMD_BACKGROUND_COLOR));
  ASSERT_EQ(vh::ModalLog().size(), 1u);
  EXPECT_EQ(vh::ModalLog()[0].title, OSCIVISTA_DEFAULT_TITLE);
  // The dialog's value changes even on Cancel, but the background changes only on OK or Return.
  EXPECT_EQ(retval, c.retval);
  EXPECT_EQ(_COULEUR_FOND, c.background);

  // No repaint of its own: the next tick shows the old picture again.
  vh::TickTimers(1);
  EXPECT_EQ(vh::ScreenPixel(0, 0), kGreen);
  // An Expose forces a redraw, and only then does the new background appear.
  vh::Expose();
  vh::TickTimers(1);
  EXPECT_EQ(vh::ScreenPixel(0, 0), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourDialog,
    ::testing::Values(ColourCase{"WhiteOk", {15}, CMD_OK, 15, 15, kWhite},
                      ColourCase{"WhiteStepByStepOk", std::vector<int>(20, 1), CMD_OK, 15, 15, kWhite},
                      ColourCase{"RedCancel", {1, 1, 1, 1}, CMD_CANCEL, 4, 2, kGreen},
                      ColourCase{"ReturnAtOnceIsBlack", {}, 0, 0, 0, kBlack},
                      ColourCase{"BelowBlackStaysBlack", {-3}, CMD_OK, 0, 0, kBlack}),
    [](const ::testing::TestParamInfo<ColourCase>& i) { return std::string(i.param.name); });

TEST_F(ShellTest, ColourDialogKeepsItsLastChoiceBetweenUses) {
  Start();
  vh::QueueModal({4}, CMD_CANCEL);
  vh::ChooseMenu(CMD_BACKGROUND_COLOR);
  // From 0, four steps give 4, but Cancel leaves the background at 0.
  EXPECT_EQ(retval, 4);
  EXPECT_EQ(_COULEUR_FOND, 0);
  vh::QueueModal({1}, CMD_OK);
  vh::ChooseMenu(CMD_BACKGROUND_COLOR);
  // The next use starts from 4, so one step gives 5, and OK applies it.
  EXPECT_EQ(retval, 5);
  EXPECT_EQ(_COULEUR_FOND, 5);
}

TEST_F(ShellTest, NothingReachesGLBeforeTheCanvasHasItsContext) {
  // The canvas starts without a GL context until Realize is called.
  vh::DeferRealize(true);
  Start();
  EXPECT_EQ(win->canvasPane->contextReady, 0);
  EXPECT_EQ(n_scene, 0);
  EXPECT_EQ(s1, nullptr);
  // Expose, resize and ticks all arrive before the context exists.
  vh::Expose();
  vh::ResizeCanvas(300, 200);
  vh::TickTimers(3);
  // Commands that use the marker find none yet.
  vh::Click(CMD_MARKER_BIGGER);
  vh::Click(CMD_SHOW_MARKER);
  // A misuse count of 0 means no GL call reached the backend without a context.
  EXPECT_EQ(vh::GLCallCounts().misuse, 0);
  EXPECT_EQ(vh::PresentCount(), 0);
  // The size is still recorded, ready for when the context comes.
  EXPECT_EQ(_GLOB_W, 300);
  EXPECT_EQ(_GLOB_H, 200);

  // The context arrives: the marker scene is made and drawn now.
  vh::Realize();
  EXPECT_EQ(win->canvasPane->contextReady, 1);
  EXPECT_EQ(n_scene, 1);
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(MarkerSize(), 1.0f);
  EXPECT_EQ(vh::GLCallCounts().misuse, 0);
  EXPECT_GT(ScreenPixelsNot(kBlack), 20);
}

// Before the canvas has a context, another context is current: none of the
// canvas's hooks may draw into it or change its matrices.
TEST_F(ShellTest, HooksBeforeTheContextLeaveOtherContextsAlone) {
  // Makes another context current and gives it a known state: an identity projection, matrix mode
  // left at GL_TEXTURE, and a known clear colour.
  OffscreenGL other(32, 32);
  ASSERT_TRUE(other.ok()) << other.error();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // glFinish makes the clear complete before the program starts.
  glFinish();

  vh::DeferRealize(true);
  Start();
  vh::ResizeCanvas(300, 200);
  vh::Expose();
  vh::TickTimers(2);

  // Made current again, because the program may have switched contexts.
  ASSERT_TRUE(other.makeCurrent());
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_TEXTURE);
  glMatrixMode(GL_PROJECTION);
  float m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // An identity matrix has ones at indices 0, 5, 10 and 15, where i % 5 == 0.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  unsigned char px[4];
  other.readPixel(16, 16, px);
  // The clear colour in bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153, with ±1 allowed for
  // rounding.
  EXPECT_NEAR(px[0], 51, 1);
  EXPECT_NEAR(px[1], 102, 1);
  EXPECT_NEAR(px[2], 153, 1);
}

TEST_F(ShellTest, WithoutAGLContextTheProgramRunsWithoutDrawing) {
  // Context creation fails outright. The program must still open and close a model without any GL
  // call.
  vh::FailGLContext(true);
  Start();
  EXPECT_EQ(win->canvasPane->contextReady, 0);
  EXPECT_EQ(s1, nullptr);
  vh::TickTimers(2);
  vh::Expose();
  OpenAnimation(FrameWithImages(3));
  EXPECT_NE(s2, nullptr);
  vh::ChooseMenu(CMD_CLOSE);
  EXPECT_EQ(vh::GLCallCounts().misuse, 0);
}

TEST_F(ShellTest, ResizeKeepsTheAspectOfTheProjection) {
  Start();
  // The sizes include odd ones and both landscape and portrait shapes.
  const int sizes[][2] = {{301, 200}, {640, 401}, {97, 333}};
  for (const auto& s : sizes) {
    vh::ResizeCanvas(s[0], s[1]);
    EXPECT_EQ(_GLOB_W, s[0]);
    EXPECT_EQ(_GLOB_H, s[1]);
    win->canvasPane->vglMakeCurrent();
    float m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // Orthographic: m[0] = 2 / width, m[5] = 2 / height of the view.
    EXPECT_NEAR(m[5] / m[0], double(s[0]) / s[1], 1e-4) << s[0] << "x" << s[1];
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    // The viewport covers the whole canvas.
    EXPECT_EQ(vp[2], s[0]);
    EXPECT_EQ(vp[3], s[1]);
  }
  EXPECT_EQ(vh::GLCallCounts().misuse, 0);
}

TEST_F(ShellTest, TraceLinesFollowTheDebugMask) {
  ::testing::internal::CaptureStderr();
  // 0x0FFF sets every low bit, so every trace line below is let through.
  Start({"-vDebug", "0x0FFF"});
  ASSERT_TRUE(vh::Click(CMD_ZOOM_IN));
  // An id the window does not handle; the expected lines show it passed on to AppCmd.
  win->WindowCommand(9999, 9999, KIND_BUTTON);
  vh::QueueModal({}, CMD_CANCEL);
  vh::ChooseMenu(CMD_BACKGROUND_COLOR);
  vh::ChooseMenu(CMD_EXIT);
  std::string err = ::testing::internal::GetCapturedStderr();
  const std::string expected[] = {
      std::string("myApp::NewAppWin(") + OSCIVISTA_DEFAULT_TITLE + ")\n",
      std::string("myCmdWindow::myCmdWindow(") + OSCIVISTA_DEFAULT_TITLE + ") Constructor\n",
      "myModalDialog::myModalDialog()\n",
      "myCmdWindow:WindowCommand(146)\n",
      "myCmdWindow:WindowCommand(105)\n",
      "myCmdWindow:WindowCommand(9999)\n",
      "myApp::AppCmd(ID: 9999)\n",
      "myModalDialog::DialogCommand(id:32150, val:0)\n",
      "myCmdWindow:WindowCommand(32108)\n",
      "myApp::Exit()\n",
      "myApp::CloseAppWin()\n",
      "myCmdWindow::~myCmdWindow() destructor\n",
      "myModalDialog::~myModalDialog() destructor\n"};
  // Each line is searched for from where the previous one was found, so both presence and order
  // are checked.
  size_t at = 0;
  for (const std::string& line : expected) {
    size_t p = err.find(line, at);
    EXPECT_NE(p, std::string::npos) << "missing or out of order: " << line;
    if (p != std::string::npos) at = p;
  }
}

TEST_F(ShellTest, NoTraceLinesUnlessEveryBitOfTheMaskIsSet) {
  ::testing::internal::CaptureStderr();
  // Every trace mask includes 0x0400 plus at least one other bit, so this bit alone lets no line
  // through.
  Start({"-vDebug", "0x0400"});
  ASSERT_TRUE(vh::Click(CMD_ZOOM_IN));
  win->WindowCommand(9999, 9999, KIND_BUTTON);
  vh::ChooseMenu(CMD_EXIT);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("myApp::"), std::string::npos) << err;
  EXPECT_EQ(err.find("myCmdWindow"), std::string::npos) << err;
  EXPECT_EQ(err.find("myModalDialog"), std::string::npos) << err;
}

// Every trace line of the shell, with the mask that lets it through and the
// user action that reaches it after start-up (none: start-up writes it).
struct TraceCase {
  const char* name;
  unsigned mask;
  std::string line;
  // A null trigger means start-up itself writes the line.
  bool (*trigger)(myCmdWindow* win);  // false: the action was refused
};
void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

std::string Titled(const char* before, const char* after) {
  return std::string(before) + OSCIVISTA_DEFAULT_TITLE + after;
}

// Each mask has exactly two bits, so both the low and the high clearing change it.
const TraceCase kTraceCases[] = {
    {"AppCommand", 0x0410, "myApp::AppCmd(ID: 9999)\n",
     [](myCmdWindow* w) {
       w->WindowCommand(9999, 9999, KIND_BUTTON);
       return true;
     }},
    {"CloseAppWin", 0x0410, "myApp::CloseAppWin()\n", [](myCmdWindow*) {
       vh::CloseWindow();
       return true;
     }},
    {"Exit", 0x0410, "myApp::Exit()\n", [](myCmdWindow*) { return vh::ChooseMenu(CMD_EXIT); }},
    {"NewAppWin", 0x0410, Titled("myApp::NewAppWin(", ")\n"), nullptr},
    {"WindowConstructor", 0x0500, Titled("myCmdWindow::myCmdWindow(", ") Constructor\n"), nullptr},
    {"WindowDestructor", 0x0600, "myCmdWindow::~myCmdWindow() destructor\n",
     [](myCmdWindow*) { return vh::ChooseMenu(CMD_EXIT); }},
    {"WindowCommand", 0x0402, "myCmdWindow:WindowCommand(105)\n",
     [](myCmdWindow*) { return vh::Click(CMD_ZOOM_IN); }},
    {"State", 0x0420, "myCmdWindow:State(none image 0 of 0, playing)\n",
     [](myCmdWindow*) { return vh::Click(CMD_START_STOP); }},
    {"DialogConstructor", 0x0500, "myModalDialog::myModalDialog()\n", nullptr},
    {"DialogDestructor", 0x0600, "myModalDialog::~myModalDialog() destructor\n",
     [](myCmdWindow*) { return vh::ChooseMenu(CMD_EXIT); }},
    {"DialogCommand", 0x0402, "myModalDialog::DialogCommand(id:32150, val:0)\n",
     [](myCmdWindow*) {
       vh::QueueModal({}, CMD_CANCEL);
       return vh::ChooseMenu(CMD_BACKGROUND_COLOR);
     }},
};

// The debug mask a run starts with: the line's own mask or every bit, either
// whole or with one bit of the line's mask (the lowest or the next) cleared.
enum class MaskVariant { Exact, All, ExactLessLow, ExactLessHigh, AllLessLow, AllLessHigh };

// The k-th lowest bit set in mask, 0 when there is none.
unsigned NthBit(unsigned mask, int k) {
  // Walks the bits from the lowest; b becomes 0 after bit 31, which ends the loop. For 0x0410: k=0
  // gives 0x10, k=1 gives 0x400, k=2 gives 0.
  for (unsigned b = 1; b != 0; b <<= 1)
    if ((mask & b) && k-- == 0) return b;
  return 0;
}

// Indexed by the MaskVariant value, so the order must match the enum.
const char* const kVariantNames[] = {"Exact",         "All",        "ExactLessLow",
                                     "ExactLessHigh", "AllLessLow", "AllLessHigh"};

std::string TraceRunName(const ::testing::TestParamInfo<std::tuple<TraceCase, MaskVariant>>& i) {
  return std::string(std::get<0>(i.param).name) + "_" +
         kVariantNames[static_cast<int>(std::get<1>(i.param))];
}

class TraceMask
    : public ShellTest,
      public ::testing::WithParamInterface<std::tuple<TraceCase, MaskVariant>> {};

TEST_P(TraceMask, LineNeedsEveryBitOfItsMask) {
  const TraceCase& c = std::get<0>(GetParam());
  const MaskVariant v = std::get<1>(GetParam());
  const unsigned base = (v == MaskVariant::Exact || v == MaskVariant::ExactLessLow ||
                         v == MaskVariant::ExactLessHigh)
                            ? c.mask
                            : 0xFFFFFFFFu;
  unsigned cleared = 0;
  // ExactLessLow on 0x0410 gives 0x0400. AllLessHigh gives 0xFFFFFBFF.
  if (v == MaskVariant::ExactLessLow || v == MaskVariant::AllLessLow) cleared = NthBit(c.mask, 0);
  if (v == MaskVariant::ExactLessHigh || v == MaskVariant::AllLessHigh) cleared = NthBit(c.mask, 1);
  const bool clearing = v != MaskVariant::Exact && v != MaskVariant::All;
  // A clearing variant with nothing to clear would duplicate Exact or All.
  ASSERT_TRUE(!clearing || cleared != 0) << "mask 0x" << std::hex << c.mask;
  const unsigned mask = base & ~cleared;

  // 16 bytes is enough for "0x", eight hex digits and the terminator.
  char arg[16];
  snprintf(arg, sizeof arg, "0x%X", mask);
  ::testing::internal::CaptureStderr();
  Start({"-vDebug", arg});
  const bool reached = !c.trigger || c.trigger(win);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The assertion comes after the capture has ended, so a failure does not leave stderr captured.
  ASSERT_TRUE(reached);
  // With one bit of the mask missing, the line must not appear.
  if (clearing)
    EXPECT_EQ(err.find(c.line), std::string::npos) << "DebugState " << arg << "\n" << err;
  else
    EXPECT_NE(err.find(c.line), std::string::npos) << "DebugState " << arg << "\n" << err;
}

// 11 trace lines times 6 variants make 66 runs.
INSTANTIATE_TEST_SUITE_P(
    Lines, TraceMask,
    ::testing::Combine(::testing::ValuesIn(kTraceCases),
                       ::testing::Values(MaskVariant::Exact, MaskVariant::All,
                                         MaskVariant::ExactLessLow, MaskVariant::ExactLessHigh,
                                         MaskVariant::AllLessLow, MaskVariant::AllLessHigh)),
    TraceRunName);

// The application object's lines on each way out: Exit through the menu runs
// Exit twice, the second time from CloseLastCmdWindow once the last command
// window is gone; the window manager's close runs it once, the same way.
struct ExitTraceCase {
  const char* name;
  void (*leave)();
  std::vector<std::string> after;  // myApp lines after NewAppWin
};
void PrintTo(const ExitTraceCase& c, std::ostream* os) { *os << c.name; }

class ExitTrace : public ShellTest, public ::testing::WithParamInterface<ExitTraceCase> {};

TEST_P(ExitTrace, ApplicationLinesInOrder) {
  const ExitTraceCase& c = GetParam();
  ::testing::internal::CaptureStderr();
  Start({"-vDebug", "0x0410"});
  c.leave();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(vh::ExitRequested());
  EXPECT_EQ(vh::ExitStatus(), 0);
  std::vector<std::string> lines;
  // Collects every myApp line in order, up to its newline. Comparing whole vectors checks both the
  // count and the order.
  for (size_t at = err.find("myApp::"); at != std::string::npos; at = err.find("myApp::", at + 1))
    lines.push_back(err.substr(at, err.find('\n', at) + 1 - at));
  std::vector<std::string> expected{Titled("myApp::NewAppWin(", ")\n")};
  expected.insert(expected.end(), c.after.begin(), c.after.end());
  EXPECT_EQ(lines, expected) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitTrace,
    ::testing::Values(
        ExitTraceCase{"Menu", [] { vh::ChooseMenu(CMD_EXIT); },
                      {"myApp::Exit()\n", "myApp::CloseAppWin()\n", "myApp::Exit()\n"}},
        ExitTraceCase{"WindowManager", [] { vh::CloseWindow(); },
                      {"myApp::CloseAppWin()\n", "myApp::Exit()\n"}}),
    [](const ::testing::TestParamInfo<ExitTraceCase>& i) { return std::string(i.param.name); });

TEST_F(ShellTest, ExitThroughTheMenuDestroysTheScenesAndEndsWithZero) {
  Start();
  // Fifty images keep the animation running while Exit is chosen.
  OpenAnimation(FrameWithImages(50));
  ASSERT_NE(s2, nullptr);
  vh::Click(CMD_START_STOP);
  vh::TickTimers(2);
  ASSERT_EQ(_ANIME, 1);
  ASSERT_TRUE(vh::ChooseMenu(CMD_EXIT));
  EXPECT_TRUE(vh::ExitRequested());
  EXPECT_EQ(vh::ExitStatus(), 0);
  EXPECT_EQ(s1, nullptr);
  EXPECT_EQ(s2, nullptr);
  EXPECT_EQ(n_scene, 0);
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(_myCmdWin, nullptr);
  EXPECT_EQ(vh::MainWindow(), nullptr);
  // Nothing is left that could tick or draw.
  EXPECT_EQ(vh::TickTimers(3), 0);
}

TEST_F(ShellTest, ExitWithAModalSceneOpen) {
  Start();
  std::string vol = dir.write("m.vol", FrameVol());
  dir.write("m.vmo", FrameVmo(1));
  OpenModal(vol);
  ASSERT_NE(s3, nullptr);
  vh::ChooseMenu(CMD_EXIT);
  // Exit destroys the modal scene too.
  EXPECT_EQ(s3, nullptr);
  EXPECT_EQ(n_scene, 0);
  EXPECT_EQ(vh::ExitStatus(), 0);
}

TEST_F(ShellTest, ClosingTheWindowEndsWithZero) {
  Start();
  // The window manager's close ends with status 0, just as the menu's Exit does.
  vh::CloseWindow();
  EXPECT_TRUE(vh::ExitRequested());
  EXPECT_EQ(vh::ExitStatus(), 0);
  EXPECT_EQ(_myCmdWin, nullptr);
  EXPECT_EQ(vh::TickTimers(2), 0);
}

}  // namespace
}  // namespace shelltest
