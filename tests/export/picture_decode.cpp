// Decoding GIF files and comparing pictures for the tests: see picture_decode.h.
#include "picture_decode.h"

#include <gif_lib.h>

#include <cstring>

// Each image is painted onto one running canvas that starts black, so a frame keeps earlier pixels
// wherever its image is transparent or does not reach; the canvas is copied into `frames` after
// each image.
bool DecodeGif(const std::string& path, DecodedGif& out) {
  // Clears any earlier result, so `loopCount` is back to -1 and `error` is empty.
  out = DecodedGif();
  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
  if (gif == nullptr) {
    out.error = GifErrorString(err);
    return false;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    out.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &err);
    return false;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  Picture canvas;
  canvas.width = out.width;
  canvas.height = out.height;
  canvas.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& im = gif->SavedImages[i];
    for (int e = 0; e < im.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = im.ExtensionBlocks[e];
      // The loop count sits in the data block after the NETSCAPE2.0 block, low byte first: bytes
      // {1, 5, 0} give 5.
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < im.ExtensionBlockCount) {
        const ExtensionBlock& d = im.ExtensionBlocks[e + 1];
        if (d.ByteCount >= 3) out.loopCount = d.Bytes[1] | (d.Bytes[2] << 8);
      }
    }
    // Defaults set before reading, for an image with no graphics control block.
    GraphicsControlBlock gcb;
    gcb.DelayTime = 0;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const GifImageDesc& d = im.ImageDesc;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    // Checked before any write, so every canvas index below stays inside the picture.
    if (map == nullptr || d.Left < 0 || d.Top < 0 || d.Left + d.Width > out.width ||
        d.Top + d.Height > out.height) {
      out.error = "frame " + std::to_string(i) + " has no colours or lies outside the picture";
      DGifCloseFile(gif, &err);
      return false;
    }
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = im.RasterBits[static_cast<size_t>(y) * d.Width + x];
        if (index == gcb.TransparentColor) continue;
        if (index >= map->ColorCount) {
          out.error = "colour index outside the palette";
          DGifCloseFile(gif, &err);
          return false;
        }
        // Example: Top 2, Left 3, width 10, x = y = 0 gives byte (2*10 + 3)*3 = 69.
        unsigned char* p = &canvas.rgb[(static_cast<size_t>(d.Top + y) * out.width + d.Left + x) * 3];
        p[0] = map->Colors[index].Red;
        p[1] = map->Colors[index].Green;
        p[2] = map->Colors[index].Blue;
      }
    out.frames.push_back(canvas);
    out.delays.push_back(gcb.DelayTime);
  }
  DGifCloseFile(gif, &err);
  return true;
}

long DifferingPixels(const Picture& a, const Picture& b) {
  // Mismatched sizes count one more than every pixel of `a`: 4x3 against 5x3 gives 13.
  if (a.width != b.width || a.height != b.height) return static_cast<long>(a.width) * a.height + 1;
  long n = 0;
  // `i + 2` keeps a trailing partial pixel out of the count.
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return n;
}
