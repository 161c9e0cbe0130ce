// An offscreen OpenGL context: EGL on Mesa's surfaceless platform, a pbuffer
// of a chosen size, a compatibility profile context with RGBA8 colour and a
// depth buffer. No X server needed (export without a display, tests, the
// headless backend).
#pragma once

#include <string>
#include <vector>

class OffscreenGL {
 public:
  // Creates the context and its pbuffer and makes them current; check ok().
  OffscreenGL(int width, int height);
  ~OffscreenGL();
  OffscreenGL(const OffscreenGL&) = delete;
  OffscreenGL& operator=(const OffscreenGL&) = delete;

  bool ok() const { return ok_; }
  // Why creation failed ("EGL: ..."), empty when ok().
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Binds this context and its pbuffer to the calling thread.
  bool makeCurrent();
  // Replaces the pbuffer by one of the new size (contents are lost) and
  // makes it current; the context and all its GL state are kept.
  bool resize(int width, int height);
  // Finishes drawing; the pbuffer's single buffer keeps its contents.
  void swapBuffers();

  // Reads the colour buffer of this context's surface (made current first):
  // RGBA8, rows from the bottom up, as glReadPixels gives them.
  std::vector<unsigned char> readPixels();
  void readPixels(int x, int y, int w, int h, unsigned char* rgba);
  // One pixel, RGBA, with (0, 0) the lower-left corner.
  void readPixel(int x, int y, unsigned char rgba[4]);

 private:
  bool createSurface(int width, int height);

  void* display_ = nullptr;  // EGLDisplay
  void* config_ = nullptr;   // EGLConfig
  void* context_ = nullptr;  // EGLContext
  void* surface_ = nullptr;  // EGLSurface
  int width_ = 0;
  int height_ = 0;
  bool ok_ = false;
  std::string error_;
};
