// Reading back the files the program writes, with the libraries themselves:
// a PNG through libpng, a GIF through giflib with its frames composed as a
// viewer shows them.
#pragma once

#include <string>
#include <vector>

#include "export/frames.h"

// The picture of a PNG file as 8-bit RGB; false when it cannot be decoded.
bool DecodePng(const std::string& path, Picture& out);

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
