// PNG files through libpng: see png_file.h.
#include "export/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "export/safe_file.h"

namespace {

struct PngErrors {
  SafeFile* file;
  std::string message;
};

void OnError(png_structp png, png_const_charp msg) {
  auto* e = static_cast<PngErrors*>(png_get_error_ptr(png));
  if (e->message.empty()) e->message = msg;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* e = static_cast<PngErrors*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, e->file->stream()) != length) {
    e->file->NoteWriteError();
    png_error(png, "write failed");
  }
}

void OnFlush(png_structp) {}

}  // namespace

bool WritePngFile(const std::string& path, const Picture& picture, std::string& why) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() < static_cast<size_t>(picture.width) * picture.height * 3) {
    why = "empty picture";
    return false;
  }
  SafeFile file;
  if (!file.Open(path, why)) return false;

  PngErrors errors{&file, ""};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    why = "out of memory";
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y)
    rows[static_cast<size_t>(y)] = const_cast<png_bytep>(picture.pixel(0, y));

  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // A failed write has the system's reason; libpng's own text otherwise.
    why = file.writeError() != 0 ? ErrnoText(file.writeError()) : errors.message;
    file.Abort();
    return false;
  }
  png_set_write_fn(png, &errors, OnWrite, OnFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file.Commit(why);
}
