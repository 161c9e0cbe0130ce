// PNG output through libpng: see png_writer.h.
#include "png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba,
              bool bottomUp) {
  // The file is opened only after the arguments pass, so a bad call leaves nothing on disk.
  if (width <= 0 || height <= 0 || rgba == nullptr) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    // The file is already open and empty here, so it is closed and removed to leave no file
    // behind.
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path.c_str());
    return false;
  }

  // The rows point straight into the caller's buffer, with no copy. With `bottomUp` they are
  // listed in reverse so the PNG comes out top row first. The const_cast is only there for
  // libpng's row type; writing only reads through it.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r) {
    const int src = bottomUp ? height - 1 - r : r;
    rows[static_cast<size_t>(r)] =
        const_cast<png_bytep>(rgba + static_cast<size_t>(src) * static_cast<size_t>(width) * 4);
  }

  // libpng jumps back here on any error raised by the calls below. The partial file is then
  // removed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path.c_str());
    return false;
  }
  png_init_io(png, f);
  // The colour type is RGBA at 8 bits a channel, so unlike picture_png.cpp the alpha bytes go into
  // the file.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}
