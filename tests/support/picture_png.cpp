// PNG files of the tests through libpng's simplified interface: see picture_png.h.
#include "picture_png.h"

#include <png.h>

#include <cstring>

// The file's size comes from png_image_begin_read_from_file. Setting format to PNG_FORMAT_RGB
// afterwards makes libpng hand back 8-bit RGB rows, whatever the file holds. `out` gets its width
// and height before decoding, so a false return can still leave them set.
bool ReadPng(const std::string& path, Picture& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // PNG_IMAGE_SIZE reads the format just set, so it must come after it: three bytes a pixel, a 4 ×
  // 2 file gives 24 bytes. Stride 0 means rows packed with no gap, top row first.
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
  // The buffer must hold exactly three bytes a pixel: a 2 × 3 picture needs 18 bytes, and any
  // other size is refused before libpng is called.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
    return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // libpng removes a file it could not write whole.
  return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

// The RGBA buffer is copied into a Picture of packed RGB rows in top-down order, then written by
// the overload above. With `bottomUp`, output row y comes from source row height - 1 - y, so for
// height 4, row 0 is source row 3.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba, bool bottomUp) {
  if (width <= 0 || height <= 0 || rgba == nullptr) return false;
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rgba + static_cast<size_t>(bottomUp ? height - 1 - y : y) * width * 4;
    unsigned char* to = &picture.rgb[static_cast<size_t>(y) * width * 3];
    // Only the first three of each pixel's four bytes are kept, so alpha is dropped.
    for (int x = 0; x < width; ++x) std::memcpy(to + 3 * x, row + 4 * x, 3);
  }
  return WritePng(path, picture);
}
