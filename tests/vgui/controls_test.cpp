// Control values, sensitivity and texts kept by the framework, and which user
// actions send which command.
#include "common/platform.h"
#include "vgui_fixture.h"

namespace vh = vheadless;

namespace {

// Each test starts with a TestWindow registered and shown.
class ControlsTest : public VguiTest {
 protected:
  void SetUp() override {
    VguiTest::SetUp();
    win = new TestWindow;
    app->NewAppWin(win, const_cast<char*>("Test window"), 700, 550);
    win->ShowWindow();
  }
  TestWindow* win = nullptr;
};

// kZoomButton's value is its own identifier and kPlainButton's is 7. The window and the backend
// must agree on each value.
TEST_F(ControlsTest, InitialValuesComeFromTheTables) {
  struct Case {
    int id;
    int value;
  } cases[] = {{kToggleOff, 0}, {kToggleOn, 1}, {kLoop, 0}, {kSpeed, 0},
               {kProgress, 0},  {kZoomButton, kZoomButton}, {kPlainButton, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(win->GetValue(c.id), c.value) << "id " << c.id;
    EXPECT_EQ(vh::ValueOf(c.id), c.value) << "id " << c.id;
  }
  EXPECT_EQ(vh::StringOf(kStatus), "No application yet");
  EXPECT_EQ(vh::StringOf(kLabel), "Speed");
  EXPECT_TRUE(vh::IsSensitive(kZoomButton));
  EXPECT_FALSE(vh::MenuSensitive(kPrint));
  EXPECT_TRUE(vh::MenuSensitive(kOpen));
  EXPECT_EQ(vh::WindowTitle(), "Test window");
  EXPECT_EQ(vh::WindowWidth(), 700);
  EXPECT_EQ(vh::WindowHeight(), 550);
  EXPECT_TRUE(vh::IsShown());
}

// The expected list shows the rule: icon buttons and menu entries send their identifier as the
// value. Toggles send their new state, and sliders send their position.
TEST_F(ControlsTest, EachUserActionSendsItsCommand) {
  ASSERT_TRUE(vh::Click(kZoomButton));
  ASSERT_TRUE(vh::Click(kPlainButton));
  ASSERT_TRUE(vh::Click(kToggleOff));   // 0 -> 1
  ASSERT_TRUE(vh::Click(kToggleOn));    // 1 -> 0
  ASSERT_TRUE(vh::Click(kToggleOff));   // 1 -> 0
  ASSERT_TRUE(vh::SetSlider(kSpeed, 37));
  ASSERT_TRUE(vh::ChooseMenu(kOpen));
  std::vector<SentCommand> expected = {
      {kZoomButton, kZoomButton, KIND_ICON_BUTTON}, {kPlainButton, 7, KIND_BUTTON},
      {kToggleOff, 1, KIND_TOGGLE_ICON},      {kToggleOn, 0, KIND_TOGGLE_ICON},
      {kToggleOff, 0, KIND_TOGGLE_ICON},      {kSpeed, 37, KIND_SLIDER},
      {kOpen, kOpen, KIND_MENU}};
  EXPECT_EQ(win->sent, expected);
  EXPECT_EQ(win->GetValue(kToggleOn), 0);
  EXPECT_EQ(vh::ValueOf(kToggleOn), 0);
  EXPECT_EQ(win->GetValue(kSpeed), 37);
  // The window passes what it does not handle to the application.
  EXPECT_EQ(app->appCommands, expected);
}

// A button always sends its table value, 7. The 12345 passed by the backend is ignored.
TEST_F(ControlsTest, ButtonsSendTheirTableValueWhateverTheBackendPasses) {
  vevent_Control(win, kPlainButton, 12345);
  ASSERT_EQ(win->sent.size(), 1u);
  EXPECT_EQ(win->sent[0], (SentCommand{kPlainButton, 7, KIND_BUTTON}));
}

// Neither backend clicks nor direct events on spacers, labels, separators, menu titles or an
// unknown identifier reach the window.
TEST_F(ControlsTest, SpacersLabelsSeparatorsAndMenuTitlesNeverSend) {
  EXPECT_FALSE(vh::Click(kSpacer));
  EXPECT_FALSE(vh::Click(kLabel));
  vevent_Control(win, kSpacer, 0);
  vevent_Control(win, kLabel, 0);
  vevent_Menu(win, CMD_SEPARATOR);
  vevent_Menu(win, CMD_FILE_MENU);
  vevent_Control(win, 999, 1);  // no such control
  EXPECT_TRUE(win->sent.empty());
  // Setting the shared spacer identifier does not disturb the real controls.
  win->SetValue(kSpacer, 5, Value);
  win->SetString(kSpacer, "x");
  EXPECT_EQ(win->GetValue(kPlainButton), 7);
  EXPECT_TRUE(win->sent.empty());
}

// An insensitive menu entry is refused both by ChooseMenu and by a direct event. Once made
// sensitive with SetValue and Sensitive, it sends.
TEST_F(ControlsTest, AnInsensitiveMenuEntryNeverSends) {
  EXPECT_FALSE(vh::ChooseMenu(kPrint));
  vevent_Menu(win, kPrint);  // even if a toolkit let the choice through
  EXPECT_TRUE(win->sent.empty());
  win->SetValue(kPrint, 1, Sensitive);
  EXPECT_TRUE(vh::ChooseMenu(kPrint));
  EXPECT_EQ(win->sent, (std::vector<SentCommand>{{kPrint, kPrint, KIND_MENU}}));
}

// While insensitive, a toggle refuses clicks and direct events and keeps its value. After
// re-enabling, a click takes it from 0 to 1.
TEST_F(ControlsTest, AnInsensitiveControlNeitherClicksNorSends) {
  win->SetValue(kToggleOff, 0, Sensitive);
  EXPECT_FALSE(vh::IsSensitive(kToggleOff));
  EXPECT_FALSE(vh::Click(kToggleOff));
  vevent_Control(win, kToggleOff, 1);
  EXPECT_TRUE(win->sent.empty());
  EXPECT_EQ(win->GetValue(kToggleOff), 0);
  win->SetValue(kToggleOff, 1, Sensitive);
  EXPECT_TRUE(vh::Click(kToggleOff));
  EXPECT_EQ(win->GetValue(kToggleOff), 1);
}

// SetValue only changes what is shown. A non-zero toggle value is stored as 1, and no command
// reaches the window or the application.
TEST_F(ControlsTest, SetValueShowsTheValueAndSendsNothing) {
  win->SetValue(kSpeed, 100, Value);
  win->SetValue(kToggleOn, 0, Value);
  win->SetValue(kToggleOff, 115, Value);  // any non-zero value presses a toggle
  EXPECT_EQ(win->GetValue(kSpeed), 100);
  EXPECT_EQ(vh::ValueOf(kSpeed), 100);
  EXPECT_EQ(vh::ValueOf(kToggleOn), 0);
  EXPECT_EQ(vh::ValueOf(kToggleOff), 1);
  win->SetString(kStatus, "Anim - Number of images=  50");
  EXPECT_EQ(vh::StringOf(kStatus), "Anim - Number of images=  50");
  EXPECT_TRUE(win->sent.empty());
  EXPECT_TRUE(app->appCommands.empty());
}

// Slider values run from 0 to 100. Out-of-range values from SetValue are dropped, and the previous
// value stays.
TEST_F(ControlsTest, ASliderIgnoresValuesOutsideZeroToHundred) {
  win->SetValue(kProgress, 36, Value);
  for (int bad : {-1, 101, 112, -100000, 1 << 30}) {
    win->SetValue(kProgress, bad, Value);
    EXPECT_EQ(win->GetValue(kProgress), 36) << bad;
    EXPECT_EQ(vh::ValueOf(kProgress), 36) << bad;
  }
  for (int good : {0, 100, 50}) {
    win->SetValue(kProgress, good, Value);
    EXPECT_EQ(vh::ValueOf(kProgress), good);
  }
  // A drag reports only changes, and never a position off the range.
  vevent_Control(win, kProgress, 50);
  vevent_Control(win, kProgress, 101);
  vevent_Control(win, kProgress, -3);
  EXPECT_TRUE(win->sent.empty());
  EXPECT_FALSE(vh::SetSlider(kProgress, 101));
  ASSERT_TRUE(vh::SetSlider(kProgress, 51));
  EXPECT_EQ(win->sent, (std::vector<SentCommand>{{kProgress, 51, KIND_SLIDER}}));
}

TEST_F(ControlsTest, KeysGoThroughTheWindowToTheApplication) {
  // Key 'a' (97) with modifier 4 reaches the application's KeyIn unchanged.
  vh::PressKey('a', 4);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"KeyIn 97 4"}));
}

// The spinner's indices run from 0 to 15. A step past either end stops at the end, and a step that
// leaves the index unchanged sends nothing. In case three, +20 from 0 lands on 15, +1 stays there
// silently, and -1 goes to 14.
TEST(ControlStore, SpinnerClampsAtBothEndsOfItsList) {
  // Each case: steps from index 0, expected index after each step, and
  // whether that step sent a command.
  struct Case {
    std::vector<int> steps;
    std::vector<int> index;
    std::vector<bool> sent;
  } cases[] = {
      {{-1}, {0}, {false}},
      {{1, 1, 1, 1}, {1, 2, 3, 4}, {true, true, true, true}},
      {{20, 1, -1}, {15, 15, 14}, {true, false, true}},
      {{15, 1, 1, -16, -1}, {15, 15, 15, 0, 0}, {true, false, false, true, false}},
  };
  for (const Case& c : cases) {
    // Each case builds a fresh dialog, so the backend's state is cleared first.
    vheadless::Reset();
    struct Recorder : vModalDialog {
      Recorder() : vModalDialog(nullptr, "Colours") {}
      // Records each command, then passes it on so the base class still handles it.
      void DialogCommand(int id, int val, CmdType t) override {
        got.push_back({id, val, t});
        vModalDialog::DialogCommand(id, val, t);
      }
      std::vector<SentCommand> got;
    } d;
    d.AddDialogCmds(gColorDialogCmds);
    ASSERT_EQ(d.GetValue(kColorSpinner), 0);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      size_t before = d.got.size();
      vevent_SpinnerStep(&d, kColorSpinner, c.steps[i]);
      EXPECT_EQ(d.GetValue(kColorSpinner), c.index[i]) << "step " << i;
      EXPECT_EQ(d.got.size() > before, c.sent[i]) << "step " << i;
      if (d.got.size() > before) {
        EXPECT_EQ(d.got.back(), (SentCommand{kColorSpinner, c.index[i], KIND_SPINNER}));
      }
    }
    // Setting an index past the list is refused; inside it is kept.
    d.SetValue(kColorSpinner, 16, Value);
    d.SetValue(kColorSpinner, -1, Value);
    // Both out-of-range SetValue calls were refused, so the index is still the last one the steps
    // reached.
    EXPECT_EQ(d.GetValue(kColorSpinner), c.index.back());
  }
}

}  // namespace
