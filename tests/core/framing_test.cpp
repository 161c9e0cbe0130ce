// Centring and the depth range: models of every shape, size and place appear
// whole, uncut by the canvas edges or the depth planes, in wide, tall and
// square canvases, orthographic and perspective.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "core_fixture.h"
#include "picture_png.h"
#include "view/navigation.h"

using namespace coretest;

namespace {

// A frame of bays × bays columns and storeys floors, every floor a slab;
// `unit` scales it (1: metres, 1000: millimetres), `at` moves it.
std::unique_ptr<PlainScene> Frame3D(int baysX, int baysY, int storeys, double bay, double storey,
                                   double unit, Vec3 at = {0, 0, 0}) {
  std::vector<Vec3> nodes;
  std::vector<EdgeDef> edges;
  std::vector<SideDef> sides;
  const int nx = baysX + 1, ny = baysY + 1;
  auto id = [&](int i, int j, int k) { return (k * ny + j) * nx + i; };
  for (int k = 0; k <= storeys; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i)
        nodes.push_back({(at.x + i * bay) * unit, (at.y + j * bay) * unit, (at.z + k * storey) * unit});
  for (int k = 0; k <= storeys; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        if (k < storeys) edges.push_back({id(i, j, k), id(i, j, k + 1), 14});
        // Beams on every floor; a frame of no storey is a flat grid of them.
        if ((k > 0 || storeys == 0) && i < baysX) edges.push_back({id(i, j, k), id(i + 1, j, k), 2});
        if ((k > 0 || storeys == 0) && j < baysY) edges.push_back({id(i, j, k), id(i, j + 1, k), 2});
      }
  for (int k = storeys == 0 ? 0 : 1; k <= storeys; ++k)
    sides.push_back({{id(0, 0, k), id(baysX, 0, k), id(baysX, baysY, k), id(0, baysY, k)}, 9});
  return MakeScene(nodes, edges, sides);
}

struct ModelCase {
  const char* name;
  std::unique_ptr<PlainScene> (*make)();
  void (*view)();
};

std::unique_ptr<PlainScene> Building() { return Frame3D(3, 2, 10, 5, 3, 1); }
std::unique_ptr<PlainScene> BuildingMm() { return Frame3D(3, 2, 10, 5, 3, 1000); }
std::unique_ptr<PlainScene> Tower() { return Frame3D(1, 1, 20, 2, 2, 1); }
std::unique_ptr<PlainScene> FarFrame() { return Frame3D(1, 1, 1, 1, 1, 1, {700, 700, 0}); }
std::unique_ptr<PlainScene> FlatPlate() { return Frame3D(4, 4, 0, 2.5, 1, 1); }

struct Canvas {
  const char* name;
  int w, h;
};

// Odd sizes: a thin member on the line through the centre covers pixel centres.
const Canvas kCanvases[] = {{"wide", 301, 151}, {"tall", 151, 301}, {"square", 201, 201}};

// Lit pixels of a frame and their extent.
struct Coverage {
  int lit = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  std::vector<unsigned char> mask;
};

class Framing : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetCoreGlobals();
    gl_.reset();
  }

  // As the shell installs a model without a view file: marker a fifth of the
  // model's diagonal, radii from the diagonal, then centring.
  void Open(const Canvas& c, int ortho, def_scene& model, void (*view)()) {
    ResetCoreGlobals();
    gl_ = std::make_unique<OffscreenGL>(c.w, c.h);
    ASSERT_TRUE(gl_->ok()) << gl_->error();
    GLSetupRC();
    GLResize(c.w, c.h);
    _ORTHO = ortho;
    s1 = &marker_;
    Add_Scene(&marker_);
    Add_Scene(&model);
    float x0, x1, y0, y1, z0, z1;
    model.GetDim(x0, x1, y0, y1, z0, z1);
    const double d = std::sqrt(double(x1 - x0) * (x1 - x0) + double(y1 - y0) * (y1 - y0) +
                               double(z1 - z0) * (z1 - z0));
    marker_.Homothetie(1.0f / marker_.xMax);
    marker_.Homothetie(static_cast<float>(0.2 * d));
    SetNodeRadius(d * 0.005);
    SetEdgeRadius(d * 0.003);
    view();
    vue_centre();
  }

  Coverage Shot(bool depthClamp = false) {
    if (depthClamp) glEnable(GL_DEPTH_CLAMP);
    GLRenderScene();
    glFinish();
    if (depthClamp) glDisable(GL_DEPTH_CLAMP);
    std::vector<unsigned char> px = gl_->readPixels();
    last_ = px;
    Coverage cov;
    const int w = gl_->width(), h = gl_->height();
    cov.mask.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = &px[(size_t(y) * w + x) * 4];
        if ((p[0] | p[1] | p[2]) == 0) continue;
        cov.mask[size_t(y) * w + x] = 1;
        ++cov.lit;
        cov.x0 = std::min(cov.x0, x), cov.x1 = std::max(cov.x1, x);
        cov.y0 = std::min(cov.y0, y), cov.y1 = std::max(cov.y1, y);
      }
    return cov;
  }

  static int Differing(const Coverage& a, const Coverage& b) {
    int n = 0;
    for (size_t i = 0; i < a.mask.size() && i < b.mask.size(); ++i) n += a.mask[i] != b.mask[i];
    return n;
  }

  // Whole, uncut, and filling a fair part of the canvas.
  void ExpectFramed(const Coverage& cov, const std::string& what) {
    const int w = gl_->width(), h = gl_->height();
    ASSERT_GT(cov.lit, 0) << what;
    EXPECT_GE(cov.x0, 2) << what << ": touches the left edge";
    EXPECT_GE(cov.y0, 2) << what << ": touches the bottom edge";
    EXPECT_LE(cov.x1, w - 3) << what << ": touches the right edge";
    EXPECT_LE(cov.y1, h - 3) << what << ": touches the top edge";
    // The bounding sphere fills the canvas's smaller side: the model's
    // longest extent on the screen spans a fair part of that side (a box
    // seen on its diagonal covers less than its sphere).
    const int longest = std::max(cov.x1 - cov.x0 + 1, cov.y1 - cov.y0 + 1);
    EXPECT_GT(longest, 0.6 * std::min(w, h)) << what << ": fills too little of the canvas";
  }

  def_repere marker_;
  std::unique_ptr<OffscreenGL> gl_;
  std::vector<unsigned char> last_;
};

const ModelCase kModels[] = {
    {"building", Building, vue_depart},     {"building-mm", BuildingMm, vue_depart},
    {"tower", Tower, vue_depart},           {"far-frame", FarFrame, vue_depart},
    {"flat-edge-on", FlatPlate, vue_selon_x_plus},
};

}  // namespace

// Every model whole and uncut after centring, in every canvas shape and both
// projections; the depth planes cut nothing (the picture is the same with
// depth clipping turned off).
TEST_F(Framing, CentringShowsEveryModelWholeAndUncut) {
  for (const ModelCase& m : kModels)
    for (const Canvas& c : kCanvases)
      for (int ortho : {1, 0}) {
        auto model = m.make();
        Open(c, ortho, *model, m.view);
        const std::string what = std::string(m.name) + " " + c.name + (ortho ? " ortho" : " perspective");
        const Coverage cov = Shot();
        ExpectFramed(cov, what);
        const Coverage unclipped = Shot(true);
        EXPECT_LE(Differing(cov, unclipped), cov.lit / 200) << what << ": cut by the depth planes";
        EXPECT_TRUE(std::isfinite(_LARGEUR) && std::isfinite(_DIST)) << what;
        // Pictures to look at: every model in every canvas, orthographic.
        if (ortho == 1) {
          Shot();
          std::vector<unsigned char> out(last_.size());
          const int w = gl_->width(), h = gl_->height();
          for (int y = 0; y < h; ++y)  // GL rows start at the bottom
            for (int k = 0; k < w * 4; ++k) out[(size_t(y) * w) * 4 + k] = last_[(size_t(h - 1 - y) * w) * 4 + k];
          for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
          EXPECT_TRUE(WritePng(std::string(OV_TEST_OUTPUT_DIR) + "/framing_" + m.name + "_" + c.name + ".png", w,
                               h, out.data()));
        }
      }
}

// The same building in metres and in millimetres gives the same picture, from
// every side, although the millimetre one lies far beyond the depth range
// that _DIST alone would give.
TEST_F(Framing, MetresAndMillimetresGiveTheSamePicture) {
  void (*views[])() = {vue_depart, vue_selon_x_plus, vue_selon_y_moins, vue_selon_z_plus};
  for (const Canvas& c : kCanvases)
    for (auto view : views) {
      auto metres = Building();
      Open(c, 1, *metres, view);
      const Coverage a = Shot();
      auto mm = BuildingMm();
      Open(c, 1, *mm, view);
      const Coverage b = Shot();
      ASSERT_GT(a.lit, 100) << c.name;
      EXPECT_LE(Differing(a, b), a.lit / 50) << c.name;
    }
}

// A part far from the marker is framed alone; a model near it is framed with it.
TEST_F(Framing, AModelFarFromTheMarkerIsFramedAlone) {
  auto far = FarFrame();
  Open(kCanvases[2], 1, *far, vue_depart);
  EXPECT_NEAR(_CENTER_X, 700.5, 1e-3);
  EXPECT_NEAR(_CENTER_Y, 700.5, 1e-3);
  EXPECT_NEAR(_CENTER_Z, 0.5, 1e-3);
  EXPECT_LT(_LARGEUR, 3.0f);

  auto near = Building();
  Open(kCanvases[2], 1, *near, vue_depart);
  float x0, x1, y0, y1, z0, z1;
  marker_.GetDim(x0, x1, y0, y1, z0, z1);
  EXPECT_LT(x0, 0.0f);  // the marker reaches behind the origin: the box holds it
  EXPECT_NEAR(_CENTER_X, (x0 + 15.0) / 2, 1e-4);
}

// The depth planes stay at D/2 and 3D/2 wherever they hold the scenes, and
// move out only as far as the scenes need otherwise.
TEST_F(Framing, DepthPlanesMoveOnlyWhenTheyWouldCut) {
  ResetCoreGlobals();
  gl_ = std::make_unique<OffscreenGL>(200, 100);
  ASSERT_TRUE(gl_->ok());
  GLSetupRC();
  GLResize(200, 100);
  auto small = Frame3D(1, 1, 1, 100, 100, 1, {-50, -50, -50});
  Add_Scene(small.get());
  for (int ortho : {1, 0}) {
    _ORTHO = ortho;
    _DIST = 5000;
    rotation_phi_theta();
    GLRenderScene();
    GLdouble m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    // As glOrtho / glFrustum build it with near 2500 and far 7500.
    const double n = 2500, f = 7500;
    if (ortho) {
      EXPECT_FLOAT_EQ(m[10], -2 / (f - n));
      EXPECT_FLOAT_EQ(m[14], -(f + n) / (f - n));
      EXPECT_FLOAT_EQ(m[0], 2 / 10.0);
    } else {
      EXPECT_NEAR(m[10], -(f + n) / (f - n), 1e-12);
      EXPECT_NEAR(m[14], -2 * f * n / (f - n), 1e-6);
      EXPECT_NEAR(m[0], 2 * n / 10.0, 1e-9);
    }
    // A distance of 50 puts the eye inside the scene: the planes move.
    _DIST = 50;
    rotation_phi_theta();
    GLRenderScene();
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    if (ortho) {
      const double near = (m[14] + 1) / m[10], far = (m[14] - 1) / m[10];
      EXPECT_LT(near, 50 - 86.6);
      EXPECT_GT(far, 50 + 86.6);
      EXPECT_FLOAT_EQ(m[0], 2 / 10.0) << "the width stays";
    } else {
      const double near = m[14] / (m[10] - 1.0), far = m[14] / (m[10] + 1.0);
      EXPECT_GT(near, 0.0);
      EXPECT_GT(far, 50 + 86.6);
      EXPECT_NEAR(m[0], 2 * 25 / 10.0, 1e-6) << "the field of view stays";
    }
  }
}

// With the eye inside the scene, the planes move out far enough for the
// spheres and cylinders drawn on the nodes and edges too, not only for the
// nodes' box: thick nodes, or thick edges, at the corners nearest to and
// farthest from the eye are drawn whole.
TEST_F(Framing, DepthPlanesHoldThickNodesAndEdgesAroundTheEye) {
  ResetCoreGlobals();
  gl_ = std::make_unique<OffscreenGL>(200, 100);
  ASSERT_TRUE(gl_->ok());
  GLSetupRC();
  GLResize(200, 100);
  auto cube = Frame3D(1, 1, 1, 100, 100, 1, {-50, -50, -50});
  Add_Scene(cube.get());
  const struct {
    const char* what;
    int nodes;
    double nodeRadius, edgeRadius;
  } cases[] = {{"thick nodes", 1, 30, 1}, {"thick edges", 0, 0.1, 30}};
  // Depths of the cube's nearest and farthest corners from the eye, 50 from its centre.
  const double nearest = 50 - 86.6, farthest = 50 + 86.6, thick = 30;
  for (const auto& c : cases)
    for (int ortho : {1, 0}) {
      const std::string what = std::string(c.what) + (ortho ? " ortho" : " perspective");
      SHOWNODES = c.nodes;
      NodeRadius = c.nodeRadius;
      EdgeRadius = c.edgeRadius;
      _ORTHO = ortho;
      _DIST = 50;
      _LARGEUR = 150;
      rotation_phi_theta();
      const Coverage cov = Shot();
      ASSERT_GT(cov.lit, 1000) << what;
      const std::vector<unsigned char> plain = last_;
      GLdouble m[16];
      glGetDoublev(GL_PROJECTION_MATRIX, m);
      if (ortho) {
        const double near = (m[14] + 1) / m[10], far = (m[14] - 1) / m[10];
        EXPECT_LT(near, nearest - thick) << what;
        EXPECT_GT(far, farthest + thick) << what;
        // Nothing is cut: the same picture as with depth clipping off.
        Shot(true);
        int differing = 0;
        for (size_t i = 0; i + 3 < plain.size(); i += 4)
          differing += plain[i] != last_[i] || plain[i + 1] != last_[i + 1] || plain[i + 2] != last_[i + 2];
        EXPECT_LE(differing, cov.lit / 500) << what << ": cut by the depth planes";
      } else {
        const double far = m[14] / (m[10] + 1.0);
        EXPECT_GT(far, farthest + thick) << what;
      }
    }
}

// Centring a model too wide for the view width's float still gives finite
// view values, in both projections; Save Config would write numbers.
TEST_F(Framing, CentringAHugeModelGivesFiniteValues) {
  const double spans[] = {4e19, 1e30, 3.3e38};
  for (double span : spans)
    for (int ortho : {1, 0}) {
      auto huge = MakeScene({{-span / 2, -span / 2, -span / 2}, {span / 2, span / 2, span / 2}});
      Open(kCanvases[0], ortho, *huge, vue_depart);
      const std::string what = std::to_string(span) + (ortho ? " ortho" : " perspective");
      EXPECT_TRUE(std::isfinite(_LARGEUR)) << what << " " << _LARGEUR;
      EXPECT_GT(_LARGEUR, 0.0f) << what;
      EXPECT_TRUE(std::isfinite(_DIST)) << what;
      for (float v : {_CENTER_X, _CENTER_Y, _CENTER_Z, _EYE_X, _EYE_Y, _EYE_Z}) EXPECT_TRUE(std::isfinite(v)) << what;
      zoom_plus();
      EXPECT_TRUE(std::isfinite(_LARGEUR)) << what << " after zooming out";
    }
}

// Centring fits each quarter of the four-view layout the same way.
TEST_F(Framing, FourViewsEachHoldTheWholeModel) {
  for (const Canvas& c : kCanvases) {
    auto model = Building();
    Open(c, 1, *model, vue_depart);
    SetMultiView();
    Shot();
    const int w = gl_->width(), h = gl_->height(), w2 = w / 2, h2 = h / 2;
    for (int qy : {0, h2})
      for (int qx : {0, w2}) {
        int lit = 0, edge = 0;
        for (int y = qy; y < qy + h2; ++y)
          for (int x = qx; x < qx + w2; ++x) {
            const unsigned char* p = &last_[(size_t(y) * w + x) * 4];
            if ((p[0] | p[1] | p[2]) == 0) continue;
            ++lit;
            if (x <= qx || y <= qy || x >= qx + w2 - 1 || y >= qy + h2 - 1) ++edge;
          }
        EXPECT_GT(lit, 50) << c.name << " quarter " << qx << "," << qy;
        EXPECT_EQ(edge, 0) << c.name << " quarter " << qx << "," << qy;
      }
    SetOneView();
  }
}

// A resize keeps what was in view: the canvas's smaller side shows what it
// showed, so the model keeps its size on the screen while that side keeps
// its length, scales with it otherwise, stays whole and where it was about
// the centre; back at the first size the picture is the first one. In the
// four-view layout every quarter keeps the single view's proportions.
TEST_F(Framing, AResizeKeepsTheModelWholeAtTheScaleOfTheSmallerSide) {
  const Canvas sizes[] = {{"wider", 451, 151}, {"tall", 151, 301}, {"square", 241, 241}, {"first", 301, 151}};
  for (int ortho : {1, 0}) {
    auto model = Building();
    Open(kCanvases[0], ortho, *model, vue_depart);
    const Coverage first = Shot();
    const double w0 = first.x1 - first.x0 + 1, h0 = first.y1 - first.y0 + 1;
    const double cx0 = 0.5 * (first.x0 + first.x1 + 1) - 0.5 * kCanvases[0].w;
    const double cy0 = 0.5 * (first.y0 + first.y1 + 1) - 0.5 * kCanvases[0].h;
    for (const Canvas& c : sizes) {
      const std::string what = std::string(c.name) + (ortho ? " ortho" : " perspective");
      ASSERT_TRUE(gl_->resize(c.w, c.h)) << what;
      GLResize(c.w, c.h);
      const Coverage cov = Shot();
      const double k = std::min(c.w, c.h) / static_cast<double>(std::min(kCanvases[0].w, kCanvases[0].h));
      const double tol = 2.0 + 0.02 * k * std::max(w0, h0);
      ASSERT_GT(cov.lit, 0) << what;
      EXPECT_GE(cov.x0, 2) << what << ": cut on the left";
      EXPECT_GE(cov.y0, 2) << what << ": cut at the bottom";
      EXPECT_LE(cov.x1, c.w - 3) << what << ": cut on the right";
      EXPECT_LE(cov.y1, c.h - 3) << what << ": cut at the top";
      EXPECT_NEAR(cov.x1 - cov.x0 + 1, k * w0, tol) << what;
      EXPECT_NEAR(cov.y1 - cov.y0 + 1, k * h0, tol) << what;
      EXPECT_NEAR(0.5 * (cov.x0 + cov.x1 + 1) - 0.5 * c.w, k * cx0, tol) << what;
      EXPECT_NEAR(0.5 * (cov.y0 + cov.y1 + 1) - 0.5 * c.h, k * cy0, tol) << what;
      if (std::string(c.name) == "first") {
        EXPECT_LE(Differing(cov, first), first.lit / 100) << what << ": not the first picture again";
      }

      // The same view in four quarters: each the single view at half the
      // canvas's size, neither stretched nor squeezed.
      SetMultiView();
      Shot();
      const int w2 = c.w / 2, h2 = c.h / 2;
      int x0 = w2, y0 = h2, x1 = -1, y1 = -1;
      for (int y = 0; y < h2; ++y)  // the lower-left quarter holds the user's view
        for (int x = 0; x < w2; ++x) {
          const unsigned char* p = &last_[(size_t(y) * c.w + x) * 4];
          if ((p[0] | p[1] | p[2]) == 0) continue;
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
      SetOneView();
      ASSERT_GE(x1, x0) << what << ": nothing in the quarter";
      EXPECT_NEAR(x1 - x0 + 1, 0.5 * (cov.x1 - cov.x0 + 1), tol) << what << " four views";
      EXPECT_NEAR(y1 - y0 + 1, 0.5 * (cov.y1 - cov.y0 + 1), tol) << what << " four views";
    }
  }
}

namespace {

// A flat beam of 18 nodes, 1 m long and 5 mm thick, 0.3 m below the marker:
// two rows of nine nodes, its edges and sides all green.
std::unique_ptr<PlainScene> ThinBeam() {
  std::vector<Vec3> nodes;
  std::vector<EdgeDef> edges;
  std::vector<SideDef> sides;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 9; ++i) nodes.push_back({0.1 + 0.125 * i, 0.05, -0.305 + 0.005 * row});
  for (int i = 0; i < 9; ++i) {
    edges.push_back({i, i + 9, 2});
    if (i < 8) {
      edges.push_back({i, i + 1, 2});
      edges.push_back({i + 9, i + 10, 2});
      sides.push_back({{i, i + 1, i + 10, i + 9}, 2});
    }
  }
  return MakeScene(nodes, edges, sides);
}

}  // namespace

// A model much thinner than the marker's offset from it is framed alone:
// seen from the side, the beam runs through the middle of the picture,
// across most of it, instead of along its lower part below the marker.
TEST_F(Framing, AThinModelBesideTheMarkerIsFramedAlone) {
  struct View {
    const char* name;
    void (*set)();
  };
  const View views[] = {{"from +y", vue_selon_y_plus}, {"from -y", vue_selon_y_moins}, {"from +z", vue_selon_z_plus}};
  for (const View& v : views)
    for (const Canvas& c : kCanvases)
      for (int ortho : {1, 0}) {
        auto beam = ThinBeam();
        Open(c, ortho, *beam, v.set);
        Shot();
        const std::string what = std::string(v.name) + " " + c.name + (ortho ? " ortho" : " perspective");
        int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x)
            if (Classify(&last_[(size_t(y) * c.w + x) * 4]) == Hue::Green) {
              x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        ASSERT_GE(x1, x0) << what << ": the beam is not drawn";
        EXPECT_NEAR(0.5 * (y0 + y1 + 1), 0.5 * c.h, 2.0) << what << ": the beam is off the middle";
        EXPECT_NEAR(0.5 * (x0 + x1 + 1), 0.5 * c.w, 2.0) << what << ": the beam is off the middle";
        EXPECT_GT(x1 - x0 + 1, 0.8 * std::min(c.w, c.h)) << what << ": the beam is small";
        EXPECT_LE(y1 - y0 + 1, 6) << what << ": the beam is not seen edge on";
      }
}
