// End-to-end: the pointer and the keys in the canvas of both programs, with
// real X input: a drag turns the model and a drag back restores it, the wheel
// zooms in and out, a middle drag pans, Save Config keeps what the mouse did;
// and the building without a view file and the tower open whole in windows
// of several shapes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const RGB kBlack{0, 0, 0};
enum { kMenuFile = 32000, kOpenAnim = 32101, kOpenUniversal = 103, kSaveConfig = 32103, kStatus = 152 };

// The building drawn, and drawn again wherever a dialog was: no pixel of a
// window's face is left in the canvas.
bool shown(const Shot& sh) {
  return lit(sh) > sh.width() * sh.height() / 12 &&
         sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, [](RGB p) { return p == kFace; }) == 0;
}

Rect extent(const Shot& sh) {
  int x0 = sh.width(), y0 = sh.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < sh.height(); ++y)
    for (int x = 0; x < sh.width(); ++x)
      if (sh.at(x, y) != kBlack) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return Rect{};
  return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}


class Pointer : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    for (const char* f : {"building.vol", "building.van", "building.cfg", "tower.unv"})
      fs::copy_file(fs::path(EXAMPLES_DIR) / f, fs::path(dir) / f);
  }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  void start(std::vector<std::string> args = {}) {
    s = std::make_unique<Session>(GetParam().exe, args, dir);
    ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas));
  }

  void chooseMenu(int titleId, int entryId) { e2e::chooseMenu(*s, titleId, entryId); }

  // In the file selector opened after line `from`: clicks the row `name`, then OK.
  void pickFile(int from, const std::string& name, int* closedAt) {
    e2e::pickFile(*s, from, name, closedAt, fs::canonical(dir).string());
  }

  void acknowledge(int from, const std::string& text, int* closedAt) { e2e::acknowledge(*s, from, text, closedAt); }

  // Opens building.vol; `withoutCfg`: its view file was removed first.
  void openBuilding(bool withoutCfg) {
    if (withoutCfg) fs::remove(fs::path(dir) / "building.cfg");
    int m = s->mark();
    chooseMenu(kMenuFile, kOpenAnim);
    int at = 0;
    ASSERT_NO_FATAL_FAILURE(pickFile(m, "building.vol", &at));
    if (withoutCfg) {
      ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Configuration (cfg) file not found or not conform", &at));
    }
    ASSERT_GE(s->waitString(kStatus, m), 0);
  }

  // Waits until a capture of the canvas passes `pred`; returns that capture.
  Shot waitFor(const std::function<bool(const Shot&)>& pred, const char* what) {
    Shot got;
    bool ok = s->waitPixels(canvas, [&](const Shot& sh) {
      got = sh;
      return pred(sh);
    });
    EXPECT_TRUE(ok) << what;
    return got;
  }

  void expectWhole(const Shot& sh, const std::string& what) {
    Rect e = extent(sh);
    ASSERT_GT(e.w, 0) << what;
    EXPECT_GT(e.x, 2) << what;
    EXPECT_GT(e.y, 2) << what;
    EXPECT_LT(e.x + e.w, sh.width() - 2) << what;
    EXPECT_LT(e.y + e.h, sh.height() - 2) << what;
    EXPECT_TRUE(e.w > sh.width() / 2 || e.h > sh.height() / 2) << what << ": small, " << e.w << " x " << e.h;
  }

  void save(const Shot& sh, const std::string& name) { sh.savePng(captureDir(GetParam()) + "/" + name + ".png"); }

  ovfiles::ScratchFolder scratch{"osv-pointer"};
  const std::string dir = scratch.path();
  std::unique_ptr<Session> s;
  Rect canvas;
};

}  // namespace

TEST_P(Pointer, DragWheelAndPanSteerTheViewAndSaveConfigKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::string cfgBefore = slurp(dir + "/building.cfg");
  ASSERT_NO_FATAL_FAILURE(openBuilding(false));
  // The view of building.cfg, once drawn.
  Shot opened = waitFor(shown, "building");
  const int cx = canvas.cx(), cy = canvas.cy();

  // Button 1 drag turns the model; dragging back restores the picture.
  s->drag(cx, cy, cx + 120, cy + 30, 10, 1);
  Shot turned = waitFor([&](const Shot& sh) { return differing(sh, opened) > 2000; }, "the drag did not turn it");
  save(turned, "pointer-turned");
  s->drag(cx + 120, cy + 30, cx, cy, 10, 1);
  waitFor([&](const Shot& sh) { return differing(sh, opened) < lit(opened) / 100; }, "dragging back did not restore it");

  // The wheel zooms in at the centre, and out again.
  const int lit0 = lit(opened);
  s->move(cx, cy);
  s->click(cx, cy, 4);
  s->click(cx, cy, 4);
  Shot zoomed = waitFor([&](const Shot& sh) { return lit(sh) > lit0 * 1.15; }, "the wheel did not zoom in");
  save(zoomed, "pointer-wheel-in");
  s->click(cx, cy, 5);
  s->click(cx, cy, 5);
  waitFor([&](const Shot& sh) { return differing(sh, opened) < lit0 / 100; }, "the wheel did not zoom back out");

  // A middle drag moves the model with the pointer.
  const Rect e0 = extent(opened);
  s->drag(cx, cy, cx + 60, cy, 6, 2);
  Shot panned = waitFor([&](const Shot& sh) { return std::abs(extent(sh).x - (e0.x + 60)) <= 3; },
                        "the middle drag did not move the model 60 pixels right");
  EXPECT_NEAR(extent(panned).y, e0.y, 3);
  save(panned, "pointer-panned");

  // Save Config after a mouse rotation writes the rotated eye.
  s->drag(cx, cy, cx - 80, cy, 8, 1);
  waitFor([&](const Shot& sh) { return differing(sh, panned) > 2000; }, "the second drag did not turn it");
  chooseMenu(kMenuFile, kSaveConfig);
  std::string cfg;
  for (int i = 0; i < 100; ++i) {
    cfg = slurp(dir + "/building.cfg");
    if (cfg != cfgBefore && !std::isnan(configValue(cfg, "_COULEUR_FOND"))) break;
    usleep(50000);
  }
  const double theta0 = configValue(cfgBefore, "_THETA"), theta1 = configValue(cfg, "_THETA");
  // 80 pixels to the left on a canvas canvas.h high: 80/h of half a turn.
  EXPECT_NEAR(theta1 - theta0, 80.0 * M_PI / canvas.h, 1e-3) << cfg;
  EXPECT_NEAR(configValue(cfg, "_PHI"), configValue(cfgBefore, "_PHI"), 1e-4) << cfg;
  const double c0x = configValue(cfgBefore, "_CENTER_X"), c1x = configValue(cfg, "_CENTER_X");
  const double c0y = configValue(cfgBefore, "_CENTER_Y"), c1y = configValue(cfg, "_CENTER_Y");
  EXPECT_GT(std::hypot(c1x - c0x, c1y - c0y), 1e-3) << "the pan is kept too: " << cfg;
}

TEST_P(Pointer, ArrowKeysAndPlusMinusInTheCanvas) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(openBuilding(false));
  Shot opened = waitFor(shown, "building");
  s->move(canvas.cx(), canvas.cy());
  const int lit0 = lit(opened);
  s->key("plus");
  s->key("KP_Add");
  waitFor([&](const Shot& sh) { return lit(sh) > lit0 * 1.1; }, "+ did not zoom in");
  s->key("minus");
  s->key("KP_Subtract");
  waitFor([&](const Shot& sh) { return differing(sh, opened) < lit0 / 100; }, "- did not zoom back");
  s->key("Left");
  waitFor([&](const Shot& sh) { return differing(sh, opened) > 2000; }, "Left did not turn it");
  s->key("Right");
  waitFor([&](const Shot& sh) { return differing(sh, opened) < lit0 / 100; }, "Right did not turn it back");
}

// Opened without a view file, the building fills the canvas whole at once,
// in a wide, a tall and a near-square window; so does the tower.
TEST_P(Pointer, ModelsOpenWholeInWindowsOfAnyShape) {
  struct Shape {
    const char* name;
    const char* geometry;
  };
  const Shape shapes[] = {{"wide", "1000x500"}, {"tall", "520x760"}, {"default", nullptr}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::vector<std::string> args;
    if (shape.geometry) args = {"-geometry", shape.geometry};
    fs::copy_file(fs::path(EXAMPLES_DIR) / "building.cfg", fs::path(dir) / "building.cfg",
                  fs::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(start(args));
    ASSERT_NO_FATAL_FAILURE(openBuilding(true));
    Shot building = waitFor(shown, "building");
    save(building, std::string("building-no-cfg-") + shape.name);
    expectWhole(building, std::string("building ") + shape.name);

    // The tower: geometry and modes from the same universal file.
    int m = s->mark();
    chooseMenu(kMenuFile, kOpenUniversal);
    int at = 0;
    ASSERT_NO_FATAL_FAILURE(pickFile(m, "tower.unv", &at));
    ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Now choose the uff modal file", &at));
    ASSERT_NO_FATAL_FAILURE(pickFile(at, "tower.unv", &at));
    ASSERT_GE(s->waitString(kStatus, at), 0);
    Shot tower = waitFor(
        [&](const Shot& sh) {
          return differing(sh, building) > 1000 &&
                 sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, [](RGB p) { return p == kFace; }) == 0;
        },
        "tower");
    save(tower, std::string("tower-") + shape.name);
    expectWhole(tower, std::string("tower ") + shape.name);
    s.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Both, Pointer, ::testing::ValuesIn(programs()), ProgramName());
