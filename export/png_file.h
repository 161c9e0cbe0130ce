// Writing a picture as a PNG file (libpng), whole or not at all.
#pragma once

#include <string>

#include "export/frames.h"

// 8-bit RGB. On failure `why` gives the reason and no file (and no partial
// file) is left at `path`; a file already there stays as it was.
bool WritePngFile(const std::string& path, const Picture& picture, std::string& why);
