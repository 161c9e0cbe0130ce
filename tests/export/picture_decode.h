// Reading back the GIF files the program writes with giflib, its frames
// composed as a viewer shows them, and comparing pictures (PNG files are
// read with tests/support/picture_png.h).
#pragma once

#include <string>
#include <vector>

#include "export/frames.h"

struct DecodedGif {
  int width = 0, height = 0;
  std::vector<Picture> frames;  // each as shown, earlier frames composed in
  std::vector<int> delays;      // hundredths of a second
  int loopCount = -1;           // from the looping extension; -1 without one
  std::string error;
};
// Decodes every frame; false (with `error`) when the file is not a whole GIF.
bool DecodeGif(const std::string& path, DecodedGif& out);

// Pixels of a and b that differ (every pixel when the sizes differ).
long DifferingPixels(const Picture& a, const Picture& b);
