// The orbit camera, the projection and the navigation operations.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core_fixture.h"
#include "scratch.h"
#include "view/config.h"
#include "view/navigation.h"

using namespace coretest;

namespace {

struct Frustum {
  double l, r, b, t, n, f;
};

// The six values given to glOrtho or glFrustum, worked back from the matrix.
Frustum FromProjection(bool ortho) {
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  Frustum v{};
  if (ortho) {
    const double w = 2.0 / m[0], h = 2.0 / m[5], d = -2.0 / m[10];
    const double sx = -m[12] * w, sy = -m[13] * h, sz = -m[14] * d;
    v = {(sx - w) / 2, (sx + w) / 2, (sy - h) / 2, (sy + h) / 2, (sz - d) / 2, (sz + d) / 2};
  } else {
    v.n = m[14] / (m[10] - 1.0);
    v.f = m[14] / (m[10] + 1.0);
    const double w = 2.0 * v.n / m[0], h = 2.0 * v.n / m[5];
    const double sx = m[8] * w, sy = m[9] * h;
    v.l = (sx - w) / 2;
    v.r = (sx + w) / 2;
    v.b = (sy - h) / 2;
    v.t = (sy + h) / 2;
  }
  return v;
}

void ExpectVec(float x, float y, float z, double ex, double ey, double ez, double tol,
               const char* what) {
  EXPECT_NEAR(x, ex, tol) << what;
  EXPECT_NEAR(y, ey, tol) << what;
  EXPECT_NEAR(z, ez, tol) << what;
}

}  // namespace

TEST(Camera, StartValues) {
  EXPECT_FLOAT_EQ(PI, 3.1415927f);
  EXPECT_FLOAT_EQ(PI_2, 1.5707964f);
  EXPECT_FLOAT_EQ(PI_10, 0.31415927f);
  ResetCoreGlobals();
  EXPECT_FLOAT_EQ(_THETA, 0.7853982f);
  rotation_phi_theta();
  ExpectVec(_EYE_X, _EYE_Y, _EYE_Z, 2886.75, 2886.75, 2886.75, 0.05, "eye");
  ExpectVec(_UP_X, _UP_Y, _UP_Z, -0.408248, -0.408248, 0.816497, 1e-4, "up");
  ExpectVec(_RIGHT_X, _RIGHT_Y, _RIGHT_Z, -0.707107, 0.707107, 0, 1e-5, "right");
}

TEST(Camera, RollTurnsUpAndRightAboutTheLineOfSight) {
  ResetCoreGlobals();
  _THETA = 0;
  _PHI = 0;
  _GAMMA = 0;
  _CENTER_X = 1;
  _CENTER_Y = 2;
  _CENTER_Z = 3;
  rotation_phi_theta();
  ExpectVec(_EYE_X, _EYE_Y, _EYE_Z, 5001, 2, 3, 1e-3, "eye +x");
  ExpectVec(_UP_X, _UP_Y, _UP_Z, 0, 0, 1, 1e-6, "up");
  ExpectVec(_RIGHT_X, _RIGHT_Y, _RIGHT_Z, 0, 1, 0, 1e-6, "right");

  // up = cos g * up0 - sin g * right0, right = cos g * right0 + sin g * up0,
  // for general angles; eye does not depend on the roll.
  const float angles[][3] = {{0, 0, 1.5707964f}, {0.7f, 0.4f, 0.9f}, {-2.1f, 1.2f, -0.5f},
                             {4.0f, -0.8f, 2.8f}};
  for (const auto& a : angles) {
    _THETA = a[0];
    _PHI = a[1];
    _GAMMA = 0;
    rotation_phi_theta();
    const double u0[3] = {_UP_X, _UP_Y, _UP_Z}, r0[3] = {_RIGHT_X, _RIGHT_Y, _RIGHT_Z};
    const double e0[3] = {_EYE_X, _EYE_Y, _EYE_Z};
    _GAMMA = a[2];
    rotation_phi_theta();
    const double c = std::cos(a[2]), s = std::sin(a[2]);
    ExpectVec(_UP_X, _UP_Y, _UP_Z, c * u0[0] - s * r0[0], c * u0[1] - s * r0[1], c * u0[2] - s * r0[2],
              1e-5, "rolled up");
    ExpectVec(_RIGHT_X, _RIGHT_Y, _RIGHT_Z, c * r0[0] + s * u0[0], c * r0[1] + s * u0[1],
              c * r0[2] + s * u0[2], 1e-5, "rolled right");
    ExpectVec(_EYE_X, _EYE_Y, _EYE_Z, e0[0], e0[1], e0[2], 1e-3, "eye");
    // Eye - centre follows the angles.
    const double d[3] = {(_EYE_X - 1.0) / 5000, (_EYE_Y - 2.0) / 5000, (_EYE_Z - 3.0) / 5000};
    ExpectVec(d[0], d[1], d[2], std::cos(a[0]) * std::cos(a[1]), std::sin(a[0]) * std::cos(a[1]),
              std::sin(a[1]), 1e-5, "eye direction");
  }
}

class CameraGL : public GLFixture {
 protected:
  int CanvasWidth() const override { return 800; }
  int CanvasHeight() const override { return 600; }
};

TEST_F(CameraGL, ProjectionOf800x600InBothModes) {
  for (int ortho : {1, 0}) {
    _ORTHO = ortho;
    GLResize(800, 600);
    EXPECT_EQ(_GLOB_W, 800);
    EXPECT_EQ(_GLOB_H, 600);
    const Frustum v = FromProjection(ortho != 0);
    EXPECT_NEAR(v.l, -5, 1e-3) << ortho;
    EXPECT_NEAR(v.r, 5, 1e-3) << ortho;
    EXPECT_NEAR(v.b, -3.75, 1e-3) << ortho;
    EXPECT_NEAR(v.t, 3.75, 1e-3) << ortho;
    EXPECT_NEAR(v.n, 2500, 0.5) << ortho;
    EXPECT_NEAR(v.f, 7500, 1.5) << ortho;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
  }
}

TEST_F(CameraGL, OddSizeKeepsTheAspectRatio) {
  GLResize(101, 75);
  const Frustum v = FromProjection(true);
  EXPECT_NEAR((v.t - v.b) / (v.r - v.l), 75.0 / 101.0, 1e-6);
}

TEST_F(CameraGL, ZeroWidthKeepsTheProjection) {
  GLdouble before[16], after[16];
  glGetDoublev(GL_PROJECTION_MATRIX, before);
  GLResize(0, 600);
  EXPECT_EQ(_GLOB_W, 0);
  EXPECT_EQ(_GLOB_H, 600);
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << i;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLResize(-5, 10);
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << i;
}

TEST_F(CameraGL, ZeroWidthViewLeavesTheIdentity) {
  _LARGEUR = 0.0f;
  ortho_perspective();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
}

TEST_F(CameraGL, ZoomChangesTheWidthAndTheProjection) {
  zoom_moins();
  EXPECT_NEAR(_LARGEUR, 10 / 1.1, 1e-5);
  EXPECT_NEAR(FromProjection(true).r, 5 / 1.1, 1e-4);
  zoom_plus();
  EXPECT_NEAR(_LARGEUR, 10.0f, 1e-5);
  zoom_plus();
  EXPECT_NEAR(FromProjection(true).r, 5.5, 1e-4);
}

// Eye side, screen up and screen right of each standard view; screen right and
// up are also read back from the model-view matrix that a frame leaves.
TEST_F(CameraGL, StandardViews) {
  struct Case {
    const char* name;
    void (*op)();
    double eye[3], up[3], right[3];
  };
  const double s6 = 1 / std::sqrt(6.0), s2 = 1 / std::sqrt(2.0), s3 = 1 / std::sqrt(3.0);
  const Case cases[] = {
      {"x+", vue_selon_x_plus, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {"x-", vue_selon_x_moins, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"y+", vue_selon_y_plus, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
      {"y-", vue_selon_y_moins, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"z+", vue_selon_z_plus, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {"z-", vue_selon_z_moins, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
      {"start", vue_depart, {s3, s3, s3}, {-s6, -s6, 2 * s6}, {-s2, s2, 0}},
  };
  _CENTER_X = 1;
  _CENTER_Y = -2;
  _CENTER_Z = 0.5f;
  for (const Case& c : cases) {
    _THETA = 1.0f;
    _PHI = -0.3f;
    _GAMMA = 0.7f;
    c.op();
    ExpectVec((_EYE_X - _CENTER_X) / _DIST, (_EYE_Y - _CENTER_Y) / _DIST, (_EYE_Z - _CENTER_Z) / _DIST,
              c.eye[0], c.eye[1], c.eye[2], 1e-5, c.name);
    ExpectVec(_UP_X, _UP_Y, _UP_Z, c.up[0], c.up[1], c.up[2], 1e-5, c.name);
    ExpectVec(_RIGHT_X, _RIGHT_Y, _RIGHT_Z, c.right[0], c.right[1], c.right[2], 1e-5, c.name);
    EXPECT_FLOAT_EQ(_CENTER_Y, -2.0f);
    GLRenderScene();
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m[4 * k + 0], c.right[k], 1e-4) << c.name << " screen right " << k;
      EXPECT_NEAR(m[4 * k + 1], c.up[k], 1e-4) << c.name << " screen up " << k;
    }
  }
  EXPECT_FLOAT_EQ(_LARGEUR, 10.0f);
  EXPECT_FLOAT_EQ(_DIST, 5000.0f);
}

// Right and up are the screen's own directions under the look-at transform, for any angles.
TEST_F(CameraGL, RightAndUpAreTheScreenAxesOfTheFrame) {
  const float angles[][3] = {{0.7f, 0.4f, 0.9f}, {-2.1f, 1.2f, -0.5f}, {4.0f, -0.8f, 2.8f}};
  for (const auto& a : angles) {
    _THETA = a[0];
    _PHI = a[1];
    _GAMMA = a[2];
    rotation_phi_theta();
    GLRenderScene();
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    ExpectVec(_RIGHT_X, _RIGHT_Y, _RIGHT_Z, m[0], m[4], m[8], 1e-4, "screen right");
    ExpectVec(_UP_X, _UP_Y, _UP_Z, m[1], m[5], m[9], 1e-4, "screen up");
  }
}

TEST_F(CameraGL, TwentyRotationStepsMakeAFullTurn) {
  struct Case {
    void (*op)();
    float* angle;
    double total;
  };
  const Case cases[] = {{theta_plus, &_THETA, 2 * M_PI}, {theta_moins, &_THETA, -2 * M_PI},
                        {phi_plus, &_PHI, 2 * M_PI},     {phi_moins, &_PHI, -2 * M_PI},
                        {gamma_plus, &_GAMMA, 2 * M_PI}, {gamma_moins, &_GAMMA, -2 * M_PI}};
  for (const Case& c : cases) {
    ResetCoreGlobals();
    rotation_phi_theta();
    const float eye[3] = {_EYE_X, _EYE_Y, _EYE_Z}, up[3] = {_UP_X, _UP_Y, _UP_Z};
    const float start = *c.angle;
    for (int i = 0; i < 20; ++i) c.op();
    EXPECT_NEAR(*c.angle - start, c.total, 1e-4);
    ExpectVec(_EYE_X, _EYE_Y, _EYE_Z, eye[0], eye[1], eye[2], 0.02, "eye back");
    ExpectVec(_UP_X, _UP_Y, _UP_Z, up[0], up[1], up[2], 1e-5, "up back");
  }
  ResetCoreGlobals();
  rotation_phi_theta();
  theta_plus();
  EXPECT_NEAR(std::atan2(_EYE_Y, _EYE_X), M_PI * 0.25 + M_PI / 10, 1e-5);
}

TEST_F(CameraGL, ScreenMovesShiftEyeAndCentreTogether) {
  struct Case {
    const char* name;
    void (*op)();
    double dir[3];  // in start-view screen terms
  };
  const double s2 = 1 / std::sqrt(2.0), s6 = 1 / std::sqrt(6.0);
  const Case cases[] = {
      {"droite", depl_droite, {s2, -s2, 0}},
      {"gauche", depl_gauche, {-s2, s2, 0}},
      {"haut", depl_haut, {s6, s6, -2 * s6}},
      {"bas", depl_bas, {-s6, -s6, 2 * s6}},
  };
  for (const Case& c : cases) {
    ResetCoreGlobals();
    vue_depart();
    const float e0[3] = {_EYE_X, _EYE_Y, _EYE_Z};
    c.op();
    ExpectVec(_CENTER_X, _CENTER_Y, _CENTER_Z, 0.2 * c.dir[0], 0.2 * c.dir[1], 0.2 * c.dir[2], 1e-4,
              c.name);
    ExpectVec(_EYE_X - e0[0], _EYE_Y - e0[1], _EYE_Z - e0[2], 0.2 * c.dir[0], 0.2 * c.dir[1],
              0.2 * c.dir[2], 2e-3, c.name);
    EXPECT_FLOAT_EQ(_THETA, 0.785398f);
    EXPECT_FLOAT_EQ(_PHI, 0.6154797f);
  }
}

// The move redraws by itself: the frame it leaves shows the model shifted.
TEST_F(CameraGL, ScreenMoveRedraws) {
  vue_selon_z_plus();
  _LARGEUR = 8.0f;
  ortho_perspective();
  auto s = MakeScene({{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}}, {},
                     {{{0, 1, 2, 3}, 4}});
  Add_Scene(s.get());
  Change_Couleur_Fond(0);
  for (int i = 0; i < 25; ++i) depl_droite();  // 25 × 2 % of 8 = 4 units to the right
  pixels_ = gl_->readPixels();
  EXPECT_EQ(HueAt(400, 300), Hue::Black);
  // 4 units at 100 px a unit: the square now covers x from 750 to the right edge.
  EXPECT_EQ(HueAt(740, 300), Hue::Black);
  EXPECT_EQ(HueAt(760, 300), Hue::Red);
  EXPECT_EQ(HueAt(799, 300), Hue::Red);
}

TEST_F(CameraGL, CentringFramesEveryScene) {
  // Empty list: nothing changes.
  vue_centre();
  EXPECT_FLOAT_EQ(_LARGEUR, 10.0f);
  EXPECT_FLOAT_EQ(_CENTER_X, 0.0f);

  // The bounding sphere (half the box's diagonal) fits the 800 x 600 canvas
  // in both directions with a 5 % margin: the height holds the diagonal.
  const double fit = 1.05 * 800.0 / 600.0;
  def_repere marker;
  Add_Scene(&marker);
  _THETA = 0.2f;
  vue_centre();
  EXPECT_NEAR(_LARGEUR, std::sqrt(3 * 1.3 * 1.3) * fit, 1e-5);
  ExpectVec(_CENTER_X, _CENTER_Y, _CENTER_Z, 0.35, 0.35, 0.35, 1e-6, "marker centre");
  EXPECT_NEAR(FromProjection(true).r, 0.5 * std::sqrt(3 * 1.3 * 1.3) * fit, 1e-4);
  EXPECT_FLOAT_EQ(_THETA, 0.2f);
  EXPECT_NEAR(_EYE_X - _CENTER_X, 5000 * std::cos(0.2f) * std::cos(_PHI), 0.05);

  // A model near the marker: the box holds both. Hidden scenes count.
  auto model = MakeScene({{0.5, 0, 0}, {2, 1, 2}});
  model->Hide();
  Add_Scene(model.get());
  vue_centre();
  ExpectVec(_CENTER_X, _CENTER_Y, _CENTER_Z, (2 - 0.3) / 2, (1 - 0.3) / 2, (2 - 0.3) / 2, 1e-5,
            "combined centre");
  EXPECT_NEAR(_LARGEUR, std::sqrt(2.3 * 2.3 + 1.3 * 1.3 + 2.3 * 2.3) * fit, 1e-4);

  // A model far from the marker (the box of both more than twice its own
  // size) is framed alone.
  Remove_Scene();
  auto far = MakeScene({{10, 0, 0}, {12, 1, 2}});
  Add_Scene(far.get());
  vue_centre();
  ExpectVec(_CENTER_X, _CENTER_Y, _CENTER_Z, 11, 0.5, 1, 1e-5, "model's own centre");
  EXPECT_NEAR(_LARGEUR, 3 * fit, 1e-4);
}

TEST_F(CameraGL, CentringOnAPointGivesAZeroWidth) {
  def_scene point;
  Add_Scene(&point);
  vue_centre();
  EXPECT_EQ(_LARGEUR, 0.0f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
}

// A canvas without a GL context yet gives the camera its size alone: the
// size is recorded for the projection to come, and no GL state changes.
TEST_F(CameraGL, CanvasSizeWithoutAContextChangesNoGLState) {
  GLResize(800, 600);
  GLdouble before[16], after[16];
  glGetDoublev(GL_PROJECTION_MATRIX, before);
  GLint vpBefore[4], vpAfter[4];
  glGetIntegerv(GL_VIEWPORT, vpBefore);
  const int sizes[][2] = {{300, 200}, {0, 0}, {1, 4000}};
  for (const auto& s : sizes) {
    SetCanvasSize(s[0], s[1]);
    EXPECT_EQ(_GLOB_W, s[0]);
    EXPECT_EQ(_GLOB_H, s[1]);
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]) << i;
    glGetIntegerv(GL_VIEWPORT, vpAfter);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vpBefore[i], vpAfter[i]) << i;
  }
  // The projection that follows is the one GLResize gives for that size.
  SetCanvasSize(101, 75);
  GLResize(_GLOB_W, _GLOB_H);
  const Frustum v = FromProjection(_ORTHO != 0);
  EXPECT_NEAR((v.t - v.b) / (v.r - v.l), 75.0 / 101.0, 1e-6);
}

// A resize keeps the extent along the canvas's smaller side; _LARGEUR stays
// the view's width in the canvas, so it follows the new width. From 800 x 600
// with _LARGEUR 10: 7.5 along the smaller side.
TEST_F(CameraGL, AResizeKeepsTheExtentAlongTheSmallerSide) {
  const struct {
    int w, h;
    double across, up;
  } cases[] = {
      {1200, 600, 15, 7.5},      // wider: room at the sides
      {400, 300, 10, 7.5},       // smaller, same shape: the same view
      {600, 800, 7.5, 10},       // tall: the width is now the smaller side
      {800, 900, 7.5, 8.4375},   // taller than wide at the same width
      {300, 300, 7.5, 7.5},      // square
      {801, 600, 10.0125, 7.5},  // one pixel wider
  };
  for (int ortho : {1, 0})
    for (const auto& c : cases) {
      _ORTHO = ortho;
      GLResize(800, 600);
      _LARGEUR = 10.0f;
      GLResize(c.w, c.h);
      const Frustum v = FromProjection(ortho != 0);
      const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h) + (ortho ? " ortho" : " perspective");
      EXPECT_NEAR(v.r - v.l, c.across, 1e-4) << what;
      EXPECT_NEAR(v.t - v.b, c.up, 1e-4) << what;
      EXPECT_NEAR(_LARGEUR, c.across, 1e-4) << what;
    }
  // Back at the first size after any others, the first view.
  _ORTHO = 1;
  GLResize(800, 600);
  _LARGEUR = 10.0f;
  for (const auto& c : cases) GLResize(c.w, c.h);
  GLResize(33, 1000);
  GLResize(800, 600);
  EXPECT_NEAR(_LARGEUR, 10.0, 1e-4);
  // A canvas of no width has no view to keep: the next real size takes
  // _LARGEUR as it stands.
  GLResize(0, 600);
  GLResize(1000, 600);
  EXPECT_EQ(_LARGEUR, 10.0f);
}

// A view file keeps its meaning: _LARGEUR is the view's width in the canvas
// it is read or written in. Files written before show that width in any
// canvas; a view read in a canvas of the size it was saved in is the view
// saved, whatever sizes the canvas took in between.
TEST_F(CameraGL, AViewFileShowsItsWidthInTheCanvasItIsReadIn) {
  ovfiles::ScratchFolder dir("osv-camera");
  const std::string old = dir.write("old.cfg", "_DIST 184\n _LARGEUR 92\n");
  const int sizes[][2] = {{700, 409}, {480, 619}, {1000, 409}};
  for (const auto& size : sizes) {
    GLResize(size[0], size[1]);
    ASSERT_EQ(Lecture_Config(old.c_str()), CONFIG_APPLIED);
    const Frustum v = FromProjection(true);
    EXPECT_NEAR(v.r - v.l, 92.0, 1e-3) << size[0] << " x " << size[1];
    EXPECT_NEAR(v.t - v.b, 92.0 * size[1] / size[0], 1e-3) << size[0] << " x " << size[1];
  }

  GLResize(1200, 600);
  _LARGEUR = 12.0f;
  ortho_perspective();
  const Frustum saved = FromProjection(true);
  const std::string path = dir.file("view.cfg");
  ASSERT_EQ(Sauve_Config(path.c_str()), CONFIG_SAVED);
  GLResize(600, 800);
  zoom_moins();
  GLResize(1200, 600);
  ASSERT_EQ(Lecture_Config(path.c_str()), CONFIG_APPLIED);
  const Frustum read = FromProjection(true);
  EXPECT_NEAR(read.r - read.l, saved.r - saved.l, 1e-4);
  EXPECT_NEAR(read.t - read.b, saved.t - saved.b, 1e-4);
}
