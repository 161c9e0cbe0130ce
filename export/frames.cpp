// Reading frames back and choosing the images of an animation: see frames.h.
#include "export/frames.h"

#include <GL/gl.h>

#include <new>

#include "scene/render.h"
#include "scene/scene.h"

bool ReadFrame(int width, int height, Picture& out) {
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> rgba;
  try {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    out.rgb.resize(static_cast<size_t>(width) * height * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  out.width = width;
  out.height = height;
  // Errors left by earlier calls are not this read's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The buffer drawing goes to: the back buffer of a double-buffered
  // window, the only buffer of a single-buffered one or of a pbuffer.
  GLint drawBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glReadBuffer(static_cast<GLenum>(drawBuffer));
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows start at the bottom.
  for (int y = 0; y < height; ++y) {
    const unsigned char* src = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
    unsigned char* dst = &out.rgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      dst[3 * x + 0] = src[4 * x + 0];
      dst[3 * x + 1] = src[4 * x + 1];
      dst[3 * x + 2] = src[4 * x + 2];
    }
  }
  return glGetError() == GL_NO_ERROR;
}

std::vector<int> AnimationImages(bool modal, int current, int imageCount, int skip) {
  std::vector<int> images;
  if (imageCount <= 0) return images;
  if (modal) {
    if (current < 0) current = 0;
    // Kept well inside int: the counter only matters modulo the period.
    current %= imageCount;
    for (int k = 0; k < imageCount; ++k) images.push_back(current + k);
    return images;
  }
  const long step = (skip < 0 ? 0L : static_cast<long>(skip)) + 1;
  for (long k = current < 1 ? 1 : current; k <= imageCount; k += step) images.push_back(static_cast<int>(k));
  return images;
}

std::vector<int> ImageRange(bool modal, int first, int last, int imageCount) {
  std::vector<int> images;
  if (imageCount <= 0 || first < 1 || last < first) return images;
  if (!modal && last > imageCount) last = imageCount;
  for (long k = first; k <= last; ++k) images.push_back(static_cast<int>(k));
  return images;
}

bool RecordFrames(def_scene& model, const std::vector<int>& images, int width, int height,
                  const std::function<bool(const Picture&)>& sink,
                  const std::function<void(int, int)>& drawn) {
  Picture frame;
  const int total = static_cast<int>(images.size());
  for (int i = 0; i < total; ++i) {
    // A recorded animation reads forwards from its file: loading the image
    // it already shows would read the file again from the start.
    if (model.GetCurImage() != images[i]) model.LoadImage(images[i]);
    GLRenderScene();
    if (!ReadFrame(width, height, frame)) return false;
    if (!sink(frame)) return false;
    if (drawn) drawn(i + 1, total);
  }
  return true;
}
