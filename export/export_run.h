// Drawing a model straight into a picture file, without a display: the
// program's --export.
#pragma once

#include <cstdio>
#include <string>

#include "model/open_model.h"

// Frame time of an exported animation, in hundredths of a second (25 frames
// a second: a mode of 50 images swings once in two seconds).
constexpr int kGifFrameDelayCs = 4;

// Picture size of an export when none is asked for: the main window's
// canvas at its start-up size.
constexpr int kDefaultExportWidth = 700;
constexpr int kDefaultExportHeight = 409;
// Largest side of an exported picture.
constexpr int kMaxExportSide = 8192;

// What to draw and where.
struct ExportRequest {
  std::string config;  // view configuration file, read before the model; empty: none
  ModelFiles model;    // opened as the File menu opens it
  int mode = 0;        // mode to show; 0: the one opened
  std::string path;    // the picture file: PNG or GIF by its name
  int width = 0;       // picture size; 0: the default
  int height = 0;
  std::string view;    // x+ x- y+ y- z+ z- start four; empty: the model's own
  int firstImage = 0;  // images A to B (a PNG shows A); 0: as opened, a GIF one period or to the end
  int lastImage = 0;
  bool verbose = false;  // the readers' progress lines on standard output, as the window prints them
};

// Opens the model of `request` as the File menu would, sets the view, draws
// offscreen and writes request.path. Returns true once the file is in place;
// otherwise writes one line, "<program>: <what went wrong>", on `err`,
// leaves no file behind and returns false.
bool RunExport(const ExportRequest& request, const char* program, FILE* err);
