// End-to-end: the view kept across a resize of the main window, in both
// programs, with real X requests: a wider window adds room at the sides, a
// taller one shows the model as large as the canvas's width allows, and the
// model stays whole, where it was in the canvas, at the scale of the
// canvas's smaller side; back at its first size the window shows the first
// picture again.
#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const RGB kBlack{0, 0, 0};
enum { kMenuFile = 32000, kOpenAnim = 32101, kStatus = 152 };

bool isFace(RGB p) { return p == kFace; }

// The box of the pixels that are not background.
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

std::string describe(const Rect& r) {
  std::ostringstream o;
  o << r.w << " x " << r.h << " at " << r.x << "," << r.y;
  return o.str();
}

class Resize : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    for (const char* f : {"building.vol", "building.van", "building.cfg"})
      fs::copy_file(fs::path(EXAMPLES_DIR) / f, fs::path(dir) / f);
  }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  // The deepest window the X server shows at the canvas's centre: the GL area's own.
  Window canvasWindow(const Rect& at) {
    Display* d = s->dpy();
    const Window root = DefaultRootWindow(d);
    Window w = root;
    for (;;) {
      Window child = 0;
      int x = 0, y = 0;
      if (!XTranslateCoordinates(d, root, w, at.cx(), at.cy(), &x, &y, &child)) return 0;
      if (child == 0) return w == root ? 0 : w;
      w = child;
    }
  }

  // Where the canvas's window is now, in root coordinates.
  Rect where(Window w) {
    Display* d = s->dpy();
    Window root = 0, child = 0;
    int x = 0, y = 0, rx = 0, ry = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth)) return Rect{};
    XTranslateCoordinates(d, w, root, 0, 0, &rx, &ry, &child);
    return Rect{rx, ry, (int)width, (int)height};
  }

  void openBuilding() {
    int m = s->mark();
    chooseMenu(*s, kMenuFile, kOpenAnim);
    int at = 0;
    ASSERT_NO_FATAL_FAILURE(pickFile(*s, m, "building.vol", &at, fs::canonical(dir).string()));
    ASSERT_GE(s->waitString(kStatus, m), 0);
  }

  void save(const Rect& r, const std::string& name) {
    s->capture(r).savePng(captureDir(GetParam()) + "/" + name + ".png");
  }

  ovfiles::ScratchFolder scratch{"osv-resize"};
  const std::string dir = scratch.path();
  std::unique_ptr<Session> s;
  Rect canvas;
};

}  // namespace

TEST_P(Resize, AResizedWindowKeepsWhatWasInView) {
  s = std::make_unique<Session>(GetParam().exe, std::vector<std::string>{}, dir);
  ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas));
  ASSERT_NO_FATAL_FAILURE(openBuilding());
  // The view of building.cfg, drawn whole in the window's first size.
  Shot first;
  ASSERT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) {
    first = sh;
    const Rect e = extent(sh);
    return e.h > canvas.h / 2 && sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, isFace) == 0;
  })) << "the building was never drawn";
  const Rect e0 = extent(first);
  ASSERT_GT(e0.x, 2);
  ASSERT_GT(e0.y, 2);
  ASSERT_LT(e0.x + e0.w, canvas.w - 2);
  ASSERT_LT(e0.y + e0.h, canvas.h - 2);
  const Window top = s->findWindow("Oscivista 1.3.1 - ");
  ASSERT_NE(top, 0u);
  const Window area = canvasWindow(canvas);
  ASSERT_NE(area, 0u);
  {
    const Rect r = where(area);
    ASSERT_EQ(r.w, canvas.w) << "the window found at the canvas is not the canvas";
    ASSERT_EQ(r.h, canvas.h) << "the window found at the canvas is not the canvas";
  }

  struct Shape {
    const char* name;
    int w, h;
  };
  const Shape shapes[] = {{"wide", 1000, 550}, {"tall", 480, 760}, {"first", 700, 550}};
  Rect was = canvas;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const int mark = s->lineMark();
    XResizeWindow(s->dpy(), top, (unsigned)shape.w, (unsigned)shape.h);
    XSync(s->dpy(), False);
    // The toolkit lays the window out again: the canvas takes its new size.
    Rect now;
    const auto t0 = std::chrono::steady_clock::now();
    for (;;) {
      now = where(area);
      if (now.w != was.w || now.h != was.h) break;
      ASSERT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10)) << "the canvas kept its size";
      usleep(20000);
    }
    was = now;
    // The frame the resize drew has been presented. The picture checked is
    // one drawn when the canvas is exposed afterwards: how the program shows
    // the view in the new canvas, whatever the first frame after a resize
    // looked like (the software rasteriser may have drawn that one at the
    // old size). An expose that came before the program had the new size
    // is followed by another.
    int presented = s->waitLine("vlayout frame ", mark);
    ASSERT_GE(presented, 0) << "no frame was presented after the resize";

    // The smaller side of the canvas shows what the first canvas's smaller
    // side showed: the picture scales by the ratio of those sides, about
    // the canvas's centre.
    const double k = std::min(now.w, now.h) / (double)std::min(canvas.w, canvas.h);
    const double cx = now.w / 2.0 + k * (e0.x + e0.w / 2.0 - canvas.w / 2.0);
    const double cy = now.h / 2.0 + k * (e0.y + e0.h / 2.0 - canvas.h / 2.0);
    const double tol = 3 + 0.02 * k * std::max(e0.w, e0.h);
    Shot got;
    bool kept = false;
    for (int expose = 0; expose < 3 && !kept; ++expose) {
      XClearArea(s->dpy(), area, 0, 0, 0, 0, True);
      XSync(s->dpy(), False);
      presented = s->waitLine("vlayout frame ", presented + 1);
      ASSERT_GE(presented, 0) << "no frame was presented after the expose";
      kept = s->waitPixels(now, [&](const Shot& sh) {
        got = sh;
        const Rect e = extent(sh);
        return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, isFace) == 0 &&
               std::fabs(e.w - k * e0.w) <= tol && std::fabs(e.h - k * e0.h) <= tol &&
               std::fabs(e.x + e.w / 2.0 - cx) <= tol && std::fabs(e.y + e.h / 2.0 - cy) <= tol;
      }, 3000);
    }
    save(Rect{0, 0, shape.w, shape.h}, std::string("resized-") + shape.name);
    const Rect e = extent(got);
    EXPECT_TRUE(kept) << "canvas " << now.w << " x " << now.h << ": the building is " << describe(e)
                      << ", not " << std::lround(k * e0.w) << " x " << std::lround(k * e0.h) << " about "
                      << std::lround(cx) << "," << std::lround(cy) << " (first " << describe(e0) << " in "
                      << canvas.w << " x " << canvas.h << ")";
    EXPECT_GT(e.x, 2);
    EXPECT_GT(e.y, 2);
    EXPECT_LT(e.x + e.w, now.w - 2);
    EXPECT_LT(e.y + e.h, now.h - 2);
    if (std::string(shape.name) == "first" && now.w == canvas.w && now.h == canvas.h) {
      EXPECT_LE(differing(got, first), lit(first) / 50) << "back at its first size the window shows another picture";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Both, Resize, ::testing::ValuesIn(programs()), ProgramName());
