// End-to-end workflows of oscivista (Athena) and oscivista-motif (Motif) on
// the example models, under Xvfb and driven only by real X input: opening each
// kind of model through the File menu and the file selector, playing,
// stepping, the progress slider, zoom and rotation, the four-view layout, the
// background colour, loading a mode, saving the view configuration, closing
// and leaving; and both programs led through the same steps to the same
// picture in their canvases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const RGB kBlack{0, 0, 0};

// Command identifiers of the menus and bars used here.
enum {
  kMenuFile = 32000, kMenuOptions = 32005,
  kOpenAnim = 32101, kOpenModal = 102, kOpenUniversal = 103, kSaveConfig = 32103, kClose = 32109, kExit = 32108,
  kBackground = 144, kLoadMode = 145,
  kZoomIn = 105, kZoomOut = 106, kEdgesThinner = 121, kCentre = 128, kPhiMinus = 130, kThetaPlus = 131, kMulti = 143,
  kStartStop = 107, kNext = 108, kPrevious = 109, kProgress = 150, kLoop = 151,
  kStatus = 152,
};

// The smallest rectangle holding every pixel that passes `f`.
Rect extentWhere(const Shot& sh, const std::function<bool(RGB)>& f) {
  int x0 = sh.width(), y0 = sh.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < sh.height(); ++y)
    for (int x = 0; x < sh.width(); ++x)
      if (f(sh.at(x, y))) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return Rect{};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The smallest rectangle holding every pixel that is not the background.
Rect extent(const Shot& sh, RGB background) {
  return extentWhere(sh, [background](RGB p) { return p != background; });
}

bool isGrey(RGB p) { return p.r > 30 && std::abs(p.r - p.g) < 6 && std::abs(p.g - p.b) < 6; }

// The commonest colour among the pixels that pass `f`, and how many have it.
std::pair<RGB, int> commonest(const Shot& sh, const std::function<bool(RGB)>& f) {
  std::map<int, int> count;
  for (int y = 0; y < sh.height(); ++y)
    for (int x = 0; x < sh.width(); ++x) {
      RGB p = sh.at(x, y);
      if (f(p)) ++count[(p.r << 16) | (p.g << 8) | p.b];
    }
  std::pair<RGB, int> best{RGB{}, 0};
  for (auto& [c, n] : count)
    if (n > best.second) best = {RGB{c >> 16, (c >> 8) & 255, c & 255}, n};
  return best;
}

// Polls `path` until its text passes `done`; returns the last text read.
std::string waitFile(const std::string& path, const std::function<bool(const std::string&)>& done) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text = slurp(path);
    if (done(text)) break;
    usleep(50000);
  }
  return text;
}

// A configuration file is complete once its last key has its value.
bool complete(const std::string& cfg) { return !std::isnan(configValue(cfg, "_COULEUR_FOND")); }

// One program at a time on a private copy of the examples.
class WorkflowBase : public ::testing::Test {
 protected:
  // A private copy of the examples: the program writes configuration files
  // beside the models, and the source tree must stay untouched.
  void SetUp() override { copyModels(EXAMPLES_DIR, dir); }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  // The program traces its commands and its state (-vDebug 0x0422): the
  // tests wait on those lines and on its reports of presented frames, never
  // on how long a picture stays the same.
  void start(const Program& p, std::vector<std::string> args = {"-vDebug", "0x0422"}) {
    prog = &p;
    tk = p.toolkit;
    s = std::make_unique<Session>(p.exe, args, dir);
    ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas));
  }

  Rect control(int id) { return e2e::control(*s, id); }
  bool released(int id) { return tk->released(s->capture(control(id))); }
  bool waitReleased(int id) {
    return s->waitPixels(control(id), [&](const Shot& sh) { return tk->released(sh); }, 5000);
  }

  void chooseMenu(int titleId, int entryId) { e2e::chooseMenu(*s, titleId, entryId); }

  // In an open file selector: checks its caption, clicks the row `name` and
  // OK; the selector must close with that file chosen. `closedAt` receives
  // the index of its "closed" line, from which what follows is awaited.
  void pickFile(int from, const std::string& caption, const std::string& name, int* closedAt) {
    ASSERT_GE(s->waitItem("ready", "dialog", from), 0) << "no file selector";
    EXPECT_EQ(s->find("item", "caption")->text, caption);
    e2e::pickFile(*s, from, name, closedAt, fs::canonical(dir).string());
  }

  void acknowledge(int from, const std::string& text, int* closedAt = nullptr) {
    e2e::acknowledge(*s, from, text, closedAt);
  }
  void expectNoDialog(int from) { e2e::expectNoDialog(*s, from, kLoop); }
  std::string statusAfter(int from) { return stringAfter(*s, kStatus, from); }

  void loadMode(const std::string& answer, int* closedAt) { e2e::loadMode(*s, answer, closedAt); }

  int lineOf(int index) { return e2e::lineOf(*s, index); }
  Shot frameAfter(int from, const std::string& what) { return e2e::frameAfter(*s, canvas, from, what); }
  int command(int id) { return e2e::command(*s, id); }
  bool sync() { return e2e::sync(*s, kLoop); }
  // Drags the progress slider from x0 to x1 (animation stopped); once every
  // move has been handled, returns the picture presented after its last
  // command, and in `last` the state that command left.
  Shot dragProgress(const Rect& progress, int x0, int x1, State* last) {
    int from = s->lineMark();
    dragSlider(*s, *tk, progress, x0, x1);
    EXPECT_TRUE(sync());
    int lastProgress = -1;
    for (int i = from; i < s->lineMark(); ++i)
      if (s->lines()[i] == commandLine(kProgress)) lastProgress = i;
    EXPECT_GE(lastProgress, 0) << "the slider sent nothing";
    std::vector<State> states = s->statesAfter(from);
    *last = states.empty() ? State{} : states.back();
    return frameAfter(lastProgress < 0 ? from : lastProgress, "the slider's move");
  }
  State stateAfter(int from, const std::function<bool(const State&)>& pred, const char* what) {
    return e2e::stateAfter(*s, from, pred, what);
  }
  static bool stopped(const State& st) { return !st.playing; }
  // Waits for the canvas to differ from `from` in more than `pixels` pixels
  // (a playing animation: what changes is awaited, not how long nothing does).
  Shot changed(const Shot& from, int pixels = 50) {
    Shot got;
    bool ok = s->waitPixels(canvas, [&](const Shot& sh) {
      got = sh;
      return differing(sh, from) > pixels;
    }, 8000);
    EXPECT_TRUE(ok) << "the picture did not change";
    return got;
  }

  void save(const Shot& shot, const std::string& name) {
    shot.savePng(captureDir(*prog) + "/" + name + ".png");
  }
  void saveWindow(const std::string& name) { save(s->capture(Rect{0, 0, 700, 550}), name); }

  // Clicks the button `id` and returns the picture presented once its
  // command has run; it must differ from `shown`, the picture before.
  Shot pressFor(int id, const Shot& shown) {
    int c = command(id);
    Shot got = frameAfter(c, commandLine(id));
    EXPECT_GT(differing(got, shown), 50) << "command " << id << " did not change the picture";
    return got;
  }

  bool touchesEdge(const Shot& sh, RGB background) {
    Rect e = extent(sh, background);
    return e.w > 0 && (e.x <= 2 || e.y <= 2 || e.x + e.w >= sh.width() - 2 || e.y + e.h >= sh.height() - 2);
  }
  // Presses "Zoom -" until nothing of the model touches the canvas's edges,
  // as a user would; `presses` receives how many it took.
  Shot zoomOutUntilFramed(Shot sh, RGB background, int* presses) {
    *presses = 0;
    while (touchesEdge(sh, background) && *presses < 15) {
      sh = pressFor(kZoomOut, sh);
      ++*presses;
    }
    return sh;
  }

  // The model fills a fair part of the canvas and nothing touches its edges
  // (a model clipped by the window or the near/far planes does).
  void expectFramed(const Shot& sh, RGB background, const char* what) {
    SCOPED_TRACE(what);
    Rect e = extent(sh, background);
    EXPECT_GT(e.x, 2);
    EXPECT_GT(e.y, 2);
    EXPECT_LT(e.x + e.w, sh.width() - 2);
    EXPECT_LT(e.y + e.h, sh.height() - 2);
    EXPECT_TRUE(e.w > sh.width() / 4 || e.h > sh.height() / 3)
        << "the model is small: " << e.w << " x " << e.h << " in " << sh.width() << " x " << sh.height();
  }

  // Names the step that failures are reported under.
  void step(const char* name) {
    trace.reset();
    trace.emplace(__FILE__, __LINE__, name);
  }

  ovfiles::ScratchFolder scratch{"osv-workflows"};
  const std::string dir = scratch.path();
  const Program* prog = nullptr;
  const Toolkit* tk = nullptr;
  std::unique_ptr<Session> s;
  Rect canvas;
  std::optional<testing::ScopedTrace> trace;
};

// Each workflow on each program.
class Workflows : public WorkflowBase, public ::testing::WithParamInterface<Program> {
 protected:
  void start() { WorkflowBase::start(GetParam()); }
};

// A .vol with its .van and .cfg: open, play, stop, step, the progress slider,
// zoom and rotation, four views, a new background, Save Config, Close, Exit.
TEST_P(Workflows, AnimationOfTheBuildingFromOpenToExit) {
  start();
  const std::string cfgBefore = slurp(dir + "/building.cfg");
  const int area = canvas.w * canvas.h;

  step("open building.vol with its animation");
  int m = s->mark();
  chooseMenu(kMenuFile, kOpenAnim);
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(pickFile(m, "Open file", "building.vol", &at));
  EXPECT_EQ(s->find("item", "filter")->text, "*.vol");
  EXPECT_EQ(statusAfter(at), "Anim - Number of images= 250");
  // The view of building.cfg, presented once the file was chosen.
  Shot opened = frameAfter(lineOf(at), "opening building.vol");
  expectNoDialog(at);  // the configuration file was read: no notice
  State atOpen = stateAfter(lineOf(at), [](const State& st) { return st.kind == "anim"; }, "the model");
  EXPECT_EQ(atOpen.images, 250);
  EXPECT_FALSE(atOpen.playing);
  save(opened, "building-anim-opened");
  EXPECT_GT(lit(opened, kBlack), area / 10) << "the building is not shown";
  EXPECT_TRUE(released(kStartStop));
  // The example's view frames the whole building.
  expectFramed(opened, kBlack, "building.cfg's view");
  Shot unclipped = opened;

  step("centre");
  Shot centred = pressFor(kCentre, unclipped);
  save(centred, "building-anim-centred");
  // Centring fits the box's diagonal to the canvas's width only: the tall
  // building overflows the wide canvas until zoomed out.
  int presses = 0;
  centred = zoomOutUntilFramed(centred, kBlack, &presses);
  RecordProperty("zoom_out_after_centring", presses);
  save(centred, "building-anim-framed");
  expectFramed(centred, kBlack, "building centred");
  auto roof = [](RGB p) { return p.r > p.g + 40 && p.g > p.b + 20; };  // brown, lit
  EXPECT_GT(centred.countWhere(Rect{0, 0, canvas.w, canvas.h}, roof), 2000) << "no roof";
  auto floor = commonest(centred, isGrey);
  EXPECT_GT(floor.second, 5000) << "no floors";

  step("play with LOOP");
  s->click(control(kLoop));
  Rect progress = control(kProgress);
  Shot sliderAtStart = s->capture(progress);
  s->click(control(kStartStop));
  Shot play1 = changed(centred);
  Shot play2 = changed(play1);
  save(play1, "building-anim-play1");
  save(play2, "building-anim-play2");
  EXPECT_TRUE(s->waitPixels(progress, [&](const Shot& sh) { return differing(sh, sliderAtStart) > 10; }))
      << "the progress slider did not move";

  step("stop");
  int stopAt = command(kStartStop);
  State halt = stateAfter(stopAt, stopped, "the animation stopped");
  ASSERT_TRUE(waitReleased(kStartStop)) << "Start/Stop did not release";
  if (halt.image == halt.images) {  // Next would start over: one back first
    command(kPrevious);
    halt = stateAfter(halt.line + 1, [&](const State& st) { return st.image == halt.images - 1; }, "image 249");
  }
  // The image reached when the animation stopped: drawn and presented by the
  // clock tick that reached it, before the stop.
  Shot stopped = s->capture(canvas);

  step("step forward and back");
  int nextAt = command(kNext);
  Shot next = frameAfter(nextAt, "Next Frame");
  State afterNext = stateAfter(nextAt, [](const State&) { return true; }, "the image after Next Frame");
  EXPECT_EQ(afterNext.image, halt.image + 1) << "the animation went on after Stop";
  EXPECT_FALSE(afterNext.playing);
  for (const State& st : s->statesAfter(halt.line + 1))
    if (st.line < nextAt) ADD_FAILURE() << "the image changed after Stop: " << s->lines()[st.line];
  EXPECT_GT(differing(next, stopped), 0) << "Next Frame did not change the picture";
  int prevAt = command(kPrevious);
  Shot back = frameAfter(prevAt, "Previous Frame");
  EXPECT_EQ(stateAfter(prevAt, [](const State&) { return true; }, "the image after Previous Frame").image,
            halt.image);
  EXPECT_EQ(differing(back, stopped), 0) << "Previous Frame did not come back to the image shown before";

  step("drag the progress slider");
  // To the middle: about image 125; past the left end: image 1, the building at rest.
  State mid;
  Shot middle = dragProgress(progress, progress.x + progress.w - 4, progress.x + progress.w / 2, &mid);
  EXPECT_GT(mid.image, 250 / 4) << "the slider did not stop near the middle";
  EXPECT_LT(mid.image, 250 * 3 / 4) << "the slider did not stop near the middle";
  EXPECT_GT(differing(middle, centred), 50);
  save(middle, "building-anim-slider-middle");
  State left;
  Shot atLeft = dragProgress(progress, progress.x + progress.w / 2, progress.x - 30, &left);
  EXPECT_EQ(left.image, 1) << "the slider at its left end does not show image 1";
  EXPECT_EQ(differing(atLeft, centred), 0) << "the slider at its left end does not show image 1";
  save(atLeft, "building-anim-slider-left");
  EXPECT_TRUE(released(kStartStop));

  step("zoom in and out");
  Rect before = extent(centred, kBlack);
  Shot zoomed = centred;
  for (int i = 0; i < 3; ++i) zoomed = pressFor(kZoomIn, zoomed);
  save(zoomed, "building-anim-zoomed");
  Rect after = extent(zoomed, kBlack);
  EXPECT_GT(after.w, before.w * 5 / 4) << "Zoom + did not enlarge the building";
  Shot unzoomed = zoomed;
  for (int i = 0; i < 3; ++i) unzoomed = pressFor(kZoomOut, unzoomed);
  after = extent(unzoomed, kBlack);
  EXPECT_NEAR(after.w, before.w, 3) << "Zoom - did not undo Zoom +";
  EXPECT_NEAR(after.h, before.h, 3);

  step("rotate");
  Shot rotated = pressFor(kThetaPlus, unzoomed);
  rotated = pressFor(kThetaPlus, rotated);
  rotated = pressFor(kPhiMinus, rotated);
  save(rotated, "building-anim-rotated");
  expectFramed(rotated, kBlack, "building rotated");
  // Seen from lower down, the floors face the light differently: another shade.
  auto floorNow = commonest(rotated, isGrey);
  EXPECT_GT(floorNow.second, 2000);
  EXPECT_NE(floorNow.first, floor.first) << "the floors kept their shade when turned: no lighting";

  step("four views");
  Shot four = pressFor(kMulti, rotated);
  save(four, "building-anim-four-views");
  int hw = four.width() / 2, hh = four.height() / 2;
  for (Rect q : {Rect{0, 0, hw, hh}, Rect{hw, 0, hw, hh}, Rect{0, hh, hw, hh}, Rect{hw, hh, hw, hh}})
    // Centring holds the whole building in each quarter: the side views show
    // its frame edge-on, a few lines over a fiftieth to an eightieth of the quarter.
    EXPECT_GT(four.countNot(q, kBlack), hw * hh / 80) << "an empty view at " << q.x << "," << q.y;

  step("background colour");
  m = s->mark();
  chooseMenu(kMenuOptions, kBackground);
  ASSERT_GE(s->waitItem("ready", "dialog", m), 0) << "the colour dialog did not open";
  const Item* up = s->find("spinup", "0");
  ASSERT_NE(up, nullptr);
  Rect upRect = up->r;
  for (int i = 0; i < 9; ++i) s->click(upRect);  // "Light Blue"
  m = s->mark();
  s->click(s->find("control", "32152")->r);
  int closed = s->waitItem("closed", "dialog", m);
  ASSERT_GE(closed, 0);
  EXPECT_EQ(s->item(closed).text, "dialog 32152");
  command(kCentre);  // a redraw shows the new background
  auto isLightBlue = [](RGB p) { return p.r < 8 && std::abs(p.g - 128) < 4 && p.b > 250; };
  ASSERT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) {
    return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, isLightBlue) > sh.width() * sh.height() / 2;
  })) << "the background did not turn light blue";
  saveWindow("building-anim-window");

  step("save the configuration");
  m = s->mark();
  chooseMenu(kMenuFile, kSaveConfig);
  std::string cfg = waitFile(dir + "/building.cfg", [&](const std::string& t) { return t != cfgBefore && complete(t); });
  expectNoDialog(m);
  EXPECT_NE(cfg, cfgBefore);
  EXPECT_EQ(configValue(cfg, "_COULEUR_FOND"), 9) << cfg;
  EXPECT_NE(configValue(cfg, "_THETA"), configValue(cfgBefore, "_THETA")) << cfg;
  EXPECT_NE(configValue(cfg, "_PHI"), configValue(cfgBefore, "_PHI")) << cfg;

  step("close");
  m = s->mark();
  int closeFrom = s->lineMark();
  chooseMenu(kMenuFile, kClose);
  int closeAt = s->waitLine(commandLine(kClose), closeFrom);
  ASSERT_GE(closeAt, 0) << "Close did not arrive";
  // Back to black with the marker alone, fitted to the view.
  Shot closedShot = frameAfter(closeAt, "Close");
  EXPECT_GT(closedShot.countWhere(Rect{0, 0, canvas.w, canvas.h}, [](RGB p) { return p == kBlack; }), area * 9 / 10)
      << "Close did not clear the model and the background";
  save(closedShot, "building-anim-closed");
  EXPECT_GT(lit(closedShot, kBlack), 200) << "the marker is gone";
  EXPECT_EQ(closedShot.countWhere(Rect{0, 0, canvas.w, canvas.h}, isGrey), 0) << "floors are still drawn";
  EXPECT_EQ(statusAfter(m), "No application yet") << "Close left the model's text in the status bar";

  step("exit");
  chooseMenu(kMenuFile, kExit);
  EXPECT_EQ(s->waitExit(), 0);
}

// A .vol with its .vmo: the frame's two modes by "&Load mode...", then the
// building replacing it, playing its first mode.
TEST_P(Workflows, ModeFilesAndLoadMode) {
  start();
  step("open frame.vol with its modes");
  int m = s->mark();
  chooseMenu(kMenuFile, kOpenModal);
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(pickFile(m, "Open file", "frame.vol", &at));
  EXPECT_EQ(statusAfter(at), modalText(12.5f, 0.02f));
  Shot frame = frameAfter(lineOf(at), "opening frame.vol");
  expectNoDialog(at);
  save(frame, "frame-mode1");
  expectFramed(frame, kBlack, "frame");
  auto red = [](RGB p) { return p.r > 150 && p.g < 40 && p.b < 40; };
  EXPECT_GT(frame.countWhere(Rect{0, 0, canvas.w, canvas.h}, red), 5000) << "the panel is not drawn";

  step("load mode 2");
  ASSERT_NO_FATAL_FAILURE(loadMode("2", &at));
  EXPECT_EQ(statusAfter(at), modalText(31.7f, 0.035f));
  expectNoDialog(at);

  step("mode 0, then a mode past the end of the file: the range told, mode 2 kept");
  ASSERT_NO_FATAL_FAILURE(loadMode("0", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Invalid mode number: choose 1 to 2"));
  EXPECT_EQ(statusAfter(at), modalText(31.7f, 0.035f));
  ASSERT_NO_FATAL_FAILURE(loadMode("7", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Invalid mode number: choose 1 to 2"));
  EXPECT_EQ(statusAfter(at), modalText(31.7f, 0.035f));

  step("open building.vol with its modes");
  m = s->mark();
  chooseMenu(kMenuFile, kOpenModal);
  ASSERT_NO_FATAL_FAILURE(pickFile(m, "Open file", "building.vol", &at));
  EXPECT_EQ(statusAfter(at), modalText(0.92f, 0.02f));
  Shot building = frameAfter(lineOf(at), "opening building.vol");
  expectNoDialog(at);
  int presses = 0;
  building = zoomOutUntilFramed(building, kBlack, &presses);
  save(building, "building-mode1");
  expectFramed(building, kBlack, "building");

  step("play mode 1");
  s->click(control(kLoop));
  s->click(control(kStartStop));
  Shot play1 = changed(building);
  Shot play2 = changed(play1);
  save(play1, "building-mode1-play1");
  save(play2, "building-mode1-play2");

  step("load mode 3 while playing");
  ASSERT_NO_FATAL_FAILURE(loadMode("3", &at));
  EXPECT_EQ(statusAfter(at), modalText(1.61f, 0.025f));
  EXPECT_FALSE(released(kStartStop)) << "loading a mode stopped the animation";
  Shot torsion1 = changed(play2);
  Shot torsion2 = changed(torsion1);
  save(torsion2, "building-mode3-play");
  stateAfter(command(kStartStop), stopped, "the animation stopped");
  ASSERT_TRUE(waitReleased(kStartStop));

  step("exit");
  chooseMenu(kMenuFile, kExit);
  EXPECT_EQ(s->waitExit(), 0);
}

// A universal pair in two selections, the notice between them; the second
// selection starts on the first file.
TEST_P(Workflows, UniversalPairInTwoSelections) {
  start();
  int m = s->mark();
  chooseMenu(kMenuFile, kOpenUniversal);
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(pickFile(m, "Open geometry file", "tower.unv", &at));
  EXPECT_EQ(s->find("item", "filter")->text, "*.unv;*.uff");
  std::vector<std::string> rows;
  for (const Item& r : s->all("row")) rows.push_back(r.text);
  EXPECT_EQ(rows, (std::vector<std::string>{"../", "plate_frf.unv", "plate_time.unv", "tower.unv", "tower_complex.unv"}));

  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Now choose the uff modal file", &at));
  int second = s->waitItem("ready", "dialog", at);
  ASSERT_GE(second, 0) << "no second selection";
  std::string geometry = fs::canonical(dir).string() + "/tower.unv";
  EXPECT_EQ(s->find("item", "field")->text, geometry) << "the second selection does not start on the first file";
  EXPECT_EQ(s->find("item", "filter")->text, "*.unv;*.uff");
  ASSERT_NO_FATAL_FAILURE(pickFile(second - 1, "Open modal file", "tower_complex.unv", &at));

  std::string status = statusAfter(at);
  Shot tower = frameAfter(lineOf(at), "opening the universal pair");
  expectNoDialog(at);
  float f = 0, d = 0;
  ASSERT_EQ(std::sscanf(status.c_str(), "Modal - Freq(Hz)=%f Damp(%%)=%f", &f, &d), 2) << status;
  EXPECT_NEAR(f, 1.2, 0.01);
  EXPECT_NEAR(d, 1.0, 0.05);
  save(tower, "tower-mode1-centred");
  int presses = 0;
  tower = zoomOutUntilFramed(tower, kBlack, &presses);
  RecordProperty("zoom_out_after_opening", presses);
  save(tower, "tower-mode1");
  expectFramed(tower, kBlack, "tower");
  // The marker's red Y axis (with its letter) is about a fifth of the
  // model's diagonal, here nearly its height: not the unit-size marker.
  Rect yAxis = extentWhere(tower, [](RGB p) { return p.r > 150 && p.g < 90 && p.b < 90; });
  double axis = std::hypot(yAxis.w, yAxis.h), height = extent(tower, kBlack).h;
  EXPECT_GT(axis, height * 0.12) << "the marker was not scaled to the model";
  EXPECT_LT(axis, height * 0.35) << "the marker was not scaled to the model";

  step("play");
  s->click(control(kLoop));
  s->click(control(kStartStop));
  Shot play1 = changed(tower);
  Shot play2 = changed(play1);
  save(play1, "tower-mode1-play1");
  save(play2, "tower-mode1-play2");
  stateAfter(command(kStartStop), stopped, "the animation stopped");
  ASSERT_TRUE(waitReleased(kStartStop));

  step("load mode 2");
  ASSERT_NO_FATAL_FAILURE(loadMode("2", &at));
  status = statusAfter(at);
  ASSERT_EQ(std::sscanf(status.c_str(), "Modal - Freq(Hz)=%f Damp(%%)=%f", &f, &d), 2) << status;
  EXPECT_NEAR(f, 1.25, 0.01);
  EXPECT_NEAR(d, 1.1, 0.05);

  step("thinner edges");
  // At its full height the slender tower's lattice looks solid; thinner
  // edges open it. (The picture now: the reply box has closed and everything
  // sent has been handled; the first press must change it.)
  ASSERT_TRUE(sync());
  Shot thick = s->capture(canvas);
  Shot thin = pressFor(kEdgesThinner, thick);
  thin = pressFor(kEdgesThinner, thin);
  thin = pressFor(kEdgesThinner, thin);
  Shot close = thin;
  for (int i = 0; i < 8; ++i) close = pressFor(kZoomIn, close);
  save(close, "tower-closeup");
  // Across the middle of the close-up, the lattice shows the background
  // between its members.
  Rect e = extent(close, kBlack);
  int gaps = 0;
  for (int y = e.y + e.h / 3; y < e.y + e.h * 2 / 3; ++y)
    for (int x = e.x + 1; x < e.x + e.w; ++x) gaps += close.at(x - 1, y) != kBlack && close.at(x, y) == kBlack;
  EXPECT_GT(gaps, e.h / 3) << "the lattice looks solid";
  for (int i = 0; i < 8; ++i) close = pressFor(kZoomOut, close);

  step("four views");
  Shot four = pressFor(kMulti, close);
  save(four, "tower-four-views");
  auto blue = [](RGB p) { return p.b > 120 && p.r < 60 && p.g < 60; };
  int hw = four.width() / 2, hh = four.height() / 2;
  for (Rect q : {Rect{0, 0, hw, hh}, Rect{hw, 0, hw, hh}, Rect{0, hh, hw, hh}, Rect{hw, hh, hw, hh}})
    EXPECT_GT(four.countWhere(q, blue), 100) << "no tower in the view at " << q.x << "," << q.y;

  step("save the configuration beside the geometry file");
  ASSERT_FALSE(fs::exists(dir + "/tower.cfg"));
  m = s->mark();
  chooseMenu(kMenuFile, kSaveConfig);
  std::string cfg = waitFile(dir + "/tower.cfg", complete);
  expectNoDialog(m);
  EXPECT_FALSE(std::isnan(configValue(cfg, "_LARGEUR"))) << cfg;
  EXPECT_EQ(configValue(cfg, "_COULEUR_FOND"), 0);

  step("close and exit");
  chooseMenu(kMenuFile, kClose);
  // The marker's blue X axes stay; the tower's blue lattice goes.
  const int blueBefore = four.countWhere(Rect{0, 0, canvas.w, canvas.h}, blue);
  EXPECT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) {
    return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, blue) < blueBefore / 3;
  })) << "the tower is still drawn after Close";
  chooseMenu(kMenuFile, kExit);
  EXPECT_EQ(s->waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, Workflows, ::testing::ValuesIn(programs()), ProgramName());

#ifdef OSCIVISTA_MOTIF_EXE
// How far two canvases' pictures differ over the band they share, aligned on
// the centres of the regions compared.
struct Comparison {
  int compared = 0;   // pixels of the common band
  int lit = 0;        // pixels drawn (not background) in the first picture's band
  int exact = 0;      // pixels not exactly equal
  int differing = 0;  // pixels with no near colour within one pixel in the other picture
  int shape = 0;      // drawn pixels with nothing drawn within one pixel in the other picture, and
                      // the other way round
  Shot diff;          // the band: the first picture dimmed, differing pixels red (shape) or yellow
};

bool near(RGB a, RGB b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }

// A pixel of one picture has a match in the other when a pixel at most one
// away (either way) has nearly its colour: rasterisation and a half-pixel
// shift of the vertical centring move edges by one pixel, not more.
bool matched(const Shot& other, int x, int y, const std::function<bool(RGB)>& f) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int u = x + dx, v = y + dy;
      if (u >= 0 && v >= 0 && u < other.width() && v < other.height() && f(other.at(u, v))) return true;
    }
  return false;
}
bool matched(RGB p, const Shot& other, int x, int y) {
  return matched(other, x, y, [p](RGB q) { return near(p, q); });
}

Comparison compareCentred(const Shot& a, const Rect& ra, const Shot& b, const Rect& rb) {
  Comparison c;
  int w = std::min(ra.w, rb.w), h = std::min(ra.h, rb.h);
  Shot ca = crop(a, Rect{ra.x + (ra.w - w) / 2, ra.y + (ra.h - h) / 2, w, h});
  Shot cb = crop(b, Rect{rb.x + (rb.w - w) / 2, rb.y + (rb.h - h) / 2, w, h});
  c.diff = Shot(w, h);
  c.compared = w * h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      RGB pa = ca.at(x, y), pb = cb.at(x, y);
      auto drawn = [](RGB p) { return p != kBlack; };
      c.lit += drawn(pa);
      c.exact += pa != pb;
      bool bad = pa != pb && (!matched(pa, cb, x, y) || !matched(pb, ca, x, y));
      bool shape = (drawn(pa) && !matched(cb, x, y, drawn)) || (drawn(pb) && !matched(ca, x, y, drawn));
      c.differing += bad;
      c.shape += shape;
      c.diff.set(x, y, shape ? RGB{255, 0, 0} : bad ? RGB{255, 255, 0} : RGB{pa.r / 3, pa.g / 3, pa.b / 3});
    }
  return c;
}

// Two pictures side by side, on a white gap.
Shot sideBySide(const Shot& a, const Shot& b) {
  const int gap = 10;
  Shot out(a.width() + gap + b.width(), std::max(a.height(), b.height()));
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.set(x, y, RGB{255, 255, 255});
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) out.set(x, y, a.at(x, y));
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out.set(a.width() + gap + x, y, b.at(x, y));
  return out;
}

// Both programs led through the same steps show the same picture in their
// canvases; around it, each toolkit draws its own window.
class SamePicture : public WorkflowBase {
 protected:
  struct Result {
    Rect canvas;
    Shot oneView, fourViews, window;
  };

  // Opens the building with its animation, steps three images on, turns,
  // zooms out and shows four views; then leaves.
  void run(const Program& p, Result* out) {
    // Commands are traced: each step is seen to arrive.
    ASSERT_NO_FATAL_FAILURE(start(p));
    const std::string name = p.name;
    step((name + ": open building.vol with its animation").c_str());
    int m = s->mark();
    chooseMenu(kMenuFile, kOpenAnim);
    int at = 0;
    ASSERT_NO_FATAL_FAILURE(pickFile(m, "Open file", "building.vol", &at));
    EXPECT_EQ(statusAfter(at), "Anim - Number of images= 250");
    expectNoDialog(at);
    step((name + ": five images on").c_str());
    // Five: one image alone moves the building by less than a pixel.
    for (int i = 0; i < 5; ++i) ASSERT_GE(command(kNext), 0);
    step((name + ": turn and zoom out").c_str());
    int last = -1;
    for (int id : {kThetaPlus, kPhiMinus, kZoomOut}) ASSERT_GE(last = command(id), 0);
    out->oneView = frameAfter(last, "the last step");
    save(out->oneView, "same-steps-one-view");
    step((name + ": four views").c_str());
    out->fourViews = frameAfter(command(kMulti), "four views");
    save(out->fourViews, "same-steps-four-views");
    const Item* w = s->find("window");
    ASSERT_NE(w, nullptr);
    out->window = s->capture(w->r);
    save(out->window, "same-steps-window");
    out->canvas = canvas;
    chooseMenu(kMenuFile, kExit);
    EXPECT_EQ(s->waitExit(), 0);
    s.reset();
  }


  // The pictures of one region in each canvas agree. Canvases of one size
  // give the same pixels. Otherwise edges may move by a pixel, and where
  // lines lie on faces (floor edges) or faces are seen edge-on, which one
  // wins a pixel changes with the viewport's height: so the drawn shape must
  // agree within a pixel but for a few such lines, and the colours (checked
  // where `colours`) but for those pixels.
  void expectSame(const Shot& a, const Rect& ra, const Shot& b, const Rect& rb, const std::string& name,
                  bool colours) {
    SCOPED_TRACE(name);
    Comparison c = compareCentred(a, ra, b, rb);
    c.diff.savePng(Session::artefactDir() + "/same-steps-" + name + "-diff.png");
    RecordProperty(name + "_lit", c.lit);
    RecordProperty(name + "_exact", c.exact);
    RecordProperty(name + "_differing", c.differing);
    RecordProperty(name + "_shape", c.shape);
    const std::string see = "; see captures/same-steps-" + name + "-diff.png (red: shape, yellow: colour)";
    // Something is drawn in the band, or the comparison would prove nothing.
    EXPECT_GT(c.lit, c.compared / 100) << "little is drawn: the comparison shows nothing";
    if (ra.h == rb.h) {
      EXPECT_EQ(c.exact, 0) << "canvases of one size, different pixels" << see;
      return;
    }
    EXPECT_LE(c.shape, c.lit / 5) << c.shape << " of " << c.lit << " drawn pixels have no match" << see;
    if (colours) {
      EXPECT_LE(c.differing, c.lit / 6) << c.differing << " of " << c.lit << " drawn pixels differ in colour" << see;
    }
  }
};

TEST_F(SamePicture, SameStepsShowTheSameCanvasPictureInBothPrograms) {
  const std::vector<Program> all = programs();
  ASSERT_EQ(all.size(), 2u);
  Result athena, motif;
  ASSERT_NO_FATAL_FAILURE(run(all[0], &athena));
  ASSERT_NO_FATAL_FAILURE(run(all[1], &motif));
  trace.reset();
  sideBySide(athena.window, motif.window).savePng(Session::artefactDir() + "/same-steps-windows.png");
  RecordProperty("canvas_athena", std::to_string(athena.canvas.w) + "x" + std::to_string(athena.canvas.h));
  RecordProperty("canvas_motif", std::to_string(motif.canvas.w) + "x" + std::to_string(motif.canvas.h));

  // Menu bars and button rows may differ in height between the toolkits;
  // the canvases take the window's width in both.
  ASSERT_EQ(athena.canvas.w, motif.canvas.w) << "the canvases differ in width: the pictures cannot agree";
  const int w = athena.canvas.w;
  expectSame(athena.oneView, Rect{0, 0, w, athena.canvas.h}, motif.oneView, Rect{0, 0, w, motif.canvas.h},
             "one-view", true);
  // Each of the four views is centred in its own quarter (GL's rows count
  // from the bottom: the lower views take the bottom h/2 rows). Three of
  // them look along an axis, with the floors edge-on: shapes only.
  auto quarters = [w](int h) {
    int w2 = w / 2, h2 = h / 2;
    return std::vector<Rect>{Rect{0, h - 2 * h2, w2, h2}, Rect{w2, h - 2 * h2, w2, h2}, Rect{0, h - h2, w2, h2},
                             Rect{w2, h - h2, w2, h2}};
  };
  std::vector<Rect> qa = quarters(athena.canvas.h), qm = quarters(motif.canvas.h);
  const char* names[] = {"top-left", "top-right", "bottom-left", "bottom-right"};
  for (int i = 0; i < 4; ++i) expectSame(athena.fourViews, qa[i], motif.fourViews, qm[i], names[i], false);
}
#endif

}  // namespace
