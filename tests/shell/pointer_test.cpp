// The pointer and the keys in the canvas steer the camera the buttons steer:
// drags orbit and pan, the wheel and button 3 zoom toward the pointer, a
// double click centres, arrows and +/- step like the buttons; and a tick
// presents a frame only when something was drawn since the last one.
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "shell_fixture.h"
#include "view/config.h"

using namespace shelltest;

namespace {

struct Camera {
  float theta, phi, gamma, largeur, cx, cy, cz;
};

Camera Now() { return {_THETA, _PHI, _GAMMA, _LARGEUR, _CENTER_X, _CENTER_Y, _CENTER_Z}; }

int Differing(const vh::Image& a, const vh::Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) n += !(a.at(x, y) == b.at(x, y));
  return n;
}

class PointerTest : public ShellTest {
 protected:
  // A model open and shown, stopped.
  void StartWithModel() {
    Start();
    OpenAnimation(FrameWithImages(3));
    vh::TickTimers(1);
  }
  int Lit() { return ScreenPixelsNot({0, 0, 0}); }
};

}  // namespace

TEST_F(PointerTest, DragTurnsTheModelAndDraggingBackRestoresIt) {
  StartWithModel();
  const vh::Image before = vh::ScreenImage();
  const Camera c0 = Now();
  vh::PointerDrag(200, 200, 300, 240);
  vh::TickTimers(1);
  EXPECT_LT(_THETA, c0.theta) << "dragging right turns the model right";
  EXPECT_GT(_PHI, c0.phi);
  EXPECT_EQ(_CENTER_X, c0.cx);
  EXPECT_EQ(_LARGEUR, c0.largeur);
  const vh::Image turned = vh::ScreenImage();
  EXPECT_GT(Differing(before, turned), 200);

  vh::PointerDrag(300, 240, 200, 200);
  vh::TickTimers(1);
  EXPECT_NEAR(_THETA, c0.theta, 1e-5);
  EXPECT_NEAR(_PHI, c0.phi, 1e-5);
  EXPECT_LE(Differing(before, vh::ScreenImage()), 10);
}

TEST_F(PointerTest, MiddleDragAndShiftDragPanWithThePointer) {
  StartWithModel();
  for (int how : {2, 1}) {
    const Camera c0 = Now();
    const float e0[3] = {_EYE_X, _EYE_Y, _EYE_Z};
    vh::PointerDrag(100, 100, 160, 100, how, how == 1 ? KEYMOD_SHIFT : 0);
    vh::TickTimers(1);
    EXPECT_EQ(_THETA, c0.theta);
    EXPECT_EQ(_PHI, c0.phi);
    // The model followed the pointer 60 pixels to the right: the centre went
    // 60 pixels' worth to the left.
    const double px = _LARGEUR / double(vh::Canvas()->GetWidth());
    const double moved = (_CENTER_X - c0.cx) * _RIGHT_X + (_CENTER_Y - c0.cy) * _RIGHT_Y +
                         (_CENTER_Z - c0.cz) * _RIGHT_Z;
    EXPECT_NEAR(moved, -60 * px, 1e-3 * px * 60) << "button " << how;
    EXPECT_NEAR(_EYE_X - e0[0], _CENTER_X - c0.cx, 1e-3) << "eye and centre move together";
  }
}

TEST_F(PointerTest, WheelZoomsTowardThePointerAndBack) {
  StartWithModel();
  const Camera c0 = Now();
  vCanvasPane* c = vh::Canvas();
  const int w = c->GetWidth(), h = c->GetHeight();
  const int lit0 = Lit();
  vh::Wheel(w / 2, h / 2, 1);
  vh::TickTimers(1);
  EXPECT_NEAR(_LARGEUR, c0.largeur / 1.1, c0.largeur * 1e-5);
  EXPECT_NEAR(_CENTER_X, c0.cx, 1e-4) << "toward the centre: the centre stays";
  EXPECT_GT(Lit(), lit0) << "the picture grows";
  vh::Wheel(w / 2, h / 2, -1);
  vh::TickTimers(1);
  EXPECT_NEAR(_LARGEUR, c0.largeur, c0.largeur * 1e-5);

  // Toward a corner: the model point under the pointer stays under it.
  const double s0 = _LARGEUR / double(w);
  const int x = w / 4, y = h / 4;
  auto under = [&](double s) {
    const double ox = x - w / 2.0, oy = h / 2.0 - y;
    return std::array<double, 3>{_CENTER_X + s * (ox * _RIGHT_X + oy * _UP_X),
                                 _CENTER_Y + s * (ox * _RIGHT_Y + oy * _UP_Y),
                                 _CENTER_Z + s * (ox * _RIGHT_Z + oy * _UP_Z)};
  };
  const auto p0 = under(s0);
  vh::Wheel(x, y, 3);
  const auto p1 = under(_LARGEUR / double(w));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p1[k], p0[k], 1e-3 * s0 * w) << k;
  EXPECT_NEAR(_LARGEUR, c0.largeur / std::pow(1.1, 3), c0.largeur * 1e-5);
}

TEST_F(PointerTest, RightDragZoomsAndDoubleClickCentres) {
  StartWithModel();
  const Camera c0 = Now();
  vh::PointerDrag(150, 220, 150, 100, 3);  // 120 pixels up: three buttons' steps in
  EXPECT_NEAR(_LARGEUR, c0.largeur / std::pow(1.1, 3), c0.largeur * 1e-5);
  vh::PointerDrag(150, 100, 150, 220, 3);  // back down: out again
  EXPECT_NEAR(_LARGEUR, c0.largeur, c0.largeur * 1e-4);
  vh::PointerDrag(100, 100, 180, 130, 2);
  EXPECT_GT(std::fabs(_CENTER_X - c0.cx) + std::fabs(_CENTER_Y - c0.cy), 0.0f);
  vh::DoubleClick(20, 20);
  EXPECT_FLOAT_EQ(_CENTER_X, c0.cx);
  EXPECT_FLOAT_EQ(_CENTER_Y, c0.cy);
  EXPECT_FLOAT_EQ(_CENTER_Z, c0.cz);
  EXPECT_FLOAT_EQ(_LARGEUR, c0.largeur);
}

TEST_F(PointerTest, ArrowsAndPlusMinusStepLikeTheButtons) {
  StartWithModel();
  const Camera c0 = Now();
  vh::PressKey(KEY_LEFT_ARROW);
  EXPECT_FLOAT_EQ(_THETA, c0.theta + PI_10);
  vh::PressKey(KEY_RIGHT_ARROW);
  vh::PressKey(KEY_RIGHT_ARROW);
  EXPECT_FLOAT_EQ(_THETA, c0.theta + PI_10 - PI_10 - PI_10);
  vh::PressKey(KEY_DOWN_ARROW);
  EXPECT_FLOAT_EQ(_PHI, c0.phi + PI_10);
  vh::PressKey(KEY_UP_ARROW);
  EXPECT_FLOAT_EQ(_PHI, c0.phi + PI_10 - PI_10);
  vh::PressKey('+');
  EXPECT_FLOAT_EQ(_LARGEUR, static_cast<float>(c0.largeur / 1.1));
  vh::PressKey(KEY_PAD_MINUS);
  EXPECT_NEAR(_LARGEUR, c0.largeur, c0.largeur * 1e-6);
  // The redraw shows at the next tick, as after a button.
  const vh::Image before = vh::ScreenImage();
  vh::PressKey(KEY_LEFT_ARROW);
  EXPECT_EQ(Differing(before, vh::ScreenImage()), 0);
  vh::TickTimers(1);
  EXPECT_GT(Differing(before, vh::ScreenImage()), 0);
}

TEST_F(PointerTest, SaveConfigKeepsWhatTheMouseDid) {
  StartWithModel();
  vh::PointerDrag(200, 200, 260, 170);
  vh::PointerDrag(100, 100, 120, 90, 2);
  vh::Wheel(100, 100, 2);
  const Camera c1 = Now();
  const size_t notices = vh::Notices().size();
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_CONFIG));
  EXPECT_EQ(vh::Notices().size(), notices);
  // Reading the file back after a different view gives the mouse's view again.
  vh::Click(CMD_START_VIEW);
  vh::Click(CMD_CENTER_VIEW);
  ASSERT_EQ(Lecture_Config(dir.file("frame.cfg").c_str()), 0);
  EXPECT_NEAR(_THETA, c1.theta, 1e-5);
  EXPECT_NEAR(_PHI, c1.phi, 1e-5);
  EXPECT_NEAR(_LARGEUR, c1.largeur, c1.largeur * 1e-5);
  EXPECT_NEAR(_CENTER_X, c1.cx, 1e-4);
  EXPECT_NEAR(_CENTER_Y, c1.cy, 1e-4);
  EXPECT_NEAR(_CENTER_Z, c1.cz, 1e-4);
}

// Idle ticks present nothing; every redraw shows at the next tick; playing
// presents every step.
TEST_F(PointerTest, TicksPresentOnlyNewFrames) {
  StartWithModel();
  const int p0 = vh::PresentCount();
  vh::TickTimers(20);
  EXPECT_EQ(vh::PresentCount(), p0);
  vh::Click(CMD_THETA_PLUS);
  vh::TickTimers(5);
  EXPECT_EQ(vh::PresentCount(), p0 + 1);
  vh::Expose();
  vh::TickTimers(3);
  EXPECT_EQ(vh::PresentCount(), p0 + 2);
  vh::ResizeCanvas(300, 200);
  vh::TickTimers(3);
  EXPECT_EQ(vh::PresentCount(), p0 + 3);
  ASSERT_TRUE(vh::Click(CMD_LOOP));
  ASSERT_TRUE(vh::Click(CMD_START_STOP));
  vh::TickTimers(6);
  EXPECT_EQ(vh::PresentCount(), p0 + 9);
}
