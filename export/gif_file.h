// Writing an animated GIF (giflib) frame by frame, whole or not at all.
// Each frame gets its own palette: its exact colours when it has at most 256,
// else a palette chosen by libimagequant with dithering, so that lit surfaces
// keep their shading instead of banding. Only the part of a frame that
// changed since the previous one is stored, its unchanged pixels left
// transparent; the colours of one frame are kept for the next while they
// suffice (the exact table grows, a chosen palette serves again while the
// frame holds no colour it was not chosen for).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/frames.h"
#include "export/safe_file.h"

struct GifFileType;

class GifWriter {
 public:
  GifWriter();
  // A file not closed with Close is removed.
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Starts a GIF of width × height at `path` that loops for ever.
  bool Open(const std::string& path, int width, int height, std::string& why);
  // Adds a frame of the file's size, shown for delayCs hundredths of a second.
  bool AddFrame(const Picture& frame, int delayCs, std::string& why);
  // Ends the file and puts it in place of `path`.
  bool Close(std::string& why);
  int frames() const { return frames_; }

 private:
  struct Colours;  // what is kept from frame to frame (gif_file.cpp)

  bool Fail(std::string& why, const char* what);
  static int Write(GifFileType* gif, const unsigned char* data, int length);

  SafeFile file_;
  GifFileType* gif_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int frames_ = 0;
  Picture previous_;
  std::vector<uint8_t> indices_;
  std::unique_ptr<Colours> colours_;
};

// The palette of a part of a picture and each pixel's index into it.
struct GifPalette {
  int count = 0;
  unsigned char rgb[256 * 3] = {};
};
// The exact colours of the rectangle (x, y, w, h) when there are at most
// 256 of them (indices row by row); false when there are more.
bool ExactPalette(const Picture& p, int x, int y, int w, int h, GifPalette& palette,
                  std::vector<uint8_t>& indices);
// At most 256 colours chosen for the rectangle, with dithering.
bool QuantisedPalette(const Picture& p, int x, int y, int w, int h, GifPalette& palette,
                      std::vector<uint8_t>& indices);
