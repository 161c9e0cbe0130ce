// Reading a shape on real Mesa, read back pixel by pixel (both ways of
// drawing, as every core test): the undeformed shape under a mode in every
// frame, nodes in the colour of their displacement, the legend, the
// deformation's scale, labels that never overlap, picking and the picked
// node's ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "picture_png.h"
#include "scene/text.h"
#include "shape_fixture.h"
#include "view/pick.h"
#include "view/views.h"

using namespace coretest;

namespace {

constexpr double kPi = 3.14159265358979323846;

class ShapeDrawing : public GLFixture {
 protected:
  // Wide enough that the legend in the top right corner stays clear of the
  // models, which stand within 6 units of the middle.
  int CanvasWidth() const override { return 320; }
  int CanvasHeight() const override { return 160; }
  void SetUp() override {
    GLFixture::SetUp();
    // Looking along +y: x to the right, z up, 16 pixels a unit.
    _THETA = static_cast<float>(-kPi / 2);
    _PHI = 0.0f;
    _LARGEUR = 20.0f;
    rotation_phi_theta();
    ortho_perspective();
  }
  // GL pixel (x from the left, y from the bottom) of a model point.
  std::array<int, 2> PixelOf(double x, double y, double z) const {
    const auto p = Project(x, y, z);
    return {static_cast<int>(std::floor(p[0])), static_cast<int>(std::floor(p[1]))};
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < gl_->width() && y < gl_->height(); }
  // Centre of the pixels that are not background.
  std::array<double, 2> LitCentre() const {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < gl_->height(); ++y)
      for (int x = 0; x < gl_->width(); ++x) {
        const unsigned char* p = Px(x, y);
        if ((p[0] | p[1] | p[2]) == 0) continue;
        sx += x + 0.5, sy += y + 0.5, ++n;
      }
    return {n ? sx / n : -1.0, n ? sy / n : -1.0};
  }
};

// A beam of two edges along x whose middle node moves along z.
std::unique_ptr<TestModal> Beam() {
  TestMode bend;
  bend.re = {0, 0, 0, 0, 0, 1.0, 0, 0, 0};
  bend.im = {0, 0, 0, 0, 0, 0.4, 0, 0, 0};
  return std::make_unique<TestModal>(std::vector<Vec3>{{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}},
                                     std::vector<EdgeDef>{{0, 1, 4}, {1, 2, 4}}, std::vector<SideDef>{},
                                     std::vector<TestMode>{bend});
}

TEST_F(ShapeDrawing, UndeformedLinesStandAtTheReferenceInEveryFrameOfAMode) {
  auto s = Beam();
  Add_Scene(s.get());
  SCALE_KIND = SCALE_TRUE;  // the middle node swings by up to 1.08 units: 17 pixels
  s->ApplyScale();
  SetEdgeRadius(0.08);
  SHOWUNDEFORMED = 1;
  int greyChecked = 0;
  for (int k = 0; k < 50; ++k) {
    if (k > 0) s->Next();
    Frame();
    for (double x : {-2.0, -1.5, 1.5, 2.0}) {
      const double zDrawn = s->nodes[1].z * (3.0 - std::fabs(x)) / 3.0;
      const auto ref = PixelOf(x, 0, 0);
      const auto drawn = PixelOf(x, 0, zDrawn);
      EXPECT_TRUE(HueNear(Hue::Red, drawn[0] + 0.5, drawn[1] + 0.5, 1)) << "frame " << k << " x " << x;
      // Where the moving edge does not cover it, the reference line is grey.
      if (std::abs(drawn[1] - ref[1]) < 4) continue;
      ++greyChecked;
      bool grey = false;
      for (int dy = -1; dy <= 1 && !grey; ++dy) grey = IsGrey(Px(ref[0], ref[1] + dy), 120, 170);
      EXPECT_TRUE(grey) << "frame " << k << " x " << x;
    }
  }
  EXPECT_GT(greyChecked, 100);

  // Off again: no grey line anywhere, the frame is the model alone.
  SHOWUNDEFORMED = 0;
  s->LoadImage(0);
  Frame();
  int grey = 0;
  for (int y = 0; y < gl_->height(); ++y)
    for (int x = 0; x < gl_->width(); ++x) grey += IsGrey(Px(x, y), 120, 170) ? 1 : 0;
  EXPECT_EQ(grey, 0);
}

TEST_F(ShapeDrawing, AShapeSettingLeavesNoTraceOnTheNextPlainFrame) {
  auto s = Beam();
  Add_Scene(s.get());
  SetShowNodesOn();
  SetNodeRadius(0.3);
  Frame();
  const std::vector<unsigned char> plain = pixels_;
  SHOWUNDEFORMED = 1;
  COLOUR_BY = COLOUR_MAGNITUDE;
  SHOWLABELS = 1;
  SetPickedNode(s.get(), 1);
  Frame();
  EXPECT_NE(pixels_, plain);
  SHOWUNDEFORMED = 0;
  COLOUR_BY = COLOUR_OFF;
  SHOWLABELS = 0;
  ClearPickedNode();
  Frame();
  EXPECT_EQ(pixels_, plain);
}

// Five nodes in a row whose real displacements grow by a quarter each.
std::unique_ptr<TestModal> Row(const std::vector<double>& re, const std::vector<double>& im) {
  return std::make_unique<TestModal>(std::vector<Vec3>{{-6, 0, 0}, {-4.5, 0, 0}, {-3, 0, 0}, {-1.5, 0, 0}, {0, 0, 0}},
                                     std::vector<EdgeDef>{}, std::vector<SideDef>{},
                                     std::vector<TestMode>{{re, im}});
}

// The colour at the centre of each node against the map's colour for its
// value. Tolerance: every channel within 8 % of the map's value and 6 levels
// of 8 bits (the lit sphere's facet under the centre faces up to 18 degrees
// away from the viewer: lit between 0.93 and 1.05 of the colour).
bool CloseToMap(const unsigned char* p, const float want[3]) {
  for (int c = 0; c < 3; ++c)
    if (std::fabs(p[c] - want[c] * 255.0) > 0.08 * want[c] * 255.0 + 6.0) return false;
  return true;
}
constexpr int kColourTolerance = 8;

TEST_F(ShapeDrawing, ANodeShowsTheMapsColourOfItsDisplacement) {
  struct Case {
    const char* what;
    int quantity, map, range, image;
    std::vector<double> re, im;
    std::vector<double> t;  // where each node's colour stands on the map
  };
  const double c10 = std::cos(2 * kPi * 10 / 50);
  const std::vector<double> up = {0, 0, 0, 0, 0, 0.25, 0, 0, 0.5, 0, 0, 0.75, 0, 0, 1.0};
  const std::vector<double> none(15, 0.0);
  const Case cases[] = {
      {"magnitude, image 0", COLOUR_MAGNITUDE, MAP_UNIFORM, RANGE_CYCLE, 0, up, none, {0, 0.25, 0.5, 0.75, 1}},
      {"magnitude, image 10, the cycle's range", COLOUR_MAGNITUDE, MAP_UNIFORM, RANGE_CYCLE, 10, up, none,
       {0, 0.25 * c10, 0.5 * c10, 0.75 * c10, c10}},
      {"magnitude, image 10, this frame's range", COLOUR_MAGNITUDE, MAP_UNIFORM, RANGE_FRAME, 10, up, none,
       {0, 0.25, 0.5, 0.75, 1}},
      {"magnitude in the rainbow", COLOUR_MAGNITUDE, MAP_RAINBOW, RANGE_CYCLE, 0, up, none, {0, 0.25, 0.5, 0.75, 1}},
      {"z, signed", COLOUR_Z, MAP_UNIFORM, RANGE_CYCLE, 0,
       {0, 0, -1, 0, 0, -0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 1}, none, {0, 0.25, 0.5, 0.75, 1}},
      {"x, signed, half a period on", COLOUR_X, MAP_UNIFORM, RANGE_CYCLE, 25,
       {-1, 0, 0, -0.5, 0, 0, 0, 0, 0, 0.5, 0, 0, 1, 0, 0}, none, {1, 0.75, 0.5, 0.25, 0}},
      {"phase of a complex mode", COLOUR_PHASE, MAP_UNIFORM, RANGE_CYCLE, 0,
       {0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0.5}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 0.5},
       {0.5, 0.75, 1.0, 0.25, 0.625}},
  };
  for (const Case& c : cases) {
    auto s = Row(c.re, c.im);
    n_scene = 0;
    Add_Scene(s.get());
    SCALE_KIND = SCALE_TRUE;
    s->LoadMode(1);
    s->LoadImage(c.image);
    SetShowNodesOn();
    SetShowEdgesOff();
    SetNodeRadius(0.6);
    COLOUR_BY = c.quantity;
    COLOUR_MAP = c.map;
    COLOUR_RANGE = c.range;
    Frame();
    const ColourMapShape shape =
        c.quantity == COLOUR_PHASE ? MAP_CYCLIC : (c.quantity == COLOUR_MAGNITUDE ? MAP_SEQUENTIAL : MAP_DIVERGING);
    for (int i = 0; i < 5; ++i) {
      float want[3];
      MapColour(c.map, shape, c.t[static_cast<size_t>(i)], want);
      const auto at = PixelOf(s->nodes[i].x, s->nodes[i].y, s->nodes[i].z);
      ASSERT_TRUE(Inside(at[0], at[1]));
      const unsigned char* p = Px(at[0], at[1]);
      EXPECT_TRUE(CloseToMap(p, want))
          << c.what << ", node " << i << ": drawn " << int(p[0]) << " " << int(p[1]) << " " << int(p[2])
          << ", map " << want[0] * 255 << " " << want[1] * 255 << " " << want[2] * 255;
    }
  }
}

TEST_F(ShapeDrawing, EdgesAndSidesShadeFromTheColourOfOneNodeToTheOthers) {
  // A square side facing the viewer, its left nodes still, its right ones at the largest displacement.
  TestMode m;
  m.re = {0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0, 0, 0.5};
  m.im.assign(12, 0.0);
  auto s = std::make_unique<TestModal>(std::vector<Vec3>{{-3, 0, -2}, {-3, 0, 2}, {3, 0, 2}, {3, 0, -2}},
                                       std::vector<EdgeDef>{}, std::vector<SideDef>{{{0, 3, 2, 1}, 7}},
                                       std::vector<TestMode>{m});
  Add_Scene(s.get());
  COLOUR_BY = COLOUR_MAGNITUDE;
  s->LoadImage(25);  // the side turned back flat: every node at its reference
  s->LoadImage(0);
  Frame();
  // Facing the viewer, a side is lit at its colour (within the tolerance).
  for (double f : {0.15, 0.5, 0.85}) {
    const double x = -3.0 + 6.0 * f;
    const auto at = PixelOf(x, 0, 0);
    const unsigned char* p = Px(at[0], at[1]);
    float want[3];
    MapColour(MAP_UNIFORM, MAP_SEQUENTIAL, (at[0] + 0.5 - Project(-3, 0, 0)[0]) / (Project(3, 0, 0)[0] - Project(-3, 0, 0)[0]),
              want);
    EXPECT_LE(ColourError(p, want), kColourTolerance) << "at " << f;
  }
}

TEST_F(ShapeDrawing, TheLegendShowsTheLargestDisplacementOfTheWholeCycle) {
  // A complex mode whose largest |d| falls between the images.
  TestMode m;
  for (int i = 0; i < 5; ++i) {
    m.re.insert(m.re.end(), {0.3 * std::sin(i + 1.0), 0.1 * i, 0.7 * std::cos(1.7 * i)});
    m.im.insert(m.im.end(), {0.2 * std::cos(2.3 * i), -0.4, 0.5 * std::sin(0.9 * i + 0.3)});
  }
  auto s = Row(m.re, m.im);
  Add_Scene(s.get());
  SetLengthUnit("mm");
  COLOUR_BY = COLOUR_MAGNITUDE;
  Frame();
  Legend l;
  ASSERT_TRUE(CurrentLegend(l));
  double exact[4];
  CycleMaxima(5, s->refPos, s->realPos, s->imagPos, exact);
  EXPECT_DOUBLE_EQ(l.hi, exact[0]);
  EXPECT_EQ(l.lo, 0.0);
  double sampled = 0.0;
  for (int k = 0; k < 36000; ++k) {
    const double t = 2 * kPi * k / 36000;
    for (int i = 0; i < 5; ++i) {
      double d2 = 0;
      for (int a = 0; a < 3; ++a) {
        const double d = m.re[3 * i + a] * std::cos(t) + m.im[3 * i + a] * std::sin(t);
        d2 += d * d;
      }
      sampled = std::max(sampled, std::sqrt(d2));
    }
  }
  EXPECT_LE(sampled, l.hi * (1 + 1e-12));
  EXPECT_GE(sampled, l.hi * (1 - 1e-6));
  char top[32];
  std::snprintf(top, sizeof top, "%.3g", exact[0]);
  ASSERT_FALSE(l.texts.empty());
  EXPECT_EQ(l.texts.back(), top);
  EXPECT_EQ(l.title, "|d| (mm)");

  // The bar in the frame: the map's top colour at its top, its bottom colour at its bottom.
  const int H = gl_->height();
  const int x = l.bar[0] + l.bar[2] / 2;
  for (int row : {l.bar[1], l.bar[1] + l.bar[3] / 3, l.bar[1] + l.bar[3] - 1}) {
    // The map's colour at the pixel's middle: 1 at the top, 0 at the bottom.
    float want[3];
    MapColour(MAP_UNIFORM, MAP_SEQUENTIAL, (l.bar[1] + l.bar[3] - row - 0.5) / l.bar[3], want);
    EXPECT_LE(ColourError(Px(x, H - 1 - row), want), 4) << "row " << row;
  }
  // Its values are written on its left.
  if (TextReady()) {
    EXPECT_GT(NonBlack(l.bar[0] - 40, H - (l.bar[1] + l.bar[3] + 8), l.bar[0] - 2, H - l.bar[1]), 30);
  }
  // A frame only of the image shown: its own largest value.
  COLOUR_RANGE = RANGE_FRAME;
  s->LoadImage(7);
  Frame();
  ASSERT_TRUE(CurrentLegend(l));
  double now = 0;
  for (int i = 0; i < 5; ++i) {
    double d[3];
    ASSERT_TRUE(NodeDisplacement(*s, i, d));
    now = std::max(now, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
  }
  EXPECT_NEAR(l.hi, now, 1e-6 * now);
  EXPECT_LT(l.hi, exact[0]);
  // Colours off: no legend.
  COLOUR_BY = COLOUR_OFF;
  EXPECT_FALSE(CurrentLegend(l));
}

TEST_F(ShapeDrawing, ScaleTimesTwoDoublesTheDrawnDisplacement) {
  TestMode m;
  m.re = {0, 0, 0.5};
  m.im = {0, 0, 0.2};
  auto s = std::make_unique<TestModal>(std::vector<Vec3>{{0, 0, 0}, {40, 0, 2}}, std::vector<EdgeDef>{},
                                       std::vector<SideDef>{}, std::vector<TestMode>{m});
  Add_Scene(s.get());
  SetShowNodesOn();
  SetShowEdgesOff();
  SetNodeRadius(0.25);
  _CENTER_X = 0.0f, _CENTER_Z = 0.0f;
  rotation_phi_theta();
  ortho_perspective();
  s->LoadImage(3);
  const double before = s->nodes[0].z;
  // Only node 0 in the canvas (node 1 lies outside it).
  Frame();
  const auto c1 = LitCentre();
  SCALE_MULTIPLIER = NextScaleStep(1.0, +1);
  ASSERT_EQ(SCALE_MULTIPLIER, 2.0);
  s->ApplyScale();
  EXPECT_EQ(s->curImage, 3);
  EXPECT_DOUBLE_EQ(s->nodes[0].z, 2.0 * before);
  Frame();
  const auto c2 = LitCentre();
  const auto ref = Project(0, 0, 0);
  const double d1 = c1[1] - ref[1], d2 = c2[1] - ref[1];
  EXPECT_GT(d1, 4.0);
  EXPECT_NEAR(d2 / d1, 2.0, 0.05);
  EXPECT_NEAR(c2[0], c1[0], 0.1);
}

std::unique_ptr<PlainScene> Grid(int nx, int nz, double spacing, double y = 0.0) {
  std::vector<Vec3> nodes;
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) nodes.push_back({(i - 0.5 * (nx - 1)) * spacing, y, (j - 0.5 * (nz - 1)) * spacing});
  return MakeScene(nodes);
}

void ExpectNoOverlap(const std::vector<DrawnLabel>& labels) {
  for (size_t a = 0; a < labels.size(); ++a)
    for (size_t b = a + 1; b < labels.size(); ++b) {
      const int* p = labels[a].box;
      const int* q = labels[b].box;
      const bool overlap = labels[a].view == labels[b].view && p[0] < q[2] && q[0] < p[2] && p[1] < q[3] && q[1] < p[3];
      EXPECT_FALSE(overlap) << labels[a].node << " and " << labels[b].node;
    }
}

TEST_F(ShapeDrawing, LabelsAppearBesideTheirNodesAndNoneCoversAnother) {
  if (!TextReady()) GTEST_SKIP() << "no font";
  auto s = Grid(28, 9, 0.7);
  Add_Scene(s.get());
  SHOWLABELS = 1;
  Frame();
  const std::vector<DrawnLabel> labels = LastLabels();
  ASSERT_GT(labels.size(), 8u);
  EXPECT_LT(labels.size(), static_cast<size_t>(s->nbrNodes));  // too dense for all of them
  ExpectNoOverlap(labels);
  const int H = gl_->height();
  for (const DrawnLabel& l : labels) {
    EXPECT_EQ(l.scene, s.get());
    // Its text is drawn inside its box, beside its node.
    const int lit = NonBlack(l.box[0], H - l.box[3], l.box[2], H - l.box[1]);
    EXPECT_GT(lit, 8) << s->nodes[l.node].name;
    const auto at = Project(s->nodes[l.node].x, s->nodes[l.node].y, s->nodes[l.node].z);
    EXPECT_LT(std::fabs(0.5 * (l.box[1] + l.box[3]) - (H - at[1])), 10.0);
    const double gap = std::min(std::fabs(l.box[0] - at[0]), std::fabs(l.box[2] - at[0]));
    EXPECT_LT(gap, 8.0);
  }
  // Only nodes in view: zoomed in on the middle, the outer nodes get none.
  _LARGEUR = 3.0f;
  ortho_perspective();
  Frame();
  ASSERT_FALSE(LastLabels().empty());
  for (const DrawnLabel& l : LastLabels()) {
    EXPECT_LT(std::fabs(s->nodes[l.node].x), 1.6) << s->nodes[l.node].name;
    EXPECT_LT(std::fabs(s->nodes[l.node].z), 0.8) << s->nodes[l.node].name;
  }
  ExpectNoOverlap(LastLabels());
  // Off: none.
  SHOWLABELS = 0;
  Frame();
  EXPECT_TRUE(LastLabels().empty());
}

TEST_F(ShapeDrawing, OfTwoNodesAtOnePlaceTheFrontOneIsLabelledAndPicked) {
  // Node 0 behind (larger y: farther from the eye at -y), node 1 in front.
  auto s = MakeScene({{0, 2, 0}, {0, -2, 0}, {3, 0, 1}});
  std::snprintf(s->nodes[0].name, sizeof s->nodes[0].name, "back");
  std::snprintf(s->nodes[1].name, sizeof s->nodes[1].name, "front");
  Add_Scene(s.get());
  SHOWLABELS = 1;
  SetShowNodesOn();
  SetNodeRadius(0.2);
  Frame();
  if (TextReady()) {
    bool front = false, back = false;
    for (const DrawnLabel& l : LastLabels()) {
      front = front || l.node == 1;
      back = back || l.node == 0;
    }
    EXPECT_TRUE(front);
    EXPECT_FALSE(back);
  }
  const auto at = PixelOf(0, 0, 0);
  const int H = gl_->height();
  const NodePick p = PickNode(at[0], H - 1 - at[1]);
  EXPECT_EQ(p.scene, s.get());
  EXPECT_EQ(p.node, 1);
  EXPECT_EQ(p.view, 0);
}

TEST_F(ShapeDrawing, APickFindsTheNodeUnderThePointerInEveryView) {
  auto s = MakeScene({{-2, 0, 1}, {1, 0, -1}, {2.5, 1, 2}});
  Add_Scene(s.get());
  const int H = gl_->height();
  for (int i = 0; i < 3; ++i) {
    const auto at = PixelOf(s->nodes[i].x, s->nodes[i].y, s->nodes[i].z);
    NodePick p = PickNode(at[0], H - 1 - at[1]);
    EXPECT_EQ(p.node, i);
    // A few pixels off still finds it; far off finds nothing.
    p = PickNode(at[0] + 3, H - 1 - at[1]);
    EXPECT_EQ(p.node, i);
    p = PickNode(at[0] + 12, H - 1 - at[1] - 12);
    EXPECT_EQ(p.scene, nullptr);
  }
  // With nodes shown, anywhere on the sphere.
  SetShowNodesOn();
  SetNodeRadius(0.5);  // 8 pixels
  const auto at = PixelOf(1, 0, -1);
  EXPECT_EQ(PickNode(at[0] + 9, H - 1 - at[1]).node, 1);
  // The four-view layout: the view from +x (upper left) shows y to the right, z up.
  SetMultiView();
  Frame();
  ViewTransform views[4];
  ASSERT_EQ(FrameViews(views), 4);
  for (int i = 0; i < 3; ++i)
    for (int v = 0; v < 4; ++v) {
      double w[3];
      ASSERT_TRUE(ProjectToWindow(views[v], s->nodes[i].x, s->nodes[i].y, s->nodes[i].z, w));
      const NodePick p = PickNode(static_cast<int>(w[0]), H - 1 - static_cast<int>(w[1]));
      EXPECT_EQ(p.view, v);
      EXPECT_EQ(p.node, i) << "view " << v;
    }
}

TEST_F(ShapeDrawing, APickedNodeIsRingedInEveryView) {
  auto s = MakeScene({{-2, 0, 1}, {1, 0, -1}}, {{0, 1, 2}});
  Add_Scene(s.get());
  auto yellow = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, gl_->height()); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, gl_->width()); ++x) n += HueAt(x, y) == Hue::Yellow ? 1 : 0;
    return n;
  };
  Frame();
  EXPECT_EQ(yellow(0, 0, gl_->width(), gl_->height()), 0);
  SetPickedNode(s.get(), 1);
  Frame();
  const auto at = PixelOf(1, 0, -1);
  EXPECT_GT(yellow(at[0] - 10, at[1] - 10, at[0] + 11, at[1] + 11), 12);
  EXPECT_EQ(yellow(0, 0, at[0] - 10, gl_->height()), 0);
  SetMultiView();
  Frame();
  ViewTransform views[4];
  ASSERT_EQ(FrameViews(views), 4);
  for (int v = 0; v < 4; ++v) {
    double w[3];
    ASSERT_TRUE(ProjectToWindow(views[v], 1, 0, -1, w));
    const int x = static_cast<int>(w[0]), y = static_cast<int>(w[1]);
    EXPECT_GT(yellow(x - 10, y - 10, x + 11, y + 11), 6) << "view " << v;
  }
  // A scene destroyed takes its picked node with it.
  n_scene = 0;
  s.reset();
  EXPECT_EQ(PICKED_SCENE, nullptr);
}

TEST_F(ShapeDrawing, LabelsAreBoundedPerViewAndHostileNamesDrawSafely) {
  if (!TextReady()) GTEST_SKIP() << "no font";
  auto s = Grid(60, 30, 0.32);
  const std::string names[] = {"", "\xff\xfe\x80", "\xe2\x82", std::string(43, 'W')};
  for (int i = 0; i < 4; ++i) std::snprintf(s->nodes[i].name, sizeof s->nodes[i].name, "%s", names[i].c_str());
  std::memset(s->nodes[5].name, 'Z', sizeof s->nodes[5].name);  // no NUL at all
  for (int i = 6; i < s->nbrNodes; ++i) std::snprintf(s->nodes[i].name, sizeof s->nodes[i].name, "%d", i % 10);
  Add_Scene(s.get());
  SHOWLABELS = 1;
  Frame();
  EXPECT_GT(LastLabels().size(), 60u);
  EXPECT_LE(LastLabels().size(), static_cast<size_t>(MAX_LABELS));
  ExpectNoOverlap(LastLabels());
  for (const DrawnLabel& l : LastLabels()) EXPECT_NE(l.node, 0);  // an empty name has no label
}

// A small frame with a complex mode: columns, beams and two sides.
std::unique_ptr<TestModal> Frame3D() {
  const std::vector<Vec3> nodes = {{-3, -1, -2}, {1, -1, -2}, {1, 1, -2}, {-3, 1, -2},
                                   {-3, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-3, 1, 1}};
  const std::vector<EdgeDef> edges = {{0, 4, 14}, {1, 5, 14}, {2, 6, 14}, {3, 7, 14},
                                      {4, 5, 2},  {5, 6, 2},  {6, 7, 2},  {7, 4, 2}};
  const std::vector<SideDef> sides = {{{4, 5, 6, 7}, 9}, {{1, 2, 6, 5}, 7}};
  TestMode m;
  for (int i = 0; i < 8; ++i) {
    const double h = nodes[i].z + 2;  // the top sways, the ground stays
    m.re.insert(m.re.end(), {0.3 * h, 0.1 * h * (i % 2), 0.05 * h});
    m.im.insert(m.im.end(), {0.0, 0.25 * h, 0.0});
  }
  return std::make_unique<TestModal>(nodes, edges, sides, std::vector<TestMode>{m});
}

TEST_F(ShapeDrawing, BothWaysOfDrawingGiveTheSameColoursAndUndeformedShape) {
  auto s = Frame3D();
  Add_Scene(s.get());
  _THETA = 0.9f;
  _PHI = 0.5f;
  rotation_phi_theta();
  _LARGEUR = 12.0f;
  ortho_perspective();
  SHOWUNDEFORMED = 1;
  struct Case {
    const char* what;
    int quantity, nodes, multi;
    double nodeRadius, edgeRadius;
  };
  // Sizes on screen at which the fast drawing shows full spheres and
  // cylinders, or points (its coarser shapes differ from the immediate
  // drawing's with or without colours).
  const Case cases[] = {
      {"plain", -1, 1, 0, 0.3, 0.2},
      {"undeformed only", COLOUR_OFF, 1, 0, 0.3, 0.2},
      {"magnitude", COLOUR_MAGNITUDE, 1, 0, 0.3, 0.2},
      {"x, signed", COLOUR_X, 0, 0, 0.3, 0.2},
      {"phase, small nodes as points", COLOUR_PHASE, 1, 0, 0.04, 0.2},
      {"y, four views", COLOUR_Y, 1, 1, 0.45, 0.35},
  };
  for (const Case& c : cases) {
    COLOUR_BY = c.quantity < 0 ? COLOUR_OFF : c.quantity;
    SHOWUNDEFORMED = c.quantity < 0 ? 0 : 1;
    SHOWNODES = c.nodes;
    _MULTI = c.multi;
    SetNodeRadius(c.nodeRadius);
    SetEdgeRadius(c.edgeRadius);
    s->LoadImage(7);
    FASTDRAW = 0;
    Frame();
    const std::vector<unsigned char> immediate = pixels_;
    FASTDRAW = 1;
    const long drawn = FASTDRAW_STATS.scenesDrawn;
    Frame();
    const bool fast = FASTDRAW_STATS.scenesDrawn > drawn;
    FASTDRAW = gFastDraw;
    if (!fast) GTEST_SKIP() << "this context does not draw the fast way";
    int lit = 0, differing = 0;
    double sum = 0;
    for (size_t k = 0; k + 3 < pixels_.size(); k += 4) {
      const bool bgA = (immediate[k] | immediate[k + 1] | immediate[k + 2]) == 0;
      const bool bgB = (pixels_[k] | pixels_[k + 1] | pixels_[k + 2]) == 0;
      if (bgA && bgB) continue;
      ++lit;
      int worst = 0;
      for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(immediate[k + ch] - pixels_[k + ch]));
      sum += worst;
      differing += worst > 48 ? 1 : 0;
    }
    EXPECT_GT(lit, 500) << c.what;
    EXPECT_LE(differing, lit / 25 + 10) << c.what;
    EXPECT_LT(sum / std::max(lit, 1), 6.0) << c.what;
    if (c.quantity == COLOUR_MAGNITUDE || ::testing::Test::HasFailure()) {
      // Both pictures side by side, for a person to look at.
      const int w = gl_->width(), h = gl_->height(), W = 2 * w + 4;
      std::vector<unsigned char> out(static_cast<size_t>(W) * h * 4, 128);
      for (int y = 0; y < h; ++y) {
        std::memcpy(&out[static_cast<size_t>(y) * W * 4], &immediate[static_cast<size_t>(y) * w * 4], w * 4);
        std::memcpy(&out[(static_cast<size_t>(y) * W + w + 4) * 4], &pixels_[static_cast<size_t>(y) * w * 4], w * 4);
      }
      for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
      const std::string name = c.quantity == COLOUR_MAGNITUDE ? "shape_both_ways" : std::string("shape_both_ways_") + c.what;
      EXPECT_TRUE(WritePng(std::string(OV_TEST_OUTPUT_DIR) + "/" + name + ".png", W, h, out.data()));
    }
  }
}

class BigShapeDrawing : public ShapeDrawing {
 protected:
  int CanvasWidth() const override { return 640; }
  int CanvasHeight() const override { return 480; }
};

TEST_F(BigShapeDrawing, AtMostMaxLabelsAreDrawnInAView) {
  if (!TextReady()) GTEST_SKIP() << "no font";
  auto s = Grid(60, 45, 0.32);
  for (int i = 0; i < s->nbrNodes; ++i) std::snprintf(s->nodes[i].name, sizeof s->nodes[i].name, "%d", i % 10);
  Add_Scene(s.get());
  SHOWLABELS = 1;
  Frame();
  EXPECT_EQ(LastLabels().size(), static_cast<size_t>(MAX_LABELS));
  ExpectNoOverlap(LastLabels());
}

}  // namespace
