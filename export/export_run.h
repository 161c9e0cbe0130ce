// Drawing a model straight into a picture file, without a display: the
// program's --export.
#pragma once

#include <cstdio>

#include "export/cmdline.h"

// Frame time of an exported animation, in hundredths of a second (25 frames
// a second: a mode of 50 images swings once in two seconds).
constexpr int kGifFrameDelayCs = 4;

// Opens the model of `cl` as the File menu would, sets the view, draws
// offscreen and writes cl.exportPath (PNG or GIF by its name). Returns 0
// once the file is in place; otherwise writes one line, "<program>: <what
// went wrong>", on `err`, leaves no file behind and returns 1.
int RunExport(const CommandLine& cl, const char* program, FILE* err);
