// Animated GIF files through giflib and libimagequant: see gif_file.h.
#include "export/gif_file.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <cstring>
#include <new>

namespace {

// Open addressing on the packed colour; 4096 slots for at most 257 colours.
class ColourTable {
 public:
  ColourTable() { std::memset(keys_, 0xff, sizeof keys_); }
  // The colour's index, adding it when new; -1 once a 257th colour comes.
  int IndexOf(uint32_t rgb, GifPalette& palette) {
    uint32_t h = (rgb * 2654435761u) >> 20;
    for (;;) {
      if (keys_[h] == rgb) return values_[h];
      if (keys_[h] == kEmpty) {
        if (palette.count == 256) return -1;
        keys_[h] = rgb;
        values_[h] = static_cast<uint8_t>(palette.count);
        palette.rgb[3 * palette.count + 0] = static_cast<unsigned char>(rgb >> 16);
        palette.rgb[3 * palette.count + 1] = static_cast<unsigned char>(rgb >> 8);
        palette.rgb[3 * palette.count + 2] = static_cast<unsigned char>(rgb);
        return palette.count++;
      }
      h = (h + 1) & (kSlots - 1);
    }
  }

 private:
  static constexpr int kSlots = 4096;
  static constexpr uint32_t kEmpty = 0xffffffffu;
  uint32_t keys_[kSlots];
  uint8_t values_[kSlots];
};

// Colour-map size for a palette: a power of two, at least 2.
int MapSize(int count, int& bits) {
  bits = 1;
  while ((1 << bits) < count) ++bits;
  return 1 << bits;
}

}  // namespace

bool ExactPalette(const Picture& p, int x, int y, int w, int h, GifPalette& palette,
                  std::vector<uint8_t>& indices) {
  palette.count = 0;
  indices.resize(static_cast<size_t>(w) * h);
  ColourTable table;
  uint32_t last = 0xffffffffu;
  uint8_t lastIndex = 0;
  uint8_t* out = indices.data();
  for (int row = 0; row < h; ++row) {
    const unsigned char* px = p.pixel(x, y + row);
    for (int col = 0; col < w; ++col, px += 3) {
      const uint32_t rgb = (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
      if (rgb != last) {
        const int i = table.IndexOf(rgb, palette);
        if (i < 0) return false;
        last = rgb;
        lastIndex = static_cast<uint8_t>(i);
      }
      *out++ = lastIndex;
    }
  }
  return true;
}

bool QuantisedPalette(const Picture& p, int x, int y, int w, int h, GifPalette& palette,
                      std::vector<uint8_t>& indices) {
  std::vector<unsigned char> rgba;
  try {
    rgba.resize(static_cast<size_t>(w) * h * 4);
    indices.resize(static_cast<size_t>(w) * h);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int row = 0; row < h; ++row) {
    const unsigned char* px = p.pixel(x, y + row);
    unsigned char* q = &rgba[static_cast<size_t>(row) * w * 4];
    for (int col = 0; col < w; ++col, px += 3, q += 4) {
      q[0] = px[0];
      q[1] = px[1];
      q[2] = px[2];
      q[3] = 255;
    }
  }
  bool ok = false;
  liq_attr* attr = liq_attr_create();
  if (attr == nullptr) return false;
  liq_set_max_colors(attr, 256);
  // Speed 8 of 10: a few times faster than the default, about as good here.
  liq_set_speed(attr, 8);
  liq_image* image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
  liq_result* result = nullptr;
  if (image != nullptr && liq_image_quantize(image, attr, &result) == LIQ_OK) {
    liq_set_dithering_level(result, 1.0f);
    if (liq_write_remapped_image(result, image, indices.data(), indices.size()) == LIQ_OK) {
      const liq_palette* pal = liq_get_palette(result);
      palette.count = static_cast<int>(pal->count);
      for (int i = 0; i < palette.count; ++i) {
        palette.rgb[3 * i + 0] = pal->entries[i].r;
        palette.rgb[3 * i + 1] = pal->entries[i].g;
        palette.rgb[3 * i + 2] = pal->entries[i].b;
      }
      ok = palette.count > 0;
    }
    liq_result_destroy(result);
  }
  if (image != nullptr) liq_image_destroy(image);
  liq_attr_destroy(attr);
  return ok;
}

GifWriter::~GifWriter() {
  if (gif_ != nullptr) {
    int err = 0;
    EGifCloseFile(gif_, &err);
    gif_ = nullptr;
  }
  file_.Abort();
}

int GifWriter::Write(GifFileType* gif, const unsigned char* data, int length) {
  auto* self = static_cast<GifWriter*>(gif->UserData);
  if (length <= 0) return 0;
  const size_t n = std::fwrite(data, 1, static_cast<size_t>(length), self->file_.stream());
  if (n != static_cast<size_t>(length)) self->file_.NoteWriteError();
  return static_cast<int>(n);
}

bool GifWriter::Fail(std::string& why, const char* what) {
  if (file_.writeError() != 0)
    why = ErrnoText(file_.writeError());
  else if (gif_ != nullptr && gif_->Error != 0)
    why = GifErrorString(gif_->Error);
  else
    why = what;
  if (gif_ != nullptr) {
    int err = 0;
    EGifCloseFile(gif_, &err);
    gif_ = nullptr;
  }
  file_.Abort();
  return false;
}

bool GifWriter::Open(const std::string& path, int width, int height, std::string& why) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    why = "a GIF is at most 65535 pixels wide and high";
    return false;
  }
  if (!file_.Open(path, why)) return false;
  width_ = width;
  height_ = height;
  frames_ = 0;
  previous_ = Picture();
  int err = 0;
  gif_ = EGifOpen(this, Write, &err);
  if (gif_ == nullptr) {
    why = GifErrorString(err);
    file_.Abort();
    return false;
  }
  EGifSetGifVersion(gif_, true);
  if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_ERROR)
    return Fail(why, "cannot write the GIF header");
  // Loop for ever.
  static const char kApp[] = "NETSCAPE2.0";
  unsigned char loop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, kApp) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR)
    return Fail(why, "cannot write the GIF header");
  return true;
}

bool GifWriter::AddFrame(const Picture& frame, int delayCs, std::string& why) {
  if (gif_ == nullptr) {
    why = "the file is not open";
    return false;
  }
  if (frame.width != width_ || frame.height != height_) return Fail(why, "frame size differs from the file's");

  // The rectangle that changed since the previous frame (all of the first).
  int x0 = 0, y0 = 0, x1 = width_ - 1, y1 = height_ - 1;
  if (frames_ > 0) {
    x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    const size_t rowBytes = static_cast<size_t>(width_) * 3;
    for (int y = 0; y < height_; ++y) {
      const unsigned char* a = frame.pixel(0, y);
      const unsigned char* b = previous_.pixel(0, y);
      if (std::memcmp(a, b, rowBytes) == 0) continue;
      int left = 0;
      while (std::memcmp(a + 3 * left, b + 3 * left, 3) == 0) ++left;
      int right = width_ - 1;
      while (std::memcmp(a + 3 * right, b + 3 * right, 3) == 0) --right;
      if (y0 > y) y0 = y;
      y1 = y;
      if (x0 > left) x0 = left;
      if (x1 < right) x1 = right;
    }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // nothing changed: one pixel, as it was
  }
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;

  GifPalette palette;
  try {
    if (!ExactPalette(frame, x0, y0, w, h, palette, indices_) &&
        !QuantisedPalette(frame, x0, y0, w, h, palette, indices_))
      return Fail(why, "cannot choose the colours of a frame");
  } catch (const std::bad_alloc&) {
    return Fail(why, "out of memory");
  }

  GraphicsControlBlock gcb;
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = delayCs < 0 ? 0 : (delayCs > 65535 ? 65535 : delayCs);
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  const size_t extLen = EGifGCBToExtension(&gcb, ext);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLen), ext) == GIF_ERROR)
    return Fail(why, "cannot write a frame");

  int bits = 1;
  const int size = MapSize(palette.count, bits);
  GifColorType colours[256];
  for (int i = 0; i < size; ++i) {
    const bool used = i < palette.count;
    colours[i].Red = used ? palette.rgb[3 * i + 0] : 0;
    colours[i].Green = used ? palette.rgb[3 * i + 1] : 0;
    colours[i].Blue = used ? palette.rgb[3 * i + 2] : 0;
  }
  ColorMapObject* map = GifMakeMapObject(size, colours);
  if (map == nullptr) return Fail(why, "out of memory");
  const int put = EGifPutImageDesc(gif_, x0, y0, w, h, false, map);
  GifFreeMapObject(map);
  if (put == GIF_ERROR) return Fail(why, "cannot write a frame");
  for (int row = 0; row < h; ++row)
    if (EGifPutLine(gif_, &indices_[static_cast<size_t>(row) * w], w) == GIF_ERROR)
      return Fail(why, "cannot write a frame");

  try {
    previous_ = frame;
  } catch (const std::bad_alloc&) {
    return Fail(why, "out of memory");
  }
  ++frames_;
  return true;
}

bool GifWriter::Close(std::string& why) {
  if (gif_ == nullptr) {
    why = "the file is not open";
    return false;
  }
  if (frames_ == 0) return Fail(why, "no frame to write");
  int err = 0;
  const int closed = EGifCloseFile(gif_, &err);
  gif_ = nullptr;
  if (closed == GIF_ERROR) {
    why = file_.writeError() != 0 ? ErrnoText(file_.writeError()) : GifErrorString(err);
    file_.Abort();
    return false;
  }
  return file_.Commit(why);
}
