// vIcon: colour-mapped icons of icon buttons, and the lookup of one pixel.
#include "v/vicon.h"

vIcon::vIcon(const unsigned char* data, int h, int w, int d)
    : height(h), width(w), depth(d), icon(data) {}

int vIcon::NumColors() const {
  if (!icon || depth != 8) return 0;
  return icon[0] + 1;
}

bool vIcon::Pixel(int x, int y, unsigned char rgb[3]) const {
  // Only the 8-bit colour-mapped form is used by the program; anything else
  // shows as empty rather than being read with the wrong layout.
  if (!icon || depth != 8 || width <= 0 || height <= 0) return false;
  if (x < 0 || y < 0 || x >= width || y >= height) return false;

  const int ncolors = icon[0] + 1;
  const unsigned char* palette = icon + 1;
  const unsigned char* pixels = palette + 3 * ncolors;

  const int index = pixels[y * width + x];
  const int keyIndex = pixels[(height - 1) * width];  // bottom-left pixel
  // An index past the colour map would read beyond the icon's data.
  if (index >= ncolors || keyIndex >= ncolors) return false;

  const unsigned char* c = palette + 3 * index;
  const unsigned char* key = palette + 3 * keyIndex;
  // Transparency goes by colour, not by index: any entry equal to the
  // bottom-left pixel's colour is the control's face.
  if (c[0] == key[0] && c[1] == key[1] && c[2] == key[2]) return false;

  rgb[0] = c[0];
  rgb[1] = c[1];
  rgb[2] = c[2];
  return true;
}
