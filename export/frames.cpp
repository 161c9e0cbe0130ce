// Reading frames back and choosing the images of an animation: see frames.h.
#define GL_GLEXT_PROTOTYPES 1
#include "export/frames.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <new>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "scene/render.h"
#include "scene/scene.h"

namespace {

// The buffer drawing goes to: the back buffer of a double-buffered window,
// the only buffer of a single-buffered one or of a pbuffer.
void ReadWhereDrawn() {
  GLint drawBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glReadBuffer(static_cast<GLenum>(drawBuffer));
}

// One row of BGRA pixels (as the drawing surfaces hold them, which makes
// reading them a plain copy) as RGB.
void BgraToRgb(const unsigned char* src, unsigned char* dst, int n) {
  for (int x = 0; x < n; ++x, src += 4, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same, four pixels a shuffle. Each store writes four bytes past the
// pixels it converts, which the next store or the scalar tail writes again.
__attribute__((target("ssse3"))) void BgraToRgbShuffled(const unsigned char* src, unsigned char* dst, int n) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  int x = 0;
  for (; x + 6 <= n; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, order));
  }
  BgraToRgb(src + 4 * x, dst + 3 * x, n - x);
}
#endif

using RowConverter = void (*)(const unsigned char*, unsigned char*, int);
RowConverter BestRowConverter() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("ssse3")) return BgraToRgbShuffled;
#endif
  return BgraToRgb;
}

}  // namespace

bool ReadFrame(int width, int height, Picture& out) {
  if (width <= 0 || height <= 0) return false;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> rows;
  try {
    rows.resize(rowBytes * height);
    out.rgb.resize(static_cast<size_t>(width) * height * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  out.width = width;
  out.height = height;
  // Errors left by earlier calls are not this read's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLint packBuffer = 0;
  glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
  if (packBuffer != 0) glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  ReadWhereDrawn();
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  if (packBuffer != 0) glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
  // GL rows start at the bottom.
  const RowConverter convert = BestRowConverter();
  for (int y = 0; y < height; ++y)
    convert(&rows[static_cast<size_t>(height - 1 - y) * rowBytes], &out.rgb[static_cast<size_t>(y) * width * 3], width);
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

namespace {

// Frames read back through two pixel buffers, one frame behind: the copy of
// a frame is started as soon as it is drawn and taken once the next one is
// drawn, so that the drawing never waits for the reading nor the reading for
// the drawing. Rows come as GL gives them (bottom up), BGRA.
class FrameReader {
 public:
  FrameReader(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || !PixelBuffersAvailable()) return;
    rowBytes_ = static_cast<size_t>(width) * 4;
    bytes_ = rowBytes_ * static_cast<size_t>(height);
    if (bytes_ / rowBytes_ != static_cast<size_t>(height) || bytes_ > static_cast<size_t>(1) << 31) return;
    // Errors left by earlier calls are not this reader's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &savedBinding_);
    glGenBuffers(2, buffers_);
    for (GLuint b : buffers_) {
      glBindBuffer(GL_PIXEL_PACK_BUFFER, b);
      glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes_), nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(savedBinding_));
    ok_ = buffers_[0] != 0 && buffers_[1] != 0 && glGetError() == GL_NO_ERROR;
  }
  ~FrameReader() {
    if (buffers_[0] != 0 || buffers_[1] != 0) glDeleteBuffers(2, buffers_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(savedBinding_));
  }
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;

  bool ok() const { return ok_; }

  // Starts copying the frame just drawn.
  bool Start() {
    ReadWhereDrawn();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[started_ % 2]);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(savedBinding_));
    ++started_;
    return glGetError() == GL_NO_ERROR;
  }

  // The oldest frame started and not yet taken, rows from the top.
  bool Take(Picture& out) {
    if (taken_ == started_) return false;
    try {
      out.rgb.resize(static_cast<size_t>(width_) * height_ * 3);
    } catch (const std::bad_alloc&) {
      return false;
    }
    out.width = width_;
    out.height = height_;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[taken_ % 2]);
    ++taken_;
    const auto* rows = static_cast<const unsigned char*>(glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    if (rows != nullptr) {
      for (int y = 0; y < height_; ++y)
        convert_(rows + static_cast<size_t>(height_ - 1 - y) * rowBytes_, &out.rgb[static_cast<size_t>(y) * width_ * 3],
                 width_);
    }
    const bool unmapped = rows != nullptr && glUnmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(savedBinding_));
    return unmapped && glGetError() == GL_NO_ERROR;
  }

 private:
  // Pixel buffers are part of OpenGL 2.1.
  static bool PixelBuffersAvailable() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version == nullptr || std::strncmp(version, "OpenGL ES", 9) == 0 ||
        std::sscanf(version, "%d.%d", &major, &minor) != 2)
      return false;
    return major > 2 || (major == 2 && minor >= 1);
  }

  int width_, height_;
  size_t rowBytes_ = 0, bytes_ = 0;
  GLuint buffers_[2] = {0, 0};
  GLint savedBinding_ = 0;
  long started_ = 0, taken_ = 0;
  RowConverter convert_ = BestRowConverter();
  bool ok_ = false;
};

}  // namespace

bool RecordFrames(def_scene& model, const std::vector<int>& images, int width, int height,
                  const std::function<bool(const Picture&)>& sink,
                  const std::function<void(int, int)>& drawn) {
  Picture frame;
  const int total = static_cast<int>(images.size());
  FrameReader reader(width, height);
  if (reader.ok()) {
    for (int i = 0; i <= total; ++i) {
      if (i < total) {
        // A recorded animation reads forwards from its file: loading the
        // image it already shows would read the file again from the start.
        if (model.GetCurImage() != images[i]) model.LoadImage(images[i]);
        GLRenderScene();
        if (!reader.Start()) return false;
      }
      if (i > 0) {
        if (!reader.Take(frame) || !sink(frame)) return false;
        if (drawn) drawn(i, total);
      }
    }
    return true;
  }
  for (int i = 0; i < total; ++i) {
    if (model.GetCurImage() != images[i]) model.LoadImage(images[i]);
    GLRenderScene();
    if (!ReadFrame(width, height, frame)) return false;
    if (!sink(frame)) return false;
    if (drawn) drawn(i + 1, total);
  }
  return true;
}
