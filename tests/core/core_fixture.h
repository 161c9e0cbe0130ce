// Shared helpers of the core tests: an offscreen GL fixture that puts every
// global of the core back to its start value, scenes built from plain lists,
// and pixel classification.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "offscreen_gl.h"
#include "scene/anime.h"
#include "scene/fastdraw.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "scene/colour_maps.h"
#include "scene/deformation.h"
#include "scene/shape.h"
#include "view/camera.h"

namespace coretest {

struct Vec3 {
  double x, y, z;
};
struct EdgeDef {
  int n1, n2, color;
};
struct SideDef {
  std::vector<int> vertices;
  int color;
};

// Fills an empty scene; arrays are obtained with new[] as the destructor expects.
inline void FillScene(def_scene& s, const std::vector<Vec3>& nodes,
                      const std::vector<EdgeDef>& edges = {},
                      const std::vector<SideDef>& sides = {}) {
  s.nbrNodes = static_cast<int>(nodes.size());
  s.nodes = nodes.empty() ? nullptr : new def_node[nodes.size()];
  s.xMin = s.yMin = s.zMin = 1e10f;
  s.xMax = s.yMax = s.zMax = -1e10f;
  for (size_t i = 0; i < nodes.size(); ++i) {
    s.nodes[i].x = nodes[i].x;
    s.nodes[i].y = nodes[i].y;
    s.nodes[i].z = nodes[i].z;
    std::snprintf(s.nodes[i].name, sizeof s.nodes[i].name, "N%zu", i);
    s.xMin = std::fmin(s.xMin, static_cast<float>(nodes[i].x));
    s.xMax = std::fmax(s.xMax, static_cast<float>(nodes[i].x));
    s.yMin = std::fmin(s.yMin, static_cast<float>(nodes[i].y));
    s.yMax = std::fmax(s.yMax, static_cast<float>(nodes[i].y));
    s.zMin = std::fmin(s.zMin, static_cast<float>(nodes[i].z));
    s.zMax = std::fmax(s.zMax, static_cast<float>(nodes[i].z));
  }
  if (nodes.empty()) s.xMin = s.yMin = s.zMin = s.xMax = s.yMax = s.zMax = 0.0f;
  s.nbrEdges = static_cast<int>(edges.size());
  s.edges = edges.empty() ? nullptr : new def_edge[edges.size()];
  for (size_t i = 0; i < edges.size(); ++i) {
    s.edges[i].node1 = edges[i].n1;
    s.edges[i].node2 = edges[i].n2;
    s.edges[i].color = edges[i].color;
    s.edges[i].name[0] = '\0';
  }
  s.nbrSides = static_cast<int>(sides.size());
  s.sides = sides.empty() ? nullptr : new def_side[sides.size()];
  for (size_t i = 0; i < sides.size(); ++i) {
    s.sides[i].nbrVertices = static_cast<int>(sides[i].vertices.size());
    s.sides[i].vertices = new int[sides[i].vertices.size()];
    for (size_t k = 0; k < sides[i].vertices.size(); ++k) s.sides[i].vertices[k] = sides[i].vertices[k];
    s.sides[i].color = sides[i].color;
    s.sides[i].name[0] = '\0';
  }
}

// A scene of the base class alone, as the tests build them by hand; final, so
// that deleting one through its own type is plainly sound.
class PlainScene final : public def_scene {};

inline std::unique_ptr<PlainScene> MakeScene(const std::vector<Vec3>& nodes,
                                             const std::vector<EdgeDef>& edges = {},
                                             const std::vector<SideDef>& sides = {}) {
  auto s = std::make_unique<PlainScene>();
  FillScene(*s, nodes, edges, sides);
  s->quadric = NewSceneQuadric();
  return s;
}

// FASTDRAW for every test of the run: 0 when the run was started with
// --immediate-drawing (core_main.cpp), so every test draws the immediate way.
inline int gFastDraw = 1;

// Puts every global of the core back to its value at program start.
inline void ResetCoreGlobals() {
  FASTDRAW = gFastDraw;
  for (auto& slot : SCENE) slot = nullptr;
  n_scene = 0;
  s1 = nullptr;
  _COULEUR_FOND = 0;
  SHOWNODES = 0;
  SHOWEDGES = 1;
  SHOWSIDES = 1;
  NodeRadius = 0.1;
  EdgeRadius = 0.05;
  _MULTI = 0;
  _ANIME = 0;
  _N_SKIP_IMAGE = 0;
  _CENTER_X = _CENTER_Y = _CENTER_Z = 0.0f;
  _THETA = PI * 0.25f;
  _PHI = 0.6154797f;
  _GAMMA = 0.0f;
  _DIST = 5000.0f;
  _LARGEUR = 10.0f;
  _ORTHO = 1;
  _GLOB_W = _GLOB_H = 0;
  SHOWUNDEFORMED = 0;
  COLOUR_BY = COLOUR_OFF;
  COLOUR_MAP = MAP_UNIFORM;
  COLOUR_RANGE = RANGE_CYCLE;
  SHOWLABELS = 0;
  SetLengthUnit("");
  ClearPickedNode();
  SCALE_KIND = SCALE_AUTO;
  SCALE_MULTIPLIER = 1.0;
  SCALE_PERCENT_OF_SIZE = 5.0;
  SCALE_SAME_BASE = 0.0;
}

struct Rgb {
  int r, g, b;
};

enum class Hue { Black, Red, Green, Blue, Magenta, Yellow, Cyan, Other };

// Colour class of a lit pixel: which channels are clearly on.
inline Hue Classify(const unsigned char* p) {
  const bool r = p[0] > 90, g = p[1] > 90, b = p[2] > 90;
  const bool rl = p[0] < 40, gl = p[1] < 40, bl = p[2] < 40;
  if (rl && gl && bl) return Hue::Black;
  if (r && gl && bl) return Hue::Red;
  if (rl && g && bl) return Hue::Green;
  if (rl && gl && b) return Hue::Blue;
  if (r && gl && b) return Hue::Magenta;
  if (r && g && bl) return Hue::Yellow;
  if (rl && g && b) return Hue::Cyan;
  return Hue::Other;
}

// Offscreen canvas with the rendering context set up the way the canvas pane
// does it: GLSetupRC, then GLResize with the canvas size.
class GLFixture : public ::testing::Test {
 protected:
  virtual int CanvasWidth() const { return 160; }
  virtual int CanvasHeight() const { return 120; }

  void SetUp() override {
    ResetCoreGlobals();
    gl_ = std::make_unique<OffscreenGL>(CanvasWidth(), CanvasHeight());
    ASSERT_TRUE(gl_->ok()) << gl_->error();
    GLSetupRC();
    GLResize(CanvasWidth(), CanvasHeight());
  }

  void TearDown() override {
    ResetCoreGlobals();
    gl_.reset();
  }

  void Frame() {
    pixels_ = std::vector<unsigned char>();
    GLRenderScene();
    pixels_ = gl_->readPixels();
  }

  const unsigned char* Px(int x, int y) const {
    return &pixels_[(static_cast<size_t>(y) * gl_->width() + x) * 4];
  }
  Hue HueAt(int x, int y) const { return Classify(Px(x, y)); }

  // Pixels of the given class in the rectangle [x0, x1) × [y0, y1).
  int Count(Hue h, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (x1 < 0) x1 = gl_->width();
    if (y1 < 0) y1 = gl_->height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += HueAt(x, y) == h ? 1 : 0;
    return n;
  }
  int NonBlack(int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (x1 < 0) x1 = gl_->width();
    if (y1 < 0) y1 = gl_->height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = Px(x, y);
        n += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
      }
    return n;
  }
  // Whether a pixel of class h lies within `radius` pixels of (x, y).
  bool HueNear(Hue h, double x, double y, int radius = 1) const {
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const int px = cx + dx, py = cy + dy;
        if (px < 0 || py < 0 || px >= gl_->width() || py >= gl_->height()) continue;
        if (HueAt(px, py) == h) return true;
      }
    return false;
  }

  // Window position of a model point under the orthographic camera, worked
  // out from the camera vectors (not from GL): square pixels, view width _LARGEUR.
  std::array<double, 2> Project(double x, double y, double z) const {
    const double px = x - _CENTER_X, py = y - _CENTER_Y, pz = z - _CENTER_Z;
    const double sx = px * _RIGHT_X + py * _RIGHT_Y + pz * _RIGHT_Z;
    const double sy = px * _UP_X + py * _UP_Y + pz * _UP_Z;
    const double scale = _GLOB_W / static_cast<double>(_LARGEUR);
    return {_GLOB_W / 2.0 + sx * scale, _GLOB_H / 2.0 + sy * scale};
  }

  std::unique_ptr<OffscreenGL> gl_;
  std::vector<unsigned char> pixels_;
};

}  // namespace coretest
