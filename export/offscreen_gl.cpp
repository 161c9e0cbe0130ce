// EGL surfaceless context with a pbuffer: see offscreen_gl.h.
#include "offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <mutex>

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace {

// One display for the whole process, initialised on first use and never
// terminated: eglTerminate unloads the Mesa driver, whose internal caches
// then show up as leaks under LeakSanitizer (allocated from a module that is
// gone, so no suppression can name it). Kept loaded, they stay reachable.
std::mutex gDisplayMutex;
EGLDisplay gDisplay = EGL_NO_DISPLAY;

EGLDisplay AcquireDisplay(std::string& error) {
  std::lock_guard<std::mutex> lock(gDisplayMutex);
  if (gDisplay != EGL_NO_DISPLAY) return gDisplay;
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    error = "EGL: eglGetPlatformDisplayEXT is not available";
    return EGL_NO_DISPLAY;
  }
  EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY) {
    error = "EGL: no surfaceless display";
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d, &major, &minor)) {
    error = "EGL: eglInitialize failed";
    return EGL_NO_DISPLAY;
  }
  gDisplay = d;
  return gDisplay;
}

}  // namespace

OffscreenGL::OffscreenGL(int width, int height) {
  EGLDisplay d = AcquireDisplay(error_);
  if (d == EGL_NO_DISPLAY) return;
  display_ = d;

  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                  EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 16,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint n = 0;
  if (!eglChooseConfig(d, configAttribs, &config, 1, &n) || n < 1) {
    error_ = "EGL: no RGBA8 pbuffer config with a depth buffer";
    return;
  }
  config_ = config;

  if (!eglBindAPI(EGL_OPENGL_API)) {
    error_ = "EGL: desktop OpenGL is not available";
    return;
  }
  const EGLint ctxAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext ctx = eglCreateContext(d, config, EGL_NO_CONTEXT, ctxAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    error_ = "EGL: cannot create a compatibility-profile context";
    return;
  }
  context_ = ctx;

  if (!createSurface(width, height)) return;
  if (!makeCurrent()) {
    error_ = "EGL: eglMakeCurrent failed";
    return;
  }
  ok_ = true;
}

OffscreenGL::~OffscreenGL() {
  if (display_ == nullptr) return;
  EGLDisplay d = static_cast<EGLDisplay>(display_);
  if (eglGetCurrentContext() == static_cast<EGLContext>(context_) && context_ != nullptr)
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != nullptr) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
  if (context_ != nullptr) eglDestroyContext(d, static_cast<EGLContext>(context_));
}

bool OffscreenGL::createSurface(int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  const EGLint attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface s = eglCreatePbufferSurface(static_cast<EGLDisplay>(display_),
                                         static_cast<EGLConfig>(config_), attribs);
  if (s == EGL_NO_SURFACE) {
    error_ = "EGL: cannot create a pbuffer";
    return false;
  }
  surface_ = s;
  width_ = width;
  height_ = height;
  return true;
}

bool OffscreenGL::makeCurrent() {
  if (display_ == nullptr || context_ == nullptr || surface_ == nullptr) return false;
  EGLSurface s = static_cast<EGLSurface>(surface_);
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

bool OffscreenGL::resize(int width, int height) {
  if (display_ == nullptr || context_ == nullptr) return false;
  EGLDisplay d = static_cast<EGLDisplay>(display_);
  if (eglGetCurrentContext() == static_cast<EGLContext>(context_))
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != nullptr) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
  surface_ = nullptr;
  if (!createSurface(width, height)) {
    ok_ = false;
    return false;
  }
  return makeCurrent();
}

void OffscreenGL::swapBuffers() {
  if (!makeCurrent()) return;
  glFinish();
}

void OffscreenGL::readPixels(int x, int y, int w, int h, unsigned char* rgba) {
  if (!makeCurrent() || w <= 0 || h <= 0) return;
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

std::vector<unsigned char> OffscreenGL::readPixels() {
  std::vector<unsigned char> out(static_cast<size_t>(width_) * height_ * 4, 0);
  if (!out.empty()) readPixels(0, 0, width_, height_, out.data());
  return out;
}

void OffscreenGL::readPixel(int x, int y, unsigned char rgba[4]) {
  rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
  readPixels(x, y, 1, 1, rgba);
}
