// Animated GIF files through giflib and libimagequant: see gif_file.h. The
// image data is compressed here (LZW with a small table of codes, handed to
// giflib as ready code blocks): giflib's own compressor, a call and a hash
// lookup a pixel, cost more than drawing the frame.
#include "export/gif_file.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

inline uint32_t Packed(const unsigned char* px) {
  return (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
}

// Whether eight RGB pixels (24 bytes) are the same in both.
inline bool SameEight(const unsigned char* a, const unsigned char* b) {
  uint64_t x[3], y[3];
  std::memcpy(x, a, 24);
  std::memcpy(y, b, 24);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2])) == 0;
}

// Open addressing on the packed colour; 4096 slots for at most 257 colours.
class ColourTable {
 public:
  ColourTable() { Clear(); }
  void Clear() { std::memset(keys_, 0xff, sizeof keys_); }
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

// A set of packed colours, growing (open addressing, at most half full).
class ColourSet {
 public:
  void Clear() {
    keys_.assign(1024, kEmpty);
    count_ = 0;
  }
  bool Contains(uint32_t rgb) const {
    if (keys_.empty()) return false;
    const size_t mask = keys_.size() - 1;
    for (size_t h = Hash(rgb) & mask;; h = (h + 1) & mask) {
      if (keys_[h] == rgb) return true;
      if (keys_[h] == kEmpty) return false;
    }
  }
  void Add(uint32_t rgb) {
    if (keys_.empty()) Clear();
    if (2 * (count_ + 1) > keys_.size()) Grow();
    const size_t mask = keys_.size() - 1;
    size_t h = Hash(rgb) & mask;
    while (keys_[h] != kEmpty && keys_[h] != rgb) h = (h + 1) & mask;
    if (keys_[h] == kEmpty) {
      keys_[h] = rgb;
      ++count_;
    }
  }

 private:
  static constexpr uint32_t kEmpty = 0xffffffffu;
  static size_t Hash(uint32_t rgb) { return (rgb * 2654435761u) >> 8; }
  void Grow() {
    std::vector<uint32_t> old;
    old.swap(keys_);
    keys_.assign(old.size() * 2, kEmpty);
    count_ = 0;
    for (uint32_t k : old)
      if (k != kEmpty) Add(k);
  }
  std::vector<uint32_t> keys_;
  size_t count_ = 0;
};

// The indices of the rectangle (x, y, w, h) of p in `table`, which grows
// with its new colours, written to `out` row by row; 0 where the pixel is as
// in `before` (none is when `before` is null). False once the table cannot
// hold another colour.
bool MapColours(const Picture& p, const Picture* before, int x, int y, int w, int h, ColourTable& table,
                GifPalette& palette, uint8_t* out) {
  uint32_t last = 0xffffffffu;
  uint8_t lastIndex = 0;
  for (int row = 0; row < h; ++row) {
    const unsigned char* px = p.pixel(x, y + row);
    const unsigned char* old = before != nullptr ? before->pixel(x, y + row) : nullptr;
    // Eight pixels at a time: as they were, or looked at one by one.
    for (int col = 0; col < w; col += 8) {
      const int n = w - col < 8 ? w - col : 8;
      if (old != nullptr && n == 8 && SameEight(px, old)) {
        std::memset(out, 0, 8);
        out += 8;
        old += 24;
        px += 24;
        continue;
      }
      for (int k = 0; k < n; ++k, px += 3) {
        const uint32_t rgb = Packed(px);
        if (old != nullptr) {
          const bool same = Packed(old) == rgb;
          old += 3;
          if (same) {
            *out++ = 0;
            continue;
          }
        }
        if (rgb != last) {
          const int i = table.IndexOf(rgb, palette);
          if (i < 0) return false;
          last = rgb;
          lastIndex = static_cast<uint8_t>(i);
        }
        *out++ = lastIndex;
      }
    }
  }
  return true;
}

// Colour-map size for a palette: a power of two, at least 2.
int MapSize(int count, int& bits) {
  bits = 1;
  while ((1 << bits) < count) ++bits;
  return 1 << bits;
}

// The first pixel in [from, to) where two rows of RGB pixels differ, or `to`;
// eight bytes at a time.
int FirstDifference(const unsigned char* a, const unsigned char* b, int from, int to) {
  size_t k = static_cast<size_t>(from) * 3;
  const size_t end = static_cast<size_t>(to) * 3;
  for (; k + 8 <= end; k += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    if (x != y) break;
  }
  for (; k < end; ++k)
    if (a[k] != b[k]) return static_cast<int>(k / 3);
  return to;
}

// The last pixel in [from, to) where they differ, or from - 1.
int LastDifference(const unsigned char* a, const unsigned char* b, int from, int to) {
  size_t k = static_cast<size_t>(to) * 3;
  const size_t begin = static_cast<size_t>(from) * 3;
  for (; k >= begin + 8; k -= 8) {
    uint64_t x, y;
    std::memcpy(&x, a + k - 8, 8);
    std::memcpy(&y, b + k - 8, 8);
    if (x != y) break;
  }
  for (; k > begin; --k)
    if (a[k - 1] != b[k - 1]) return static_cast<int>((k - 1) / 3);
  return from - 1;
}

// GIF's LZW: codes of 3 to 12 bits, a clear code when the table is full, as
// giflib writes them. The table of codes is a small hash (string code and
// pixel -> code) that stays in the processor's nearest cache.
class Lzw {
 public:
  // Compresses `count` pixel indices (each below 1 << minBits) and writes
  // them as the image data of the image whose descriptor giflib just wrote
  // (it wrote the code size too). False when writing failed.
  bool Encode(GifFileType* gif, const uint8_t* pixels, size_t count, int minBits) {
    minBits_ = minBits;
    clear_ = 1 << minBits;
    gif_ = gif;
    block_[0] = 0;
    bits_ = 0;
    acc_ = 0;
    ok_ = true;
    Reset();
    Put(clear_);
    if (count > 0) {
      uint32_t prefix = pixels[0];
      // While the string so far is a run of one pixel value (the transparent
      // pixels of a frame, mostly, or a flat side), its value and length:
      // the table holds every run of a value up to runs_[value].size() - 1
      // long, and a run in the pixels is taken at once.
      uint32_t runValue = prefix;
      int run = 1;
      size_t i = 1;
      while (i < count) {
        const uint32_t k = pixels[i];
        const bool sameRun = run > 0 && k == runValue;
        if (sameRun) {
          const int longest = static_cast<int>(runs_[k].size()) - 1;
          if (run < longest) {
            const size_t more = SameRun(pixels + i, std::min(static_cast<size_t>(longest - run), count - i), k);
            run += static_cast<int>(more);
            i += more;
            prefix = runs_[k][static_cast<size_t>(run)];
            continue;
          }
        }
        ++i;
        const uint32_t key = (prefix << 8) | k;
        uint32_t h = (key * 2654435761u) >> (32 - kSlotBits);
        uint32_t entry;
        while ((entry = slots_[h]) != 0 && (entry >> 12) != key) h = (h + 1) & (kSlots - 1);
        // A long run after other pixels starts a string of its own (the
        // decoder makes the same new code, a second one for a known string
        // when it is one): the run is then taken whole.
        if (entry != 0 &&
            (sameRun || i == count || pixels[i] != k ||
             SameRun(pixels + i - 1, std::min(kLongRun, count - (i - 1)), k) < kLongRun)) {
          prefix = entry & 0xfff;
          run = sameRun ? run + 1 : 0;
          continue;
        }
        Put(static_cast<int>(prefix));
        if (next_ >= kMaxCode) {
          Put(clear_);
          Reset();
        } else {
          if (sameRun && run == static_cast<int>(runs_[k].size()) - 1) runs_[k].push_back(static_cast<uint16_t>(next_));
          if (entry == 0) slots_[h] = (key << 12) | static_cast<uint32_t>(next_);
          ++next_;
        }
        prefix = k;
        runValue = k;
        run = 1;
      }
      Put(static_cast<int>(prefix));
    }
    Put(clear_ + 1);  // end of information
    if (bits_ > 0) Byte(static_cast<uint8_t>(acc_));
    if (block_[0] > 0) Flush();
    if (ok_ && EGifPutCodeNext(gif_, nullptr) == GIF_ERROR) ok_ = false;
    return ok_;
  }

 private:
  static constexpr int kMaxCode = 4095;  // as giflib: a clear code before code 4095 is made
  static constexpr size_t kLongRun = 8;
  // Twice the codes a table holds. An entry is the string's code and pixel
  // (20 bits) over the new code (12 bits); 0 is empty (no code is 0).
  static constexpr int kSlotBits = 13;
  static constexpr uint32_t kSlots = 1u << kSlotBits;

  void Reset() {
    next_ = clear_ + 2;
    size_ = minBits_ + 1;
    limit_ = 1 << size_;
    std::memset(slots_, 0, sizeof slots_);
    for (int v = 0; v < clear_; ++v) runs_[v].assign(2, static_cast<uint16_t>(v));
  }
  // Pixels of value v at the start of `p`, at most `most`; eight at a time.
  static size_t SameRun(const uint8_t* p, size_t most, uint32_t v) {
    const uint64_t all = 0x0101010101010101ull * v;
    size_t n = 0;
    for (; n + 8 <= most; n += 8) {
      uint64_t x;
      std::memcpy(&x, p + n, 8);
      if (x != all) break;
    }
    while (n < most && p[n] == v) ++n;
    return n;
  }
  // A code at the current size; the size grows once the codes made reach
  // its limit (codes above 4095 excepted, as giflib does).
  void Put(int code) {
    acc_ |= static_cast<uint64_t>(code) << bits_;
    bits_ += size_;
    while (bits_ >= 8) {
      Byte(static_cast<uint8_t>(acc_));
      acc_ >>= 8;
      bits_ -= 8;
    }
    if (next_ >= limit_ && code <= kMaxCode && size_ < 12) limit_ = 1 << ++size_;
  }
  void Byte(uint8_t b) {
    block_[++block_[0]] = b;
    if (block_[0] == 255) Flush();
  }
  void Flush() {
    if (ok_ && EGifPutCodeNext(gif_, block_) == GIF_ERROR) ok_ = false;
    block_[0] = 0;
  }

  uint32_t slots_[kSlots] = {};
  std::vector<uint16_t> runs_[256];  // by value: the code of each run of it, by its length (from 1)
  int minBits_ = 2, clear_ = 4, next_ = 6, size_ = 3, limit_ = 8;
  GifFileType* gif_ = nullptr;
  uint8_t block_[256] = {};
  uint64_t acc_ = 0;
  int bits_ = 0;
  bool ok_ = true;
};

// At most 256 colours chosen by libimagequant, with dithering; the colours
// chosen last serve again while a picture holds only colours they were
// chosen for (choosing costs far more than dithering with them).
class ChosenColours {
 public:
  ChosenColours() = default;
  ~ChosenColours() { Forget(); }
  ChosenColours(const ChosenColours&) = delete;
  ChosenColours& operator=(const ChosenColours&) = delete;

  bool Choose(const Picture& p, int x, int y, int w, int h, GifPalette& out, std::vector<uint8_t>& indices) {
    bool known = result_ != nullptr;
    uint32_t last = 0xffffffffu;
    for (int row = 0; row < h && known; ++row) {
      const unsigned char* px = p.pixel(x, y + row);
      for (int col = 0; col < w; ++col, px += 3) {
        const uint32_t rgb = Packed(px);
        if (rgb == last) continue;
        if (!chosenFor_.Contains(rgb)) {
          known = false;
          break;
        }
        last = rgb;
      }
    }
    rgba_.resize(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
      const unsigned char* px = p.pixel(x, y + row);
      unsigned char* q = &rgba_[static_cast<size_t>(row) * w * 4];
      for (int col = 0; col < w; ++col, px += 3, q += 4) {
        q[0] = px[0];
        q[1] = px[1];
        q[2] = px[2];
        q[3] = 255;
      }
    }
    if (!known) {
      Forget();
      attr_ = liq_attr_create();
      if (attr_ == nullptr) return false;
      liq_set_max_colors(attr_, 256);
      // Speed 8 of 10: a few times faster than the default, about as good here.
      liq_set_speed(attr_, 8);
    }
    liq_image* image = liq_image_create_rgba(attr_, rgba_.data(), w, h, 0);
    if (image == nullptr) return false;
    bool ok = true;
    if (!known) {
      ok = liq_image_quantize(image, attr_, &result_) == LIQ_OK;
      if (ok) {
        liq_set_dithering_level(result_, 1.0f);
      } else {
        result_ = nullptr;
      }
    }
    ok = ok && liq_write_remapped_image(result_, image, indices.data(), indices.size()) == LIQ_OK;
    liq_image_destroy(image);
    if (!ok) {
      Forget();
      return false;
    }
    // Read after each remapping: libimagequant may refine the colours there.
    const liq_palette* pal = liq_get_palette(result_);
    out.count = static_cast<int>(pal->count);
    for (int i = 0; i < out.count; ++i) {
      out.rgb[3 * i + 0] = pal->entries[i].r;
      out.rgb[3 * i + 1] = pal->entries[i].g;
      out.rgb[3 * i + 2] = pal->entries[i].b;
    }
    if (!known) {
      chosenFor_.Clear();
      for (size_t k = 0; k < rgba_.size(); k += 4) chosenFor_.Add(Packed(&rgba_[k]));
    }
    return out.count > 0;
  }

 private:
  void Forget() {
    if (result_ != nullptr) liq_result_destroy(result_);
    if (attr_ != nullptr) liq_attr_destroy(attr_);
    result_ = nullptr;
    attr_ = nullptr;
  }

  liq_attr* attr_ = nullptr;
  liq_result* result_ = nullptr;
  ColourSet chosenFor_;
  std::vector<unsigned char> rgba_;
};

}  // namespace

// What the writer keeps from frame to frame: the exact colour table (its
// index 0 left for the transparent pixels of a frame, the colours after it
// in the order they came), the colours libimagequant chose last, and the
// compressor's table.
struct GifWriter::Colours {
  ColourTable table;
  GifPalette palette;
  ChosenColours chosen;
  Lzw lzw;

  Colours() { Restart(); }

  void Restart() {
    table.Clear();
    palette.count = 1;
    palette.rgb[0] = palette.rgb[1] = palette.rgb[2] = 0;
  }

  // The rectangle's indices into the kept table: 0 where the pixel is as in
  // `before` (none is when `before` is null). False when the table cannot
  // hold the rectangle's new colours.
  bool Exact(const Picture& p, const Picture* before, int x, int y, int w, int h, std::vector<uint8_t>& indices) {
    return MapColours(p, before, x, y, w, h, table, palette, indices.data());
  }
};

bool ExactPalette(const Picture& p, int x, int y, int w, int h, GifPalette& palette,
                  std::vector<uint8_t>& indices) {
  palette.count = 0;
  indices.resize(static_cast<size_t>(w) * h);
  ColourTable table;
  return MapColours(p, nullptr, x, y, w, h, table, palette, indices.data());
}

bool QuantisedPalette(const Picture& p, int x, int y, int w, int h, GifPalette& palette,
                      std::vector<uint8_t>& indices) {
  try {
    indices.resize(static_cast<size_t>(w) * h);
    ChosenColours colours;
    return colours.Choose(p, x, y, w, h, palette, indices);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

GifWriter::GifWriter() = default;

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
  try {
    colours_ = std::make_unique<Colours>();
  } catch (const std::bad_alloc&) {
    why = "out of memory";
    file_.Abort();
    return false;
  }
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
  if (frame.rgb.size() < static_cast<size_t>(width_) * height_ * 3) return Fail(why, "frame size differs from the file's");

  // The rectangle that changed since the previous frame (all of the first):
  // its first and last rows found from the top and from the bottom, then of
  // the rows between only the columns outside it so far looked at.
  int x0 = 0, y0 = 0, x1 = width_ - 1, y1 = height_ - 1;
  if (frames_ > 0) {
    const size_t rowBytes = static_cast<size_t>(width_) * 3;
    auto same = [&](int y) { return std::memcmp(frame.pixel(0, y), previous_.pixel(0, y), rowBytes) == 0; };
    y0 = 0;
    while (y0 < height_ && same(y0)) ++y0;
    if (y0 == height_) {
      x0 = y0 = x1 = y1 = 0;  // nothing changed: one pixel, as it was
    } else {
      y1 = height_ - 1;
      while (same(y1)) --y1;
      x0 = width_;
      x1 = -1;
      for (int y = y0; y <= y1; ++y) {
        const unsigned char* a = frame.pixel(0, y);
        const unsigned char* b = previous_.pixel(0, y);
        if (x0 > 0 && std::memcmp(a, b, static_cast<size_t>(x0) * 3) != 0) x0 = FirstDifference(a, b, 0, x0);
        const size_t after = static_cast<size_t>(x1 + 1) * 3;
        if (x1 + 1 < width_ && std::memcmp(a + after, b + after, rowBytes - after) != 0)
          x1 = LastDifference(a, b, x1 + 1, width_);
      }
    }
  }
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;

  // Colours: the kept table with the unchanged pixels transparent; a new
  // table when the kept one is full; the rectangle's exact colours without
  // transparency when they are exactly 256; chosen colours beyond that.
  GifPalette palette;
  const GifPalette* map = &palette;
  int transparent = NO_TRANSPARENT_COLOR;
  try {
    indices_.resize(static_cast<size_t>(w) * h);
    const Picture* before = frames_ > 0 ? &previous_ : nullptr;
    bool exact = colours_->Exact(frame, before, x0, y0, w, h, indices_);
    if (!exact) {
      colours_->Restart();
      exact = colours_->Exact(frame, before, x0, y0, w, h, indices_);
    }
    if (exact) {
      map = &colours_->palette;
      if (before != nullptr) transparent = 0;
    } else if (!ExactPalette(frame, x0, y0, w, h, palette, indices_) &&
               !colours_->chosen.Choose(frame, x0, y0, w, h, palette, indices_)) {
      return Fail(why, "cannot choose the colours of a frame");
    }
  } catch (const std::bad_alloc&) {
    return Fail(why, "out of memory");
  }

  GraphicsControlBlock gcb;
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = delayCs < 0 ? 0 : (delayCs > 65535 ? 65535 : delayCs);
  gcb.TransparentColor = transparent;
  GifByteType ext[4];
  const size_t extLen = EGifGCBToExtension(&gcb, ext);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLen), ext) == GIF_ERROR)
    return Fail(why, "cannot write a frame");

  int bits = 1;
  const int size = MapSize(map->count, bits);
  GifColorType colours[256];
  for (int i = 0; i < size; ++i) {
    const bool used = i < map->count;
    colours[i].Red = used ? map->rgb[3 * i + 0] : 0;
    colours[i].Green = used ? map->rgb[3 * i + 1] : 0;
    colours[i].Blue = used ? map->rgb[3 * i + 2] : 0;
  }
  ColorMapObject* colourMap = GifMakeMapObject(size, colours);
  if (colourMap == nullptr) return Fail(why, "out of memory");
  const int put = EGifPutImageDesc(gif_, x0, y0, w, h, false, colourMap);
  GifFreeMapObject(colourMap);
  if (put == GIF_ERROR) return Fail(why, "cannot write a frame");
  try {
    // giflib wrote the code size as the map's bits, at least 2.
    if (!colours_->lzw.Encode(gif_, indices_.data(), indices_.size(), bits < 2 ? 2 : bits))
      return Fail(why, "cannot write a frame");
  } catch (const std::bad_alloc&) {
    return Fail(why, "out of memory");
  }

  // The frames given so far, as the next one is compared with: only the
  // rectangle can differ.
  try {
    if (frames_ == 0) {
      previous_ = frame;
    } else {
      for (int row = y0; row <= y1; ++row)
        std::memcpy(previous_.rgb.data() + (static_cast<size_t>(row) * width_ + x0) * 3, frame.pixel(x0, row),
                    static_cast<size_t>(w) * 3);
    }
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
