// End-to-end tests of what both programs do when an opening does not go as
// planned, and of the modes: Cancel in the universal opening's second
// selection, a geometry without its animation or modes, a text file given a
// universal name, a universal geometry without modes, a mode number past the
// file, the mode commands greyed without modes, a mode played past its
// period, a universal model's saved view, Save Config's confirmation in its
// field. Every test runs on each program built (names end in /athena, /motif).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const RGB kBlack{0, 0, 0};

enum {
  kMenuFile = 32000, kMenuOptions = 32005,
  kOpenAnim = 32101, kOpenModal = 102, kOpenUniversal = 103, kSaveConfig = 32103, kClose = 32109,
  kBackground = 144, kLoadMode = 145, kModes = 153,
  kZoomIn = 105, kStartStop = 107, kProgress = 150, kLoop = 151, kStatus = 152, kInfo = 154,
};

const char* const kChooseModal = "Now choose the uff modal file";

// A square of four nodes and its outline: a universal geometry without modes.
const char* const kMesh =
    "    -1\n    15\n"
    "         1         0         0         1  0.0E+00  0.0E+00  0.0E+00\n"
    "         2         0         0         1  4.0E+00  0.0E+00  0.0E+00\n"
    "         3         0         0         1  4.0E+00  4.0E+00  0.0E+00\n"
    "         4         0         0         1  0.0E+00  4.0E+00  0.0E+00\n"
    "    -1\n"
    "    -1\n    82\n"
    "         1         5         1\n"
    "square\n"
    "         1         2         3         4         1\n"
    "    -1\n";

bool isDark(RGB p) { return p.r + p.g + p.b < 150; }

class Openings : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    copyModels(EXAMPLES_DIR, dir);
    fs::copy_file(fs::path(EXAMPLES_DIR) / "fe" / "bracket.unv", fs::path(dir) / "bracket.unv");
  }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  // Commands and the model's state are traced (-vDebug 0x0422): the tests
  // wait on those lines, never on how long a picture stays the same.
  void start() {
    s = std::make_unique<Session>(GetParam().exe, std::vector<std::string>{"-vDebug", "0x0422"}, dir);
    ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas));
  }

  Rect control(int id) { return e2e::control(*s, id); }
  void chooseMenu(int titleId, int entryId) { e2e::chooseMenu(*s, titleId, entryId); }
  void acknowledge(int from, const std::string& text, int* closedAt = nullptr) {
    e2e::acknowledge(*s, from, text, closedAt);
  }
  void expectNoDialog(int from) { e2e::expectNoDialog(*s, from, kLoop); }
  int command(int id) { return e2e::command(*s, id); }
  Shot frameAfter(int from, const std::string& what) { return e2e::frameAfter(*s, canvas, from, what); }
  void save(const Shot& shot, const std::string& name) { shot.savePng(captureDir(GetParam()) + "/" + name + ".png"); }

  // In the file selector that opens after item `from`: the row `name`, OK.
  void pickFile(int from, const std::string& name, int* closedAt) {
    e2e::pickFile(*s, from, name, closedAt, fs::canonical(dir).string());
  }
  // File / `commandId` with the file `name`; `closedAt` receives the
  // selector's "closed" item.
  void open(int commandId, const std::string& name, int* closedAt) {
    int m = s->mark();
    chooseMenu(kMenuFile, commandId);
    pickFile(m, name, closedAt);
  }
  // File / "Open modal analysis (universal)" with both files; `closedAt`
  // receives the second selector's "closed" item.
  void openUniversal(const std::string& geometry, const std::string& modal, int* closedAt) {
    int at = 0;
    ASSERT_NO_FATAL_FAILURE(open(kOpenUniversal, geometry, &at));
    ASSERT_NO_FATAL_FAILURE(acknowledge(at, kChooseModal, &at));
    ASSERT_NO_FATAL_FAILURE(pickFile(at, modal, closedAt));
  }

  void loadMode(const std::string& answer, int* closedAt) { e2e::loadMode(*s, answer, closedAt); }
  bool hasTitle(const std::string& title) { return e2e::hasTitle(*s, title); }
  bool showsAgain(const Shot& shot) { return e2e::showsAgain(*s, canvas, shot); }

  // The Options menu opened: captures of "Load mode..." and "Modes..." and,
  // to compare, "Background Color..."; then the menu is closed again.
  struct OptionEntries {
    Shot loadMode, modes, background;
  };
  OptionEntries optionEntries(const std::string& name) {
    OptionEntries e;
    // Items found are copied: later reports may move them.
    const Item* title = s->find("menu", std::to_string(kMenuOptions));
    EXPECT_NE(title, nullptr);
    if (!title) return e;
    const Rect titleRect = title->r;
    int m = s->mark();
    s->click(titleRect);
    EXPECT_GE(s->waitItem("ready", "menu", m), 0) << "the Options menu did not open";
    const Item* load = s->find("entry", std::to_string(kLoadMode));
    const Item* modes = s->find("entry", std::to_string(kModes));
    const Item* background = s->find("entry", std::to_string(kBackground));
    EXPECT_TRUE(load && modes && background);
    if (!(load && modes && background)) return e;
    const Rect loadRect = load->r, modesRect = modes->r, backgroundRect = background->r;
    const Rect all{0, 0, backgroundRect.w, backgroundRect.h};
    EXPECT_TRUE(s->waitPixels(backgroundRect, [&](const Shot& sh) {
      return sh.countWhere(all, [](RGB p) { return p == kBlack; }) > 10;
    })) << "the menu was not drawn";
    e.loadMode = s->capture(loadRect);
    e.modes = s->capture(modesRect);
    e.background = s->capture(backgroundRect);
    const int bottom = std::max(loadRect.y + loadRect.h, modesRect.y + modesRect.h);
    save(s->capture(Rect{titleRect.x, titleRect.y, 260, bottom + 4 - titleRect.y}), "options-" + name);
    // Clicked while greyed, "Load mode..." does nothing; a click outside
    // closes the menu.
    s->move(loadRect.cx(), loadRect.cy());
    s->click(loadRect);
    s->click(10, 300);
    return e;
  }

  // Waits until control `id` is given `text` after item `from`; false (and
  // the last text given, in `last`) when it never is.
  bool stringBecomes(int id, const std::string& text, int from, std::string* last = nullptr) {
    for (int i; (i = s->waitString(id, from)) >= 0; from = i + 1) {
      if (last) *last = s->item(i).text;
      if (s->item(i).text == text) return true;
    }
    return false;
  }

  ovfiles::ScratchFolder scratch{"osv-openings"};
  const std::string dir = scratch.path();
  std::unique_ptr<Session> s;
  Rect canvas;
  const Toolkit& tk = *GetParam().toolkit;
};

// Cancel in the second selection of the universal opening: the model open
// before (the bracket) stays as it was, and nothing is told.
TEST_P(Openings, CancelInTheModalSelectionKeepsTheOpenModel) {
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(openUniversal("bracket.unv", "bracket.unv", &at));
  const std::string status = stringAfter(*s, kStatus, at);
  EXPECT_EQ(status.compare(0, 17, "Modal - Freq(Hz)="), 0) << status;
  Shot bracket = frameAfter(lineOf(*s, at), "opening the bracket");
  expectNoDialog(at);
  ASSERT_TRUE(hasTitle("Oscivista 1.3.1 - bracket.unv"));
  save(bracket, "cancel-bracket");

  int m = s->mark();
  ASSERT_NO_FATAL_FAILURE(open(kOpenUniversal, "tower.unv", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, kChooseModal, &at));
  ASSERT_GE(s->waitItem("ready", "dialog", at), 0) << "no second selection";
  m = s->mark();
  s->click(s->find("item", "cancel")->r);
  int c = s->waitItem("closed", "File Select", m);
  ASSERT_GE(c, 0) << "Cancel did not close the selector";
  expectNoDialog(c);
  EXPECT_TRUE(showsAgain(bracket)) << "the picture changed";
  save(s->capture(canvas), "cancel-after");
  EXPECT_EQ(lastString(*s, kStatus), status);
  EXPECT_TRUE(hasTitle("Oscivista 1.3.1 - bracket.unv"));
  EXPECT_TRUE(s->statesAfter(lineOf(*s, c)).empty()) << "the model changed";
}

// A geometry whose animation or modes are missing does not replace the open
// model, nor does the view file beside it (a white background here) change
// its view: one notice says what is missing.
TEST_P(Openings, AMissingAnimationOrModeFileKeepsTheOpenModelAndItsView) {
  fs::copy_file(fs::path(dir) / "frame.vol", fs::path(dir) / "lonely.vol");
  ovfiles::WriteFile(fs::path(dir) / "lonely.cfg", "_COULEUR_FOND 15\n _LARGEUR 3\n");
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(open(kOpenAnim, "building.vol", &at));
  ASSERT_EQ(stringAfter(*s, kStatus, at), "Anim - Number of images= 250");
  Shot building = frameAfter(lineOf(*s, at), "opening the building");
  expectNoDialog(at);
  const int opened = s->lineMark();

  const struct {
    int command;
    const char* notice;
  } cases[] = {{kOpenAnim, "Animation (van) file not found or corrupted"},
               {kOpenModal, "Mode (vmo) file not found or corrupted"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    ASSERT_NO_FATAL_FAILURE(open(c.command, "lonely.vol", &at));
    ASSERT_NO_FATAL_FAILURE(acknowledge(at, c.notice, &at));
    expectNoDialog(at);
    EXPECT_TRUE(showsAgain(building)) << "the picture changed";
    EXPECT_EQ(lastString(*s, kStatus), "Anim - Number of images= 250");
    EXPECT_TRUE(hasTitle("Oscivista 1.3.1 - building.vol"));
  }
  save(s->capture(canvas), "missing-companion-after");
  for (const State& st : s->statesAfter(opened))
    ADD_FAILURE() << "the model changed: " << s->lines()[(size_t)st.line];
}

// A text file given a universal name is told at once: the modal file is
// never asked for.
TEST_P(Openings, ATextFileIsRefusedBeforeTheModalFileIsAskedFor) {
  ovfiles::WriteFile(fs::path(dir) / "notes.unv", "Minutes of the meeting\n\n- budget\n- planning\n");
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(open(kOpenUniversal, "notes.unv", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Uff block 15 not found", &at));
  expectNoDialog(at);
  EXPECT_EQ(lastString(*s, kStatus), "");
}

// A universal geometry whose modal file holds no mode: shown at rest, and
// the status bar says so; nothing moves when played.
TEST_P(Openings, AGeometryWithoutModesIsShownAtRest) {
  ovfiles::WriteFile(fs::path(dir) / "mesh.unv", kMesh);
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(openUniversal("mesh.unv", "mesh.unv", &at));
  EXPECT_EQ(stringAfter(*s, kStatus, at), "Modal - Geometry only, no mode");
  EXPECT_EQ(stringAfter(*s, kInfo, at), "geometry only");
  Shot mesh = frameAfter(lineOf(*s, at), "opening the mesh");
  expectNoDialog(at);
  save(mesh, "geometry-only");
  auto blue = [](RGB p) { return p.b > 120 && p.r < 60 && p.g < 60; };
  EXPECT_GT(mesh.countWhere(Rect{0, 0, canvas.w, canvas.h}, blue), 300) << "the square's outline is not drawn";
  State st = stateAfter(*s, lineOf(*s, at), [](const State& x) { return x.kind == "mode"; }, "the mesh");
  EXPECT_EQ(st.images, 0);
  int started = command(kStartStop);
  stateAfter(*s, started, [](const State& x) { return !x.playing; }, "the play ended at once");
  EXPECT_TRUE(showsAgain(mesh)) << "something moved";
}

// A mode number past the file (or 0) is answered with the range, and the
// mode shown stays: same status, same picture, the same 50 images.
TEST_P(Openings, AModeNumberPastTheFileKeepsTheModeShown) {
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(open(kOpenModal, "building.vol", &at));
  const std::string mode1 = modalText(0.92f, 0.02f);
  ASSERT_EQ(stringAfter(*s, kStatus, at), mode1);
  Shot shown = frameAfter(lineOf(*s, at), "opening the building's modes");
  expectNoDialog(at);
  for (const char* answer : {"7", "0"}) {
    SCOPED_TRACE(answer);
    ASSERT_NO_FATAL_FAILURE(loadMode(answer, &at));
    const int from = lineOf(*s, at);
    ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Invalid mode number: choose 1 to 6", &at));
    expectNoDialog(at);
    EXPECT_EQ(lastString(*s, kStatus), mode1);
    EXPECT_EQ(lastString(*s, kInfo), "mode 1 / 6");
    EXPECT_TRUE(showsAgain(shown)) << "the picture changed";
    for (const State& st : s->statesAfter(from)) ADD_FAILURE() << "the mode changed: " << s->lines()[(size_t)st.line];
  }
  ASSERT_NO_FATAL_FAILURE(loadMode("3", &at));
  EXPECT_EQ(stringAfter(*s, kStatus, at), modalText(1.61f, 0.025f));
}

// "Load mode..." and "Modes..." are greyed while no modal model is open, and
// choosable once one is.
TEST_P(Openings, ModeCommandsAreGreyedWithoutAModalModel) {
  start();
  OptionEntries e = optionEntries("at-start");
  EXPECT_TRUE(tk.greyedText(e.loadMode)) << "Load mode... is not greyed at start";
  EXPECT_TRUE(tk.greyedText(e.modes)) << "Modes... is not greyed at start";
  EXPECT_TRUE(tk.plainText(e.background));
  expectNoDialog(0);

  int at = 0;
  ASSERT_NO_FATAL_FAILURE(open(kOpenAnim, "building.vol", &at));
  ASSERT_EQ(stringAfter(*s, kStatus, at), "Anim - Number of images= 250");
  e = optionEntries("animation");
  EXPECT_TRUE(tk.greyedText(e.loadMode)) << "Load mode... is not greyed beside an animation";
  EXPECT_TRUE(tk.greyedText(e.modes));
  expectNoDialog(at);

  ASSERT_NO_FATAL_FAILURE(open(kOpenModal, "building.vol", &at));
  ASSERT_EQ(stringAfter(*s, kStatus, at), modalText(0.92f, 0.02f));
  e = optionEntries("modes");
  EXPECT_TRUE(tk.plainText(e.loadMode)) << "Load mode... is greyed with modes open";
  EXPECT_TRUE(tk.plainText(e.modes));
  // That click on "Load mode..." asked for a number: answered with Cancel.
  int d = s->waitItem("ready", "dialog", at);
  ASSERT_GE(d, 0) << "Load mode... did not ask for a number";
  EXPECT_EQ(s->find("dialog")->text, "Reply");
  int m = s->mark();
  s->click(s->find("item", "cancel")->r);
  ASSERT_GE(s->waitItem("closed", "Reply", m), 0);
}

// Started at its last image with LOOP off, a mode plays one more period
// and stops; with LOOP the image reported stays within the period, and
// after Load mode the Progress slider is back at its left end.
TEST_P(Openings, AModeIsCountedWithinItsPeriod) {
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(open(kOpenModal, "frame.vol", &at));
  ASSERT_EQ(stringAfter(*s, kStatus, at), modalText(12.5f, 0.02f));
  auto endOfPeriod = [](const State& st) { return !st.playing && st.image == 50 && st.images == 50; };
  int started = command(kStartStop);
  stateAfter(*s, started, endOfPeriod, "the first period's end");
  started = command(kStartStop);
  State end = stateAfter(*s, started, [](const State& st) { return !st.playing; }, "the second period's end");
  EXPECT_EQ(end.image, 50);
  int played = 0;
  for (const State& st : s->statesAfter(started)) {
    if (st.line > end.line) break;
    ++played;
    EXPECT_LE(st.image, 50) << s->lines()[(size_t)st.line];
  }
  EXPECT_GE(played, 10) << "too few images reported to tell";
  Rect progress = control(kProgress);
  ASSERT_TRUE(s->waitPixels(progress, [&](const Shot& sh) {
    Rect t = tk.thumb(sh);
    return t.w > 3 && t.x + t.w >= progress.w - 4;
  })) << "the slider is not at its right end at the last image";

  // With LOOP: the image wraps from 50 to the start of the period.
  s->click(control(kLoop));
  started = command(kStartStop);
  int wrapped = -1;
  ASSERT_TRUE(s->waitState(started, [&](const State& st) {
    if (st.image > 50) return true;  // counted past the period: fails below
    if (st.image < 10 && st.line > started) wrapped = st.line;
    return wrapped >= 0 && st.image > 20;
  })) << "the mode never went round its period";
  for (const State& st : s->statesAfter(started))
    EXPECT_LE(st.image, 50) << s->lines()[(size_t)st.line];
  int stopped = command(kStartStop);
  stateAfter(*s, stopped, [](const State& st) { return !st.playing; }, "the stop");

  // The slider dragged to its right end shows the last image; Load mode
  // then starts the new mode from its first image, the slider at its left end.
  int dragged = s->lineMark();
  dragSlider(*s, tk, progress, progress.x + progress.w / 2, progress.x + progress.w + 30);
  stateAfter(*s, dragged, [](const State& st) { return st.image == 50; }, "the last image, from the slider");
  ASSERT_TRUE(s->waitPixels(progress, [&](const Shot& sh) {
    Rect t = tk.thumb(sh);
    return t.w > 3 && t.x + t.w >= progress.w - 4;
  })) << "the slider did not reach its right end";
  ASSERT_NO_FATAL_FAILURE(loadMode("2", &at));
  EXPECT_EQ(stringAfter(*s, kStatus, at), modalText(31.7f, 0.035f));
  Rect thumb;
  EXPECT_TRUE(s->waitPixels(progress, [&](const Shot& sh) {
    thumb = tk.thumb(sh);
    return thumb.w > 3 && thumb.x <= 3;
  })) << "the slider stays at " << thumb.x << " of " << progress.w << " after Load mode";
  save(s->capture(progress), "progress-after-load-mode");
}

// Save Config writes a universal model's view beside its geometry; opened
// again, the model comes back in that view.
TEST_P(Openings, AUniversalModelsSavedViewComesBack) {
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(openUniversal("tower.unv", "tower.unv", &at));
  Shot fitted = frameAfter(lineOf(*s, at), "opening the tower");
  expectNoDialog(at);
  Shot zoomed = fitted;
  for (int i = 0; i < 3; ++i) zoomed = frameAfter(command(kZoomIn), "Zoom +");
  ASSERT_GT(differing(zoomed, fitted), 500);
  int m = s->mark();
  chooseMenu(kMenuFile, kSaveConfig);
  std::string said;
  EXPECT_TRUE(stringBecomes(kInfo, "saved to tower.cfg", m, &said)) << said;
  m = s->mark();
  chooseMenu(kMenuFile, kClose);
  ASSERT_EQ(stringAfter(*s, kStatus, m), "No application yet");

  ASSERT_NO_FATAL_FAILURE(openUniversal("tower.unv", "tower.unv", &at));
  Shot again = frameAfter(lineOf(*s, at), "opening the tower again");
  expectNoDialog(at);
  save(zoomed, "saved-view-before");
  save(again, "saved-view-again");
  // The view file keeps six significant digits: a few pixels may differ.
  const int fromFitted = differing(again, fitted), fromZoomed = differing(again, zoomed);
  EXPECT_GT(fromFitted, 500) << "the tower was fitted again";
  EXPECT_LT(fromZoomed, fromFitted / 20) << "the saved view was not applied";
}

// Save Config's confirmation is shown whole in the second status field.
TEST_P(Openings, SaveConfigsConfirmationFitsItsField) {
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(open(kOpenAnim, "building.vol", &at));
  ASSERT_EQ(stringAfter(*s, kStatus, at), "Anim - Number of images= 250");
  int m = s->mark();
  chooseMenu(kMenuFile, kSaveConfig);
  // The confirmation names the file; its words are checked after its room.
  std::string said;
  for (int i; (i = s->waitString(kInfo, m)) >= 0; m = i + 1)
    if ((said = s->item(i).text).find("saved") != std::string::npos) break;
  ASSERT_NE(said.find("building.cfg"), std::string::npos) << said;
  Rect field = control(kInfo);
  // The text's last column, left of the field's frame (its last 4 columns),
  // over the middle rows.
  auto textEnd = [&](const Shot& sh) {
    for (int x = sh.width() - 5; x >= 0; --x)
      for (int y = sh.height() / 4; y < sh.height() * 3 / 4; ++y)
        if (isDark(sh.at(x, y))) return x;
    return -1;
  };
  // The text shown before ("image 0 / 250") ends at about half the field;
  // the confirmation is longer.
  Shot shot;
  ASSERT_TRUE(s->waitPixels(field, [&](const Shot& sh) {
    shot = sh;
    return textEnd(sh) > field.w * 3 / 5;
  })) << "the confirmation is not shown";
  save(s->capture(Rect{0, field.y - 4, 700, field.h + 8}), "saved-to-status-bar");

  EXPECT_LT(textEnd(shot), field.w - 10) << "the text runs to the field's edge: it is cut";
  EXPECT_EQ(said, "saved to building.cfg");
}

INSTANTIATE_TEST_SUITE_P(Programs, Openings, ::testing::ValuesIn(programs()), ProgramName());

}  // namespace
