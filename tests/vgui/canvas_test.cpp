// GL canvases on the headless backend: the context comes once, no GL call
// before it exists, resizes set the viewport, vglFlush presents the frame.
#include <GL/gl.h>

#include "offscreen_gl.h"
#include "vgui_fixture.h"

namespace vh = vheadless;

namespace {

// Records each framework callback in `calls` so tests can check their order. The canvas asks for
// RGB, double buffering and depth.
class TestCanvas : public vBaseGLCanvasPane {
 public:
  TestCanvas() : vBaseGLCanvasPane(CANVAS_RGB | CANVAS_DOUBLE | CANVAS_DEPTH, PANE_CANVAS) {}
  std::vector<std::string> calls;
  // Redraw clears to `below`, then the upper half of the canvas to `above`.
  float below[3] = {1, 0, 0};
  // Both colours start red, so an untouched canvas is red all over.
  float above[3] = {1, 0, 0};

  // The call is recorded first, then the base class still does its own setup.
  void graphicsInit() override {
    calls.push_back("graphicsInit");
    vBaseGLCanvasPane::graphicsInit();
  }
  void Resize(int w, int h) override {
    calls.push_back("Resize " + std::to_string(w) + "x" + std::to_string(h));
    vBaseGLCanvasPane::Resize(w, h);
  }
  // Without a context it records the call and draws nothing. Otherwise it clears everything to
  // `below`, then clears only the scissored upper rows to `above`. With h = 64 the scissor starts
  // at row 32 and is 32 rows tall. With h = 31 it starts at 15 and takes 16 rows, so the odd row
  // goes to `above`.
  void Redraw(int, int, int, int) override {
    calls.push_back("Redraw");
    if (!hasContext()) return;
    vglMakeCurrent();
    int w = GetWidth(), h = GetHeight();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(below[0], below[1], below[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, h / 2, w, h - h / 2);  // GL counts rows from the bottom
    glClearColor(above[0], above[1], above[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
};

class CanvasWindow : public vCmdWindow {
 public:
  CanvasWindow() : vCmdWindow("Canvas", 700, 550) {
    canvas = new TestCanvas;
    AddPane(canvas);
  }
  // The window owns its canvas and deletes it.
  ~CanvasWindow() override { delete canvas; }
  TestCanvas* canvas;
};

class CanvasTest : public VguiTest {
 protected:
  // Each test starts with the canvas window registered but not yet shown.
  void SetUp() override {
    VguiTest::SetUp();
    win = new CanvasWindow;
    app->NewAppWin(win, const_cast<char*>("Canvas"), 700, 550);
  }
  // Reads the viewport of whichever GL context is current at the time.
  static void viewport(GLint v[4]) { glGetIntegerv(GL_VIEWPORT, v); }
  CanvasWindow* win = nullptr;
};

using Calls = std::vector<std::string>;
// 8-bit colours. Black is what the screen holds before anything is presented.
const vh::Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

// Showing, hiding and showing again realises the canvas only once: each callback appears once and
// only one context is made.
TEST_F(CanvasTest, ShowingRealisesOnceThenResizesAndExposes) {
  vh::SetCanvasSize(96, 64);
  win->ShowWindow();
  win->ShowWindow(false);
  win->ShowWindow();
  EXPECT_EQ(win->canvas->calls, (Calls{"graphicsInit", "Resize 96x64", "Redraw"}));
  EXPECT_TRUE(win->canvas->hasContext());
  EXPECT_EQ(vh::ContextCount(), 1);
  EXPECT_EQ(win->canvas->GetWidth(), 96);
  EXPECT_EQ(win->canvas->GetHeight(), 64);
  GLint v[4];
  viewport(v);
  EXPECT_EQ(v[2], 96);
  EXPECT_EQ(v[3], 64);
}

// The back buffer and the screen are read separately, so the test sees a drawing stay hidden until
// vglFlush.
TEST_F(CanvasTest, OnlyVglFlushPresentsTheBackBuffer) {
  vh::SetCanvasSize(32, 24);
  win->ShowWindow();  // the first Redraw drew red into the back buffer
  EXPECT_EQ(vh::PresentCount(), 0);
  EXPECT_EQ(vh::ScreenPixel(10, 10), kBlack);
  EXPECT_EQ(vh::BackPixel(10, 10), kRed);

  win->canvas->vglFlush();
  EXPECT_EQ(vh::PresentCount(), 1);
  EXPECT_EQ(vh::ScreenPixel(10, 10), kRed);

  // Both halves turn green, so pixel (10, 10) is green whichever half it falls in.
  win->canvas->below[0] = 0;
  win->canvas->below[1] = 1;
  win->canvas->above[0] = 0;
  win->canvas->above[1] = 1;
  vh::Expose();
  EXPECT_EQ(vh::BackPixel(10, 10), kGreen);
  EXPECT_EQ(vh::ScreenPixel(10, 10), kRed) << "a redraw alone shows nothing";
  // Presenting again without drawing shows the same back buffer.
  win->canvas->vglFlush();
  win->canvas->vglFlush();
  EXPECT_EQ(vh::ScreenPixel(10, 10), kGreen);
  EXPECT_EQ(vh::PresentCount(), 3);
}

// ScreenPixel and ScreenImage count rows from the top: row 1 is in the red upper half and row 28
// in the blue lower one. img.at outside the image gives black.
TEST_F(CanvasTest, TheScreenImageIsTopDownAsTheUserSeesIt) {
  vh::SetCanvasSize(40, 30);
  win->canvas->below[0] = 0;
  win->canvas->below[2] = 1;  // blue bottom half, red top half
  win->ShowWindow();
  win->canvas->vglFlush();
  EXPECT_EQ(vh::ScreenPixel(5, 1), kRed);
  EXPECT_EQ(vh::ScreenPixel(5, 28), kBlue);
  EXPECT_EQ(vh::BackPixel(5, 1), kRed);
  EXPECT_EQ(vh::BackPixel(5, 28), kBlue);
  vh::Image img = vh::ScreenImage();
  ASSERT_EQ(img.width, 40);
  ASSERT_EQ(img.height, 30);
  EXPECT_EQ(img.at(39, 0), kRed);
  EXPECT_EQ(img.at(39, 29), kBlue);
  EXPECT_EQ(img.at(40, 0), kBlack);  // outside
}

// With realisation deferred, the resize and the expose still reach the canvas. Redraw returns
// early, and no GL call is counted. So the probe's 7 × 9 viewport is untouched.
TEST_F(CanvasTest, BeforeTheContextExistsResizeAndExposeMakeNoGLCall) {
  // A context of the test's own is current: a stray glViewport would land in it.
  OffscreenGL probe(16, 16);
  ASSERT_TRUE(probe.ok()) << probe.error();
  glViewport(0, 0, 7, 9);

  vh::DeferRealize(true);
  win->ShowWindow();
  vh::ResizeCanvas(300, 200);
  vh::Expose();
  win->canvas->vglMakeCurrent();
  win->canvas->vglFlush();
  EXPECT_EQ(win->canvas->calls, (Calls{"Resize 300x200", "Redraw"}));
  EXPECT_FALSE(win->canvas->hasContext());
  EXPECT_EQ(win->canvas->GetWidth(), 300) << "the size is recorded";
  vh::GLCounts n = vh::GLCallCounts();
  EXPECT_EQ(n.makeCurrent + n.waitWindowSystem + n.present + n.misuse, 0);
  GLint v[4];
  viewport(v);
  EXPECT_EQ(v[2], 7);
  EXPECT_EQ(v[3], 9);

  // Realize replays the recorded size: graphicsInit, then a Resize to 300 × 200, then a Redraw,
  // after the calls made before.
  vh::Realize();
  EXPECT_EQ(win->canvas->calls,
            (Calls{"Resize 300x200", "Redraw", "graphicsInit", "Resize 300x200", "Redraw"}));
  ASSERT_TRUE(win->canvas->hasContext());
  viewport(v);  // the canvas's context is current now
  EXPECT_EQ(v[2], 300);
  EXPECT_EQ(v[3], 200);
  // The probe's own viewport is still 7 wide, so the canvas never drew into it.
  probe.makeCurrent();
  viewport(v);
  EXPECT_EQ(v[2], 7);
}

// A resize after init makes the canvas context current and waits once for the window system. It
// then sets a viewport at the origin of the full new size, and the next presented image has that
// size.
TEST_F(CanvasTest, AResizeAfterInitSetsTheViewportInTheCanvasContext) {
  vh::SetCanvasSize(64, 64);
  win->ShowWindow();
  vh::GLCounts before = vh::GLCallCounts();
  vh::ResizeCanvas(123, 77);
  vh::GLCounts after = vh::GLCallCounts();
  EXPECT_GT(after.makeCurrent, before.makeCurrent);
  EXPECT_EQ(after.waitWindowSystem, before.waitWindowSystem + 1);
  GLint v[4];
  viewport(v);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 123);
  EXPECT_EQ(v[3], 77);
  vh::Expose();
  win->canvas->vglFlush();
  vh::Image img = vh::ScreenImage();
  EXPECT_EQ(img.width, 123);
  EXPECT_EQ(img.height, 77);
  // Pixel (122, 76) is the bottom-right one, in the lower half, which is red by default.
  EXPECT_EQ(img.at(122, 76), kRed);
}

// When no GL visual can be had, the message goes to stdout and the canvas stays without a context.
// vglFlush then presents nothing and misuses no GL call.
TEST_F(CanvasTest, WithoutAGLVisualTheCanvasStaysWithoutContext) {
  vh::FailGLContext(true);
  testing::internal::CaptureStdout();
  win->ShowWindow();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Can't create Visual for GL."), std::string::npos);
  EXPECT_FALSE(win->canvas->hasContext());
  win->canvas->vglFlush();
  EXPECT_EQ(vh::PresentCount(), 0);
  EXPECT_EQ(vh::GLCallCounts().misuse, 0);
  EXPECT_EQ(vh::ContextCount(), 0);
}

// Closing the only window frees its canvas in the backend. Since it was the last command window,
// the program quits once.
TEST_F(CanvasTest, ClosingTheWindowReleasesItsCanvas) {
  win->ShowWindow();
  ASSERT_TRUE(vh::CanvasRealized());
  app->CloseAppWin(win);
  EXPECT_EQ(vh::Canvas(), nullptr);
  EXPECT_FALSE(vh::CanvasRealized());
  vh::Expose();  // nothing left to expose: no crash
  EXPECT_EQ(vh::QuitCount(), 1);
}

}  // namespace
