// Start-up of the whole program on the headless backend for the shell tests,
// and small helpers to look at its state and its picture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Oscivista.h"
#include "app/Oscivistacmdw.h"
#include "app/Oscivistacnv.h"
#include "app/commands.h"
#include "headless/headless.h"
#include "model_files.h"
#include "readers/uff.h"
#include "readers/volume.h"
#include "scene/anime.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"

namespace shelltest {

namespace vh = vheadless;

// Runs the framework's entry with these arguments after the program name, as
// the real program does; the headless event loop returns at once.
inline int RunProgram(const std::vector<std::string>& args) {
  static std::vector<std::string> storage;
  static std::vector<char*> argv;
  storage.assign(1, "oscivista");
  storage.insert(storage.end(), args.begin(), args.end());
  argv.clear();
  for (std::string& s : storage) argv.push_back(&s[0]);
  argv.push_back(nullptr);
  return vStartApp(static_cast<int>(storage.size()), argv.data());
}

class ShellTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& args = {}) {
    ASSERT_EQ(RunProgram(args), 0);
    win = _myCmdWin;
    ASSERT_NE(win, nullptr);
  }

  // The geometry file chosen for the next selection.
  void Choose(const std::string& path, int filterOut = -1) { vh::QueueFileSelect(path, filterOut); }

  // Opens a geometry/animation pair through the File menu.
  void OpenAnimation(const std::string& volPath) {
    Choose(volPath);
    ASSERT_TRUE(vh::ChooseMenu(CMD_OPEN_VOL_VAN));
  }
  void OpenModal(const std::string& volPath) {
    Choose(volPath);
    ASSERT_TRUE(vh::ChooseMenu(CMD_OPEN_VOL_VMO));
  }

  // A 3-node frame with `images` images and no configuration file.
  std::string FrameWithImages(int images, const std::string& name = "frame") {
    std::string vol = dir.write(name + ".vol", FrameVol());
    dir.write(name + ".van", FrameVan(images));
    return vol;
  }

  std::string StatusText() { return vh::StringOf(CMD_STATUS); }

  float MarkerSize() {
    float a, b, c, d, e, f;
    s1->GetDim(a, b, c, d, e, f);
    return b;
  }

  // A sparse sample of the back buffer, enough to tell two pictures apart.
  std::vector<vh::Rgb> BackSample() {
    std::vector<vh::Rgb> out;
    vCanvasPane* c = vh::Canvas();
    int w = c->GetWidth(), h = c->GetHeight();
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 7) out.push_back(vh::BackPixel(x, y));
    return out;
  }

  // Pixels of the presented frame that are not the background colour.
  int ScreenPixelsNot(vh::Rgb background) {
    vh::Image img = vh::ScreenImage();
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (!(img.at(x, y) == background)) ++n;
    return n;
  }

  myCmdWindow* win = nullptr;
  TempDir dir;
};

}  // namespace shelltest
