// End-to-end workflows of oscivista (Athena) and oscivista-motif (Motif) on
// the example models, under Xvfb and driven only by real X input: opening each
// kind of model through the File menu and the file selector, playing,
// stepping, the progress slider, zoom and rotation, the four-view layout, the
// background colour, loading a mode, saving the view configuration, closing
// and leaving; and both programs led through the same steps to the same
// picture in their canvases.
#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp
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

std::string modalText(float frequency, float damping) {
  char text[96];
  std::snprintf(text, sizeof text, "Modal - Freq(Hz)=%8.4f Damp(%%)=%8.4f", frequency, damping * 100.f);
  return text;
}

int differing(const Shot& a, const Shot& b) {
  if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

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

int lit(const Shot& sh, RGB background) { return sh.countNot(Rect{0, 0, sh.width(), sh.height()}, background); }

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

// A private copy of the examples: the program writes configuration files
// beside the models, and the source tree must stay untouched.
std::string copyExamples() {
  char tmpl[] = "/tmp/osv-workflows-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  for (const auto& e : fs::directory_iterator(EXAMPLES_DIR)) {
    std::string ext = e.path().extension().string();
    if (ext == ".vol" || ext == ".van" || ext == ".vmo" || ext == ".cfg" || ext == ".unv")
      fs::copy_file(e.path(), fs::path(dir) / e.path().filename());
  }
  return dir;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The number after `key` in a configuration text, NaN when absent.
double configValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string word;
  while (in >> word)
    if (word == key) {
      double v;
      if (in >> v) return v;
    }
  return NAN;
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
  void SetUp() override { dir = copyExamples(); }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
    if (!HasFailure()) fs::remove_all(dir);  // kept after a failure, to look at
    else std::printf("model folder kept: %s\n", dir.c_str());
  }

  void start(const Program& p, std::vector<std::string> args = {}) {
    prog = &p;
    tk = p.toolkit;
    s = std::make_unique<Session>(p.exe, args, dir);
    ASSERT_TRUE(s->ok()) << "could not start Xvfb or the program";
    ASSERT_GE(s->waitItem("ready", "window"), 0) << "the window never reported its layout";
    const Item* c = s->find("canvas");
    ASSERT_NE(c, nullptr);
    canvas = c->r;
    ASSERT_TRUE(s->waitPixels(canvas, [](const Shot& sh) { return lit(sh, kBlack) > 50; }))
        << "the marker was never drawn";
  }

  Rect control(int id) {
    const Item* it = s->find("control", std::to_string(id));
    EXPECT_NE(it, nullptr) << "no control " << id;
    return it ? it->r : Rect{};
  }
  bool released(int id) { return tk->released(s->capture(control(id))); }
  bool waitReleased(int id) {
    return s->waitPixels(control(id), [&](const Shot& sh) { return tk->released(sh); }, 5000);
  }

  void chooseMenu(int titleId, int entryId) {
    const Item* title = s->find("menu", std::to_string(titleId));
    ASSERT_NE(title, nullptr);
    int m = s->mark();
    s->click(title->r);
    ASSERT_GE(s->waitItem("ready", "menu", m), 0) << "menu " << titleId << " did not open";
    const Item* e = s->find("entry", std::to_string(entryId));
    ASSERT_NE(e, nullptr) << "no entry " << entryId;
    s->move(e->r.cx(), e->r.cy() - 1);
    s->click(e->r);
  }

  // In an open file selector: checks its caption, clicks the row `name` and
  // OK; the selector must close with that file chosen. `closedAt` receives
  // the index of its "closed" line, from which what follows is awaited.
  void pickFile(int from, const std::string& caption, const std::string& name, int* closedAt) {
    int d = s->waitItem("ready", "dialog", from);
    ASSERT_GE(d, 0) << "no file selector";
    ASSERT_EQ(s->find("dialog")->text, "File Select");
    EXPECT_EQ(s->find("item", "caption")->text, caption);
    EXPECT_EQ(s->find("item", "folder")->text, fs::canonical(dir).string());
    // The rows reported with this selector: after its "dialog" line.
    int first = d;
    while (first > 0 && s->item(first).kind != "dialog") --first;
    const Item* row = nullptr;
    std::vector<Item> rows;
    for (int i = first; i < s->mark(); ++i) {
      const Item& it = s->item(i);
      if (it.kind == "row") rows.push_back(it);
    }
    for (const Item& r : rows)
      if (r.text == name) row = &r;
    ASSERT_NE(row, nullptr) << "no row " << name;
    Rect rr = row->r;
    s->click(rr.cx(), rr.cy());
    int m = s->mark();
    s->click(s->find("item", "ok")->r);
    int c = s->waitItem("closed", "File Select", m);
    ASSERT_GE(c, 0) << "the selector did not close";
    EXPECT_EQ(s->item(c).text, "File Select ok 0 " + fs::canonical(dir).string() + "/" + name);
    *closedAt = c;
  }

  // Waits for a notice with this text and closes it with its OK button;
  // `closedAt` (when given) receives the index of its "closed" line.
  void acknowledge(int from, const std::string& text, int* closedAt = nullptr) {
    int d = s->waitItem("ready", "dialog", from);
    ASSERT_GE(d, 0) << "no notice \"" << text << "\"";
    ASSERT_EQ(s->find("dialog")->text, "Notice");
    EXPECT_EQ(s->find("item", "message")->text, text);
    int m = s->mark();
    s->click(s->find("item", "ok")->r);
    int c = s->waitItem("closed", "Notice", m);
    ASSERT_GE(c, 0) << "the notice did not close";
    if (closedAt) *closedAt = c;
  }
  void expectNoDialog(int from) {
    int d = s->waitItem("ready", "dialog", from, 400);
    EXPECT_EQ(d, -1) << "an unexpected dialog: " << (d >= 0 ? s->find("dialog")->text : "");
    if (d >= 0 && s->find("item", "message")) ADD_FAILURE() << "it says: " << s->find("item", "message")->text;
  }

  std::string statusAfter(int from) {
    int i = s->waitString(kStatus, from);
    EXPECT_GE(i, 0) << "the status bar was not set";
    return i >= 0 ? s->item(i).text : "";
  }

  // Options / "&Load mode...", typed answer, OK. `closedAt` receives the
  // index of the reply box's "closed" line.
  void loadMode(const std::string& answer, int* closedAt) {
    int m = s->mark();
    chooseMenu(kMenuOptions, kLoadMode);
    ASSERT_GE(s->waitItem("ready", "dialog", m), 0) << "no reply box";
    ASSERT_EQ(s->find("dialog")->text, "Reply");
    Rect field = s->find("item", "field")->r;
    s->move(field.cx(), field.cy());
    s->type(answer);
    m = s->mark();
    s->click(s->find("item", "ok")->r);
    int c = s->waitItem("closed", "Reply", m);
    ASSERT_GE(c, 0);
    EXPECT_EQ(s->item(c).text, "Reply ok " + answer);
    *closedAt = c;
  }

  // The canvas once its picture holds still (two captures in a row agree).
  Shot still() {
    Shot last = s->capture(canvas);
    bool ok = s->waitPixels(canvas, [&](const Shot& sh) {
      bool same = differing(sh, last) == 0;
      last = sh;
      return same;
    }, 5000);
    EXPECT_TRUE(ok) << "the picture never held still";
    return last;
  }
  // Waits for the canvas to differ from `from` in more than `pixels` pixels.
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

  // Clicks the button `id` and returns the picture it leads to, once still;
  // `shown` must be the picture on screen before the click.
  Shot pressFor(int id, const Shot& shown) {
    s->click(control(id));
    changed(shown);
    return still();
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

  std::string dir;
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
  expectNoDialog(at);  // the configuration file was read: no notice
  // The view of building.cfg.
  Shot opened = still();
  save(opened, "building-anim-opened");
  EXPECT_GT(lit(opened, kBlack), area / 10) << "the building is not shown";
  EXPECT_TRUE(released(kStartStop));
  // The example's view frames the whole building.
  expectFramed(opened, kBlack, "building.cfg's view");
  Shot unclipped = opened;

  step("centre");
  s->click(control(kCentre));
  Shot centred = changed(unclipped);
  centred = still();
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
  s->click(control(kStartStop));
  ASSERT_TRUE(waitReleased(kStartStop)) << "Start/Stop did not release";
  Shot stopped = still();
  EXPECT_FALSE(s->waitPixels(canvas, [&](const Shot& sh) { return differing(sh, stopped) > 0; }, 400))
      << "the picture still moves after Stop";

  step("step forward and back");
  s->click(control(kNext));
  Shot next = changed(stopped, 0);
  s->click(control(kPrevious));
  changed(next, 0);
  EXPECT_EQ(differing(still(), stopped), 0) << "Previous Frame did not come back to the image shown before";

  step("drag the progress slider");
  // To the middle: about image 125; past the left end: image 1, the building at rest.
  dragSlider(*s, *tk, progress, progress.x + progress.w - 4, progress.x + progress.w / 2);
  changed(stopped);
  Shot middle = still();
  EXPECT_GT(differing(middle, centred), 50);
  save(middle, "building-anim-slider-middle");
  dragSlider(*s, *tk, progress, progress.x + progress.w / 2, progress.x - 30);
  EXPECT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) { return differing(sh, centred) == 0; }, 5000))
      << "the slider at its left end does not show image 1";
  save(still(), "building-anim-slider-left");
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
    EXPECT_GT(four.countNot(q, kBlack), hw * hh / 50) << "an empty view at " << q.x << "," << q.y;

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
  s->click(control(kCentre));  // a redraw shows the new background
  auto isLightBlue = [](RGB p) { return p.r < 8 && std::abs(p.g - 128) < 4 && p.b > 250; };
  ASSERT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) {
    return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, isLightBlue) > sh.width() * sh.height() / 2;
  })) << "the background did not turn light blue";
  still();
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
  chooseMenu(kMenuFile, kClose);
  // Back to black with the marker alone, fitted to the view.
  ASSERT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) {
    return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, [](RGB p) { return p == kBlack; }) > area * 9 / 10;
  })) << "Close did not clear the model and the background";
  Shot closedShot = still();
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
  expectNoDialog(at);
  Shot frame = still();
  save(frame, "frame-mode1");
  expectFramed(frame, kBlack, "frame");
  auto red = [](RGB p) { return p.r > 150 && p.g < 40 && p.b < 40; };
  EXPECT_GT(frame.countWhere(Rect{0, 0, canvas.w, canvas.h}, red), 5000) << "the panel is not drawn";

  step("load mode 2");
  ASSERT_NO_FATAL_FAILURE(loadMode("2", &at));
  EXPECT_EQ(statusAfter(at), modalText(31.7f, 0.035f));
  expectNoDialog(at);

  step("mode 0, then a mode past the end of the file");
  ASSERT_NO_FATAL_FAILURE(loadMode("0", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Invalid mode number"));
  EXPECT_EQ(statusAfter(at), "Modal - No mode");
  ASSERT_NO_FATAL_FAILURE(loadMode("7", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Problem in vmo file"));
  EXPECT_EQ(statusAfter(at), "Modal - No mode");

  step("open building.vol with its modes");
  m = s->mark();
  chooseMenu(kMenuFile, kOpenModal);
  ASSERT_NO_FATAL_FAILURE(pickFile(m, "Open file", "building.vol", &at));
  EXPECT_EQ(statusAfter(at), modalText(0.92f, 0.02f));
  expectNoDialog(at);
  Shot building = still();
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
  s->click(control(kStartStop));
  ASSERT_TRUE(waitReleased(kStartStop));
  still();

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
  EXPECT_EQ(rows, (std::vector<std::string>{"../", "tower.unv", "tower_complex.unv"}));

  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Now choose the uff modal file", &at));
  int second = s->waitItem("ready", "dialog", at);
  ASSERT_GE(second, 0) << "no second selection";
  std::string geometry = fs::canonical(dir).string() + "/tower.unv";
  EXPECT_EQ(s->find("item", "field")->text, geometry) << "the second selection does not start on the first file";
  EXPECT_EQ(s->find("item", "filter")->text, "*.unv;*.uff");
  ASSERT_NO_FATAL_FAILURE(pickFile(second - 1, "Open modal file", "tower_complex.unv", &at));

  std::string status = statusAfter(at);
  expectNoDialog(at);
  float f = 0, d = 0;
  ASSERT_EQ(std::sscanf(status.c_str(), "Modal - Freq(Hz)=%f Damp(%%)=%f", &f, &d), 2) << status;
  EXPECT_NEAR(f, 1.2, 0.01);
  EXPECT_NEAR(d, 1.0, 0.05);
  Shot tower = still();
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
  s->click(control(kStartStop));
  ASSERT_TRUE(waitReleased(kStartStop));

  step("load mode 2");
  ASSERT_NO_FATAL_FAILURE(loadMode("2", &at));
  status = statusAfter(at);
  ASSERT_EQ(std::sscanf(status.c_str(), "Modal - Freq(Hz)=%f Damp(%%)=%f", &f, &d), 2) << status;
  EXPECT_NEAR(f, 1.25, 0.01);
  EXPECT_NEAR(d, 1.1, 0.05);

  step("thinner edges");
  // At its full height the slender tower's lattice looks solid; thinner
  // edges open it.
  Shot thick = still();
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
    ASSERT_NO_FATAL_FAILURE(start(p, {"-vDebug", "0x0402"}));
    const std::string name = p.name;
    step((name + ": open building.vol with its animation").c_str());
    int m = s->mark();
    chooseMenu(kMenuFile, kOpenAnim);
    int at = 0;
    ASSERT_NO_FATAL_FAILURE(pickFile(m, "Open file", "building.vol", &at));
    EXPECT_EQ(statusAfter(at), "Anim - Number of images= 250");
    expectNoDialog(at);
    settled();
    step((name + ": five images on").c_str());
    // Five: one image alone moves the building by less than a pixel.
    for (int i = 0; i < 5; ++i) ASSERT_NO_FATAL_FAILURE(command(kNext));
    step((name + ": turn and zoom out").c_str());
    for (int id : {kThetaPlus, kPhiMinus, kZoomOut}) ASSERT_NO_FATAL_FAILURE(command(id));
    out->oneView = settled();
    save(out->oneView, "same-steps-one-view");
    step((name + ": four views").c_str());
    ASSERT_NO_FATAL_FAILURE(command(kMulti));
    out->fourViews = settled();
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

  // Clicks the button `id` and waits for its command to arrive.
  void command(int id) {
    int from = (int)s->lines().size();
    s->click(control(id));
    ASSERT_GE(s->waitLine("myCmdWindow:WindowCommand(" + std::to_string(id) + ")", from), 0)
        << "command " << id << " did not arrive";
  }
  // The canvas once it has held the same picture for a while: commands
  // clicked in a row may still be drawing one after the other, and a loaded
  // machine draws slowly.
  Shot settled() {
    Shot last = s->capture(canvas);
    int same = 0;
    bool ok = s->waitPixels(canvas, [&](const Shot& sh) {
      same = differing(sh, last) == 0 ? same + 1 : 0;
      last = sh;
      return same >= 8;
    }, 10000);
    EXPECT_TRUE(ok) << "the picture never held still";
    return last;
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
