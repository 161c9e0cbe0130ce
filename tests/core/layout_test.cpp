// The four-view layout: quadrant placement, the view of each quadrant, and the
// state a frame leaves behind.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "view/navigation.h"

using namespace coretest;

namespace {

// Three large squares, each facing one axis and set back from the centre, so
// that a view along an axis is filled by that axis's square alone while the
// two others are edge-on outside the picture. Each square has two halves of
// different colours, split along the line that runs up the screen, so that
// both the axis and the side it is seen from show.
std::unique_ptr<PlainScene> AxisSquares() {
  const double a = 5, w = -3;
  return MakeScene(
      {
          {w, -a, -a}, {w, 0, -a}, {w, 0, a}, {w, -a, a}, {w, a, -a}, {w, a, a},  // x = -3
          {-a, w, -a}, {0, w, -a}, {0, w, a}, {-a, w, a}, {a, w, -a}, {a, w, a},  // y = -3
          {-a, -a, w}, {0, -a, w}, {0, a, w}, {-a, a, w}, {a, -a, w}, {a, a, w},  // z = -3
      },
      {},
      {
          {{0, 1, 2, 3}, 4},      // x square, y < 0: red
          {{1, 4, 5, 2}, 14},     // x square, y > 0: yellow
          {{6, 7, 8, 9}, 3},      // y square, x < 0: cyan
          {{7, 10, 11, 8}, 2},    // y square, x > 0: green
          {{12, 13, 14, 15}, 1},  // z square, x < 0: blue
          {{13, 16, 17, 14}, 5},  // z square, x > 0: magenta
      });
}

// Colours of the left and right halves of a quadrant for a view from an axis.
struct Halves {
  Hue left, right;
};
constexpr Halves kFromXPlus{Hue::Red, Hue::Yellow};    // right = +y
constexpr Halves kFromYPlus{Hue::Green, Hue::Cyan};    // right = -x
constexpr Halves kFromZPlus{Hue::Blue, Hue::Magenta};  // right = +x

}  // namespace

class FourViews : public GLFixture {
 protected:
  int CanvasWidth() const override { return 101; }
  int CanvasHeight() const override { return 75; }
  void SetUp() override {
    GLFixture::SetUp();
    _LARGEUR = 1.0f;
    ortho_perspective();
  }
};

TEST_F(FourViews, QuadrantsOf101x75ShowTheirOwnAxis) {
  auto s = AxisSquares();
  Add_Scene(s.get());
  SetMultiView();
  struct Case {
    void (*userView)();
    Halves user;
  };
  const Case cases[] = {{vue_selon_y_plus, kFromYPlus}, {vue_selon_z_plus, kFromZPlus},
                        {vue_selon_x_plus, kFromXPlus}};
  for (const Case& c : cases) {
    c.userView();
    Frame();
    struct Quadrant {
      int x, y;
      Halves halves;
    };
    const Quadrant quads[] = {{0, 0, c.user}, {0, 37, kFromXPlus}, {50, 37, kFromYPlus},
                              {50, 0, kFromZPlus}};
    for (const Quadrant& q : quads) {
      EXPECT_EQ(Count(q.halves.left, q.x, q.y, q.x + 25, q.y + 37), 25 * 37)
          << "left half of the quadrant at " << q.x << "," << q.y;
      EXPECT_EQ(Count(q.halves.right, q.x + 25, q.y, q.x + 50, q.y + 37), 25 * 37)
          << "right half of the quadrant at " << q.x << "," << q.y;
    }
    // Column 100 and row 74 lie outside every quadrant.
    EXPECT_EQ(NonBlack(100, 0, 101, 75), 0);
    EXPECT_EQ(NonBlack(0, 74, 101, 75), 0);
  }
}

TEST_F(FourViews, FrameLeavesLowerRightViewportAndTheCameraMatrix) {
  auto s = AxisSquares();
  Add_Scene(s.get());
  vue_depart();
  GLRenderScene();
  GLdouble single[16], multi[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, single);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[0], 0);
  EXPECT_EQ(vp[1], 0);
  EXPECT_EQ(vp[2], 101);
  EXPECT_EQ(vp[3], 75);

  SetMultiView();
  GLRenderScene();
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[0], 50);
  EXPECT_EQ(vp[1], 0);
  EXPECT_EQ(vp[2], 50);
  EXPECT_EQ(vp[3], 37);
  glGetDoublev(GL_MODELVIEW_MATRIX, multi);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(multi[i], single[i], 1e-9) << i;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Views along the axes are taken about the centre, at the camera's distance.
TEST_F(FourViews, FixedViewsFollowTheCentre) {
  auto s = MakeScene({{9.5, 19.5, 29.8}, {10.5, 19.5, 29.8}, {10.5, 20.5, 29.8}, {9.5, 20.5, 29.8}},
                     {}, {{{0, 1, 2, 3}, 14}});
  Add_Scene(s.get());
  _CENTER_X = 10;
  _CENTER_Y = 20;
  _CENTER_Z = 30;
  vue_selon_z_moins();
  SetMultiView();
  Frame();
  // The square faces z: it fills the view from above (lower right) and the
  // user's view from below (lower left), and is edge-on in the upper views.
  EXPECT_EQ(NonBlack(50, 0, 100, 37), 50 * 37);
  EXPECT_EQ(NonBlack(0, 0, 50, 37), 50 * 37);
  EXPECT_EQ(NonBlack(0, 37, 101, 75), 0);
}
