// PNG files of the tests, read and written on the export's picture type:
// pictures a test makes, and files the program wrote, read back with libpng.
#pragma once

#include <string>

#include "export/frames.h"

// The picture of a PNG file as 8-bit RGB; false when it cannot be decoded.
bool ReadPng(const std::string& path, Picture& out);

// Writes `picture` as an 8-bit RGB PNG file; false, and no file left at
// `path`, when it cannot be written.
bool WritePng(const std::string& path, const Picture& picture);

// The same for a colour buffer as glReadPixels gives it: width × height
// pixels of 4 bytes (RGBA, the alpha left out), the bottom row first unless
// `bottomUp` is false.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba, bool bottomUp = true);
