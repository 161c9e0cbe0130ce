// Start-up of the whole program on the headless backend for the shell tests,
// and small helpers to look at its state and its picture.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/Oscivista.h"
#include "app/Oscivistacmdw.h"
#include "app/Oscivistacnv.h"
#include "app/Oscivistamdlg.h"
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

// The program's global settings as a fresh process has them: taken once,
// before any test has run, and put back before each start.
struct ProgramGlobals {
  int anime, skip, background, nodes, edges, sides, multi, ortho, globW, globH, loop, colourChoice;
  double nodeRadius, edgeRadius;
  float centre[3], theta, phi, gamma, dist, eye[3], up[3], right[3], width;
  float colours[16][3];
  unsigned int debug;  // -vDebug (no test here asks for -vReportLayout)

  static ProgramGlobals Take() {
    ProgramGlobals g;
    g.anime = _ANIME, g.skip = _N_SKIP_IMAGE, g.background = _COULEUR_FOND;
    g.nodes = SHOWNODES, g.edges = SHOWEDGES, g.sides = SHOWSIDES, g.multi = _MULTI;
    g.ortho = _ORTHO, g.globW = _GLOB_W, g.globH = _GLOB_H, g.loop = LOOP, g.colourChoice = retval;
    g.nodeRadius = NodeRadius, g.edgeRadius = EdgeRadius;
    g.centre[0] = _CENTER_X, g.centre[1] = _CENTER_Y, g.centre[2] = _CENTER_Z;
    g.theta = _THETA, g.phi = _PHI, g.gamma = _GAMMA, g.dist = _DIST, g.width = _LARGEUR;
    g.eye[0] = _EYE_X, g.eye[1] = _EYE_Y, g.eye[2] = _EYE_Z;
    g.up[0] = _UP_X, g.up[1] = _UP_Y, g.up[2] = _UP_Z;
    g.right[0] = _RIGHT_X, g.right[1] = _RIGHT_Y, g.right[2] = _RIGHT_Z;
    std::memcpy(g.colours, COULEUR, sizeof g.colours);
    g.debug = DebugState;
    return g;
  }
  void Restore() const {
    _ANIME = anime, _N_SKIP_IMAGE = skip, _COULEUR_FOND = background;
    SHOWNODES = nodes, SHOWEDGES = edges, SHOWSIDES = sides, _MULTI = multi;
    _ORTHO = ortho, _GLOB_W = globW, _GLOB_H = globH, LOOP = loop, retval = colourChoice;
    NodeRadius = nodeRadius, EdgeRadius = edgeRadius;
    _CENTER_X = centre[0], _CENTER_Y = centre[1], _CENTER_Z = centre[2];
    _THETA = theta, _PHI = phi, _GAMMA = gamma, _DIST = dist, _LARGEUR = width;
    _EYE_X = eye[0], _EYE_Y = eye[1], _EYE_Z = eye[2];
    _UP_X = up[0], _UP_Y = up[1], _UP_Z = up[2];
    _RIGHT_X = right[0], _RIGHT_Y = right[1], _RIGHT_Z = right[2];
    std::memcpy(COULEUR, colours, sizeof colours);
    DebugState = debug;
    std::memset(nomfichiervol, 0, sizeof nomfichiervol);
    nomfichiervolFull.clear();
  }
};

inline const ProgramGlobals& PristineGlobals() {
  static const ProgramGlobals g = ProgramGlobals::Take();
  return g;
}
// Taken while the program loads, before any test runs.
inline const ProgramGlobals& kPristineAtLoad = PristineGlobals();

// Puts the program back where a fresh process starts, so that the tests of
// this program can run one after another in one process, in any order and
// repeatedly: no scene, no window, a new application object and the settings
// of a fresh start. The headless backend's scripts, logs and options are the
// test's: ResetBackend forgets them.
inline void ResetProgram() {
  const ProgramGlobals& pristine = PristineGlobals();
  stop_anime();
  while (n_scene > 0) Remove_Scene();
  for (int i = 0; i < SCENE_SLOTS; ++i) SCENE[i] = nullptr;
  // The scene classes are destroyed through their own, most derived, types.
  delete s1;
  delete s2;
  delete s3;
  delete s4;
  s1 = nullptr, s2 = nullptr, s3 = nullptr, s4 = nullptr;
  while (theApp && theApp->winCount() > 0) delete theApp->winAt(0);
  _myCmdWin = nullptr;
  // A new application object in place of the old: its exit state goes too.
  my_App.~myApp();
  new (&my_App) myApp(" ", 1);
  pristine.Restore();
}

inline void ResetAll() {
  ResetProgram();
  vh::Reset();
}

class ShellTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh program and backend, and leaves none behind.
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  // Starts the program afresh (what the test has told the backend stays).
  void Start(const std::vector<std::string>& args = {}) {
    ResetProgram();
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
  ScratchFolder dir;
};

}  // namespace shelltest
