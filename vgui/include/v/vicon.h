// Colour-mapped icons for icon buttons.
//
// Data: one byte holding the number of colours minus one, then that many
// colours as red, green, blue bytes, then width*height colour indices row by
// row from the top-left pixel. Pixels of the colour of the bottom-left pixel
// are transparent (drawn in the control's face colour).
#pragma once

class vIcon {
 public:
  vIcon(const unsigned char* data, int height, int width, int depth = 8);
  int height;
  int width;
  int depth;
  const unsigned char* icon;

  int NumColors() const;
  // Colour of pixel (x, y) (0,0 top-left); returns false when the pixel is
  // transparent or outside the icon (rgb then untouched).
  bool Pixel(int x, int y, unsigned char rgb[3]) const;
};
