// Writes RGBA8 pictures as PNG files (for test output).
#pragma once

#include <string>

// rgba holds width × height pixels of 4 bytes; with bottomUp the first row is
// the bottom of the picture, as glReadPixels gives it. Returns false and
// leaves no partial file behind when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rgba,
              bool bottomUp = true);
