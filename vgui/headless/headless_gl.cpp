// Headless backend: GL canvases on Mesa offscreen buffers. The pbuffer is the
// back buffer; presenting copies it into the canvas's "screen" image, which
// is what a user would see.
#include <EGL/egl.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "headless/headless_internal.h"
#include "offscreen_gl.h"

vPlatPane::~vPlatPane() = default;

namespace vheadless {
namespace detail {

namespace {

// A present or a read-back must not leave another canvas's (or the test's
// own) context unbound: real buffer swaps do not change the current context.
class KeepCurrent {
 public:
  KeepCurrent()
      : display_(eglGetCurrentDisplay()),
        context_(eglGetCurrentContext()),
        draw_(eglGetCurrentSurface(EGL_DRAW)),
        read_(eglGetCurrentSurface(EGL_READ)) {}
  ~KeepCurrent() {
    if (display_ != EGL_NO_DISPLAY && context_ != EGL_NO_CONTEXT)
      eglMakeCurrent(display_, draw_, read_, context_);
  }

 private:
  EGLDisplay display_;
  EGLContext context_;
  EGLSurface draw_, read_;
};

vPlatPane* recordOf(const vCanvasPane* c) {
  for (auto& r : state().canvases)
    if (r->canvas == c) return r.get();
  return nullptr;
}

}  // namespace

void attachCanvases(vWindow* w) {
  std::vector<vPane*> panes = w->panes();
  for (vPane* p : panes) {
    auto* c = dynamic_cast<vCanvasPane*>(p);
    if (!c || recordOf(c)) continue;
    auto rec = std::make_unique<vPlatPane>();
    rec->canvas = c;
    rec->gl = dynamic_cast<vBaseGLCanvasPane*>(c);
    rec->window = w;
    rec->width = state().canvasWidth;
    rec->height = state().canvasHeight;
    vFramework::plat(c) = rec.get();
    state().canvases.push_back(std::move(rec));
  }
}

void realizeCanvases(vWindow* w) {
  // Hooks run application code: work on a copy of the list and look each
  // canvas up again before using it.
  std::vector<vCanvasPane*> todo;
  for (auto& r : state().canvases)
    if (r->window == w && !r->realized) todo.push_back(r->canvas);
  for (vCanvasPane* c : todo) {
    vPlatPane* rec = recordOf(c);
    if (!rec) continue;
    rec->realized = true;
    if (rec->gl) rec->gl->graphicsInit();
    if ((rec = recordOf(c))) c->Resize(rec->width, rec->height);
    if ((rec = recordOf(c))) c->Redraw(0, 0, rec->width, rec->height);
  }
}

void dropCanvases(vWindow* w) {
  // Panes deleted already have left w's list; the others outlive their records.
  for (vPane* p : w->panes()) {
    if (auto* c = dynamic_cast<vCanvasPane*>(p)) {
      if (vFramework::plat(c) && vFramework::plat(c)->window == w) vFramework::plat(c) = nullptr;
      if (auto* gl = dynamic_cast<vBaseGLCanvasPane*>(c)) vFramework::setHasContext(gl, false);
    }
  }
  auto& list = state().canvases;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [w](const std::unique_ptr<vPlatPane>& r) { return r->window == w; }),
             list.end());
}

}  // namespace detail

using detail::state;

namespace {

vPlatPane* canvasRecord(vCanvasPane* canvas) {
  if (!canvas) canvas = Canvas();
  if (!canvas) return nullptr;
  for (auto& r : state().canvases)
    if (r->canvas == canvas) return r.get();
  return nullptr;
}

Rgb pixelOf(const std::vector<unsigned char>& rgb, int w, int h, int x, int y) {
  Rgb p;
  if (x < 0 || y < 0 || x >= w || y >= h || rgb.size() < size_t(w) * h * 3) return p;
  const unsigned char* q = &rgb[(size_t(y) * w + x) * 3];
  p.r = q[0];
  p.g = q[1];
  p.b = q[2];
  return p;
}

}  // namespace

Rgb Image::at(int x, int y) const { return pixelOf(rgb, width, height, x, y); }

void SetCanvasSize(int width, int height) {
  state().canvasWidth = std::max(1, width);
  state().canvasHeight = std::max(1, height);
}

void DeferRealize(bool defer) { state().deferRealize = defer; }

void Realize() {
  for (vWindow* w : Windows())
    if (vFramework::plat(w) && vFramework::plat(w)->shown) detail::realizeCanvases(w);
}

void FailGLContext(bool fail) { state().failGL = fail; }

vCanvasPane* Canvas(vWindow* w) {
  w = w ? w : MainWindow();
  if (!w) return nullptr;
  for (vPane* p : w->panes())
    if (auto* c = dynamic_cast<vCanvasPane*>(p)) return c;
  return nullptr;
}

bool CanvasRealized(vCanvasPane* canvas) {
  vPlatPane* r = canvasRecord(canvas);
  return r && r->realized;
}

void ResizeCanvas(int width, int height, vCanvasPane* canvas) {
  vPlatPane* r = canvasRecord(canvas);
  if (!r) return;
  width = std::max(1, width);
  height = std::max(1, height);
  r->width = width;
  r->height = height;
  if (r->context) {
    detail::KeepCurrent keep;
    r->context->resize(width, height);
  }
  r->canvas->Resize(width, height);
}

void Expose(vCanvasPane* canvas) {
  vPlatPane* r = canvasRecord(canvas);
  if (r) r->canvas->Redraw(0, 0, r->width, r->height);
}

int ContextCount() { return state().contextCount; }

GLCounts GLCallCounts(vCanvasPane* canvas) {
  vPlatPane* r = canvasRecord(canvas);
  return r ? r->counts : GLCounts();
}

int PresentCount(vCanvasPane* canvas) { return GLCallCounts(canvas).present; }

Image ScreenImage(vCanvasPane* canvas) {
  Image img;
  vPlatPane* r = canvasRecord(canvas);
  if (!r) return img;
  img.width = r->width;
  img.height = r->height;
  img.rgb.assign(size_t(img.width) * img.height * 3, 0);
  // The screen keeps the last frame; a canvas grown since shows black beyond it.
  for (int y = 0; y < std::min(r->height, r->screenHeight); ++y)
    for (int x = 0; x < std::min(r->width, r->screenWidth); ++x)
      for (int k = 0; k < 3; ++k)
        img.rgb[(size_t(y) * img.width + x) * 3 + k] =
            r->screen[(size_t(y) * r->screenWidth + x) * 3 + k];
  return img;
}

Rgb ScreenPixel(int x, int y, vCanvasPane* canvas) {
  vPlatPane* r = canvasRecord(canvas);
  if (!r || x >= r->width || y >= r->height) return Rgb();
  return pixelOf(r->screen, r->screenWidth, r->screenHeight, x, y);
}

Rgb BackPixel(int x, int y, vCanvasPane* canvas) {
  vPlatPane* r = canvasRecord(canvas);
  if (!r || !r->context || x < 0 || y < 0 || x >= r->width || y >= r->height) return Rgb();
  detail::KeepCurrent keep;
  r->context->makeCurrent();
  unsigned char rgba[4] = {0, 0, 0, 0};
  r->context->readPixel(x, r->height - 1 - y, rgba);
  Rgb p;
  p.r = rgba[0];
  p.g = rgba[1];
  p.b = rgba[2];
  return p;
}

}  // namespace vheadless

namespace vplat {

using vheadless::detail::state;

bool GLCreateContext(vBaseGLCanvasPane* c) {
  vPlatPane* r = c ? vFramework::plat(c) : nullptr;
  if (!r || !r->realized) return false;
  if (r->context) return true;
  if (state().failGL) {
    std::printf("Can't create Visual for GL.\n");
    return false;
  }
  auto ctx = std::make_unique<OffscreenGL>(r->width, r->height);
  if (!ctx->ok()) {
    std::printf("Can't create Visual for GL.\n");
    std::fprintf(stderr, "headless: %s\n", ctx->error().c_str());
    return false;
  }
  r->context = std::move(ctx);
  ++state().contextCount;
  vFramework::setHasContext(c, true);
  return true;  // OffscreenGL leaves its context current
}

void GLMakeCurrent(vBaseGLCanvasPane* c) {
  vPlatPane* r = c ? vFramework::plat(c) : nullptr;
  if (!r) return;
  if (!r->context) {
    ++r->counts.misuse;
    return;
  }
  ++r->counts.makeCurrent;
  r->context->makeCurrent();
}

void GLWaitWindowSystem(vBaseGLCanvasPane* c) {
  vPlatPane* r = c ? vFramework::plat(c) : nullptr;
  if (!r) return;
  if (!r->context) {
    ++r->counts.misuse;
    return;
  }
  ++r->counts.waitWindowSystem;
}

void GLPresent(vBaseGLCanvasPane* c) {
  vPlatPane* r = c ? vFramework::plat(c) : nullptr;
  if (!r) return;
  if (!r->context) {
    ++r->counts.misuse;
    return;
  }
  vheadless::detail::KeepCurrent keep;
  r->context->makeCurrent();
  glFinish();
  int w = r->context->width(), h = r->context->height();
  std::vector<unsigned char> rgba = r->context->readPixels();
  r->screen.assign(size_t(w) * h * 3, 0);
  for (int y = 0; y < h; ++y) {
    const unsigned char* src = &rgba[size_t(h - 1 - y) * w * 4];  // GL rows start at the bottom
    unsigned char* dst = &r->screen[size_t(y) * w * 3];
    for (int x = 0; x < w; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  r->screenWidth = w;
  r->screenHeight = h;
  ++r->counts.present;
}

int CanvasWidth(const vCanvasPane* c) { return (c && vFramework::plat(c)) ? vFramework::plat(c)->width : 0; }
int CanvasHeight(const vCanvasPane* c) { return (c && vFramework::plat(c)) ? vFramework::plat(c)->height : 0; }

}  // namespace vplat
