// The dispatcher: view, display and marker commands, single-image stepping,
// the layout switch, and identifiers no case handles.
#include <cmath>
#include <functional>

#include "shell_fixture.h"

namespace shelltest {
namespace {

// A copy of the camera globals, compared with exact float equality so that any change at all
// counts.
struct CameraState {
  float largeur, theta, phi, gamma, cx, cy, cz;
  bool operator==(const CameraState& o) const {
    return largeur == o.largeur && theta == o.theta && phi == o.phi && gamma == o.gamma &&
           cx == o.cx && cy == o.cy && cz == o.cz;
  }
};
CameraState Camera() {
  return {_LARGEUR, _THETA, _PHI, _GAMMA, _CENTER_X, _CENTER_Y, _CENTER_Z};
}

// A command and a test of the camera before and after one click of it.
struct ViewCase {
  int id;
  std::function<bool(const CameraState& before, const CameraState& after)> check;
};

// The amount each rotation click is expected to change its angle by, within 1e-5.
const float kStep = 0.31415927f;

// The cases share one camera: each starts where the previous one left it, so rotations are checked
// by their difference. Fixed views are checked by absolute values: Z+ gives phi ≈ π/2 and the
// start view gives theta ≈ π/4. Left and right moves must change the camera but never cz.
TEST_F(ShellTest, ViewCommandsReachTheirOperations) {
  Start();
  const ViewCase cases[] = {
      {CMD_ZOOM_IN, [](auto& b, auto& a) { return a.largeur < b.largeur; }},
      {CMD_ZOOM_OUT, [](auto& b, auto& a) { return a.largeur > b.largeur; }},
      {CMD_PHI_PLUS, [](auto& b, auto& a) { return std::fabs(a.phi - b.phi - kStep) < 1e-5; }},
      {CMD_PHI_MINUS, [](auto& b, auto& a) { return std::fabs(b.phi - a.phi - kStep) < 1e-5; }},
      {CMD_THETA_PLUS, [](auto& b, auto& a) { return std::fabs(a.theta - b.theta - kStep) < 1e-5; }},
      {CMD_THETA_MINUS, [](auto& b, auto& a) { return std::fabs(b.theta - a.theta - kStep) < 1e-5; }},
      {CMD_GAMMA_PLUS, [](auto& b, auto& a) { return std::fabs(a.gamma - b.gamma - kStep) < 1e-5; }},
      {CMD_GAMMA_MINUS, [](auto& b, auto& a) { return std::fabs(b.gamma - a.gamma - kStep) < 1e-5; }},
      // Up Move shifts the camera down, so the model rises on the screen.
      {CMD_MOVE_UP, [](auto& b, auto& a) { return a.cz < b.cz; }},
      {CMD_MOVE_DOWN, [](auto& b, auto& a) { return a.cz > b.cz; }},
      {CMD_MOVE_LEFT, [](auto& b, auto& a) { return !(a == b) && a.cz == b.cz; }},
      {CMD_MOVE_RIGHT, [](auto& b, auto& a) { return !(a == b) && a.cz == b.cz; }},
      {CMD_VIEW_X_PLUS, [](auto&, auto& a) { return a.theta == 0.0f && a.phi == 0.0f; }},
      {CMD_VIEW_Z_PLUS, [](auto&, auto& a) { return std::fabs(a.phi - 1.5707964f) < 1e-5; }},
      {CMD_START_VIEW, [](auto&, auto& a) { return std::fabs(a.theta - 0.785398f) < 1e-5; }},
  };
  for (const ViewCase& c : cases) {
    CameraState before = Camera();
    // Click returns false when no active control carries the identifier; that ends the test at
    // once.
    ASSERT_TRUE(vh::Click(c.id)) << c.id;
    EXPECT_TRUE(c.check(before, Camera())) << "command " << c.id;
  }
}


// While playing, a zoom changes the width at once, but the back buffer is redrawn only by the next
// timer tick.
TEST_F(ShellTest, ZoomWhileAnimatingWaitsForTheNextTick) {
  Start();
  OpenAnimation(FrameWithImages(50));
  ASSERT_NE(s2, nullptr);
  vh::Click(CMD_START_STOP);
  vh::TickTimers(1);
  std::vector<vh::Rgb> before = BackSample();
  const float width = _LARGEUR;
  ASSERT_TRUE(vh::Click(CMD_ZOOM_IN));
  EXPECT_LT(_LARGEUR, width);
  EXPECT_EQ(BackSample(), before) << "drawn before the tick";
  vh::TickTimers(1);
  EXPECT_NE(BackSample(), before);
}

// When stopped, a zoom redraws the back buffer at once, and one tick then puts that picture on the
// screen.
TEST_F(ShellTest, ZoomWhileStoppedRedrawsAtOnce) {
  Start();
  std::vector<vh::Rgb> before = BackSample();
  ASSERT_TRUE(vh::Click(CMD_ZOOM_IN));
  EXPECT_NE(BackSample(), before);
  // ... and the next tick presents it.
  vh::TickTimers(1);
  vh::Image img = vh::ScreenImage();
  std::vector<vh::Rgb> shown;
  // Samples the screen every 7 pixels in both directions, to compare it with BackSample.
  for (int y = 0; y < img.height; y += 7)
    for (int x = 0; x < img.width; x += 7) shown.push_back(img.at(x, y));
  EXPECT_EQ(shown, BackSample());
}

// After three ticks the animation is at image 3. Next Frame must stop play, release the Start/Stop
// control and step to image 4; later ticks must not move on.
TEST_F(ShellTest, NextFrameDuringPlayStopsAndReleasesStartStop) {
  Start();
  OpenAnimation(FrameWithImages(50));
  vh::Click(CMD_START_STOP);
  vh::TickTimers(3);
  ASSERT_EQ(s2->GetCurImage(), 3);
  ASSERT_TRUE(vh::Click(CMD_NEXT_FRAME));
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 0);
  EXPECT_EQ(s2->GetCurImage(), 4);
  vh::TickTimers(2);
  EXPECT_EQ(s2->GetCurImage(), 4);
}

// After five ticks the animation is at image 5, and Previous Frame steps back to 4. The test
// expects node 2's z in this fixture's frames to equal the image number.
TEST_F(ShellTest, PreviousFrameDuringPlayStopsAndGoesBack) {
  Start();
  OpenAnimation(FrameWithImages(50));
  vh::Click(CMD_START_STOP);
  vh::TickTimers(5);
  ASSERT_TRUE(vh::Click(CMD_PREV_FRAME));
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 0);
  EXPECT_EQ(s2->GetCurImage(), 4);
  EXPECT_DOUBLE_EQ(s2->nodes[2].z, 4.0);
}

// Each toggle starts at its default, a click flips both the global flag and the control's value,
// and a second click restores the flag. This leaves every toggle as it started for the next case.
TEST_F(ShellTest, DisplayTogglesFollowTheirControls) {
  Start();
  struct {
    int id;
    int* flag;
    int start;
  } toggles[] = {{CMD_SHOW_NODES, &SHOWNODES, 0},
                 {CMD_SHOW_EDGES, &SHOWEDGES, 1},
                 {CMD_SHOW_SIDES, &SHOWSIDES, 1},
                 {CMD_MULTI_VIEW, &_MULTI, 0}};
  for (auto& t : toggles) {
    EXPECT_EQ(*t.flag, t.start) << t.id;
    ASSERT_TRUE(vh::Click(t.id));
    EXPECT_EQ(*t.flag, 1 - t.start) << t.id;
    EXPECT_EQ(vh::ValueOf(t.id), 1 - t.start);
    ASSERT_TRUE(vh::Click(t.id));
    EXPECT_EQ(*t.flag, t.start) << t.id;
  }
}

// The model is one node at the origin, and its animation holds that node at the origin. With
// radius 2 and the marker hidden, the centre pixel is covered by the sphere or black.
TEST_F(ShellTest, ReleasingShowNodesHidesTheSpheresAtTheNextRedraw) {
  Start();
  // Only the nodes of a wide model drawn: a sphere covers the centre.
  std::string vol = dir.write("n.vol", "one node\n1\nP 0 0 0\n0\n0\n");
  dir.write("n.van", "0 0 0\n");
  OpenAnimation(vol);
  ASSERT_NE(s2, nullptr);
  SetNodeRadius(2.0);
  s1->Hide();
  vCanvasPane* c = vh::Canvas();
  const int cx = c->GetWidth() / 2, cy = c->GetHeight() / 2;
  ASSERT_TRUE(vh::Click(CMD_SHOW_NODES));
  ASSERT_EQ(SHOWNODES, 1);
  EXPECT_FALSE(vh::BackPixel(cx, cy) == (vh::Rgb{0, 0, 0}));
  ASSERT_TRUE(vh::Click(CMD_SHOW_NODES));
  EXPECT_EQ(SHOWNODES, 0);
  EXPECT_EQ(vh::BackPixel(cx, cy), (vh::Rgb{0, 0, 0}));
}

struct RadiusCase {
  int id;
  double* radius;
  double factor;
};

// The cases share the two radii and run in order. Three clicks multiply a radius by factor³, so
// NodeRadius goes 0.1 × 1.953125 and then × 0.512, which brings it back to 0.1.
TEST_F(ShellTest, SizeButtonsMultiplyTheRadii) {
  Start();
  const RadiusCase cases[] = {{CMD_NODES_BIGGER, &NodeRadius, 1.25},
                              {CMD_NODES_SMALLER, &NodeRadius, 0.8},
                              {CMD_EDGES_BIGGER, &EdgeRadius, 1.25},
                              {CMD_EDGES_SMALLER, &EdgeRadius, 0.8}};
  for (const RadiusCase& c : cases) {
    const double start = *c.radius;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(vh::Click(c.id));
    EXPECT_NEAR(*c.radius, start * c.factor * c.factor * c.factor, 1e-12) << c.id;
  }
  EXPECT_NEAR(NodeRadius, 0.1 * 1.953125 * 0.512, 1e-12);
}

// Bigger then Smaller brings the marker from 1.25 back to 1.0. Hiding the marker keeps its size
// and leaves the back buffer all black.
TEST_F(ShellTest, MarkerButtonsScaleAndHideTheMarker) {
  Start();
  ASSERT_TRUE(vh::Click(CMD_MARKER_BIGGER));
  EXPECT_FLOAT_EQ(MarkerSize(), 1.25f);
  ASSERT_TRUE(vh::Click(CMD_MARKER_SMALLER));
  EXPECT_NEAR(MarkerSize(), 1.0f, 1e-6);
  ASSERT_TRUE(vh::Click(CMD_SHOW_MARKER));
  EXPECT_EQ(s1->Hidden(), 1);
  EXPECT_NEAR(MarkerSize(), 1.0f, 1e-6);
  EXPECT_EQ(BackSample(), std::vector<vh::Rgb>(BackSample().size(), vh::Rgb{0, 0, 0}));
  ASSERT_TRUE(vh::Click(CMD_SHOW_MARKER));
  EXPECT_EQ(s1->Hidden(), 0);
}

// No control carries these identifiers, so Click cannot reach them and they go straight to
// WindowCommand.
TEST_F(ShellTest, SkipCommandsWithoutControls) {
  Start();
  win->WindowCommand(CMD_SKIP_MORE, CMD_SKIP_MORE, KIND_BUTTON);
  win->WindowCommand(CMD_SKIP_MORE, CMD_SKIP_MORE, KIND_BUTTON);
  EXPECT_EQ(_N_SKIP_IMAGE, 4);
  win->WindowCommand(CMD_SKIP_LESS, CMD_SKIP_LESS, KIND_BUTTON);
  win->WindowCommand(CMD_SKIP_LESS, CMD_SKIP_LESS, KIND_BUTTON);
  win->WindowCommand(CMD_SKIP_LESS, CMD_SKIP_LESS, KIND_BUTTON);
  EXPECT_EQ(_N_SKIP_IMAGE, 0);
}

// Unhandled identifiers, sent as menu commands, must leave the camera, the picture, four control
// values and the open model as they were, and must not ask the program to exit.
TEST_F(ShellTest, UnhandledIdentifiersChangeNothing) {
  Start();
  OpenAnimation(FrameWithImages(5));
  const CameraState camera = Camera();
  const std::vector<vh::Rgb> picture = BackSample();
  const int values[] = {vh::ValueOf(148), vh::ValueOf(150), vh::ValueOf(107), vh::ValueOf(112)};
  const int unhandled[] = {9999, 135, 136, 137, 138, CMD_FILE_MENU, CMD_OPTIONS_MENU, CMD_SPACER, CMD_PRINT};
  for (int id : unhandled) win->WindowCommand(id, id, KIND_MENU);
  EXPECT_TRUE(Camera() == camera);
  EXPECT_EQ(BackSample(), picture);
  const int after[] = {vh::ValueOf(148), vh::ValueOf(150), vh::ValueOf(107), vh::ValueOf(112)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], values[i]);
  EXPECT_NE(s2, nullptr);
  EXPECT_FALSE(vh::ExitRequested());
  EXPECT_TRUE(vh::Notices().size() == 1u);  // the open's own cfg notice only
}

}  // namespace
}  // namespace shelltest
