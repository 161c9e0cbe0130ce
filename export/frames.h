// Frames of the scene list as pictures in memory: reading back what the
// current GL context drew, and which images of a model an animation holds.
#pragma once

#include <functional>
#include <vector>

class def_scene;

// RGB, 3 bytes a pixel, rows from the top as a user sees them.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Reads the whole width × height colour buffer the current context draws
// into (its back buffer), once drawing has finished. False when the size
// cannot be held in memory.
bool ReadFrame(int width, int height, Picture& out);

// The images an animated picture of a model holds: for a mode shape one
// period from `current` (its image count of images, the motion going on
// where it is); for a recorded animation every image from `current` (at
// least 1) to the last, each `skip` + 1 images on, as the animation plays.
std::vector<int> AnimationImages(bool modal, int current, int imageCount, int skip);

// Images A to B as asked for on the command line (1-based, B clamped to the
// last image of a recorded animation; a mode goes on periodically).
std::vector<int> ImageRange(bool modal, int first, int last, int imageCount);

// Loads each image of `images` into `model` (the scene list is drawn with
// the current camera), draws the frame, reads it back and hands it to
// `sink`, which returns false to stop. Frames are read back one frame behind
// the drawing (through pixel buffers, where the context has them): a frame
// is handed on once the next one is drawn, so the back buffer may already
// hold the next frame when the sink or `drawn` runs. `drawn`, when given, is
// called after each frame handed on with its number and the total. Returns
// false when a frame could not be read or the sink stopped.
bool RecordFrames(def_scene& model, const std::vector<int>& images, int width, int height,
                  const std::function<bool(const Picture&)>& sink,
                  const std::function<void(int, int)>& drawn = nullptr);
