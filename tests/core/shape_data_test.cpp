// Reading a shape without drawing: the colour maps, a mode's largest
// displacement over its cycle, the modal phase collinearity, the deformation
// scale's kinds and steps, a node's report, and hostile values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "readers/modal.h"
#include "scene/colour_maps.h"
#include "scene/deformation.h"
#include "scene/shape.h"
#include "shape_fixture.h"

using namespace coretest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rec. 709 luminance weights, applied to the components as stored.
double Luminance(const float c[3]) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

// The endpoints and middle are checked against viridis values, and luminance must rise strictly
// over 101 evenly spaced samples.
TEST(ColourMaps, ViridisRunsFromItsDarkPurpleToItsYellowGettingLighterAllTheWay) {
  float c[3];
  MapColour(MAP_UNIFORM, MAP_SEQUENTIAL, 0.0, c);
  EXPECT_NEAR(c[0], 0.267, 0.002);
  EXPECT_NEAR(c[1], 0.005, 0.002);
  EXPECT_NEAR(c[2], 0.329, 0.002);
  MapColour(MAP_UNIFORM, MAP_SEQUENTIAL, 1.0, c);
  EXPECT_NEAR(c[0], 0.993, 0.002);
  EXPECT_NEAR(c[1], 0.906, 0.002);
  EXPECT_NEAR(c[2], 0.144, 0.002);
  MapColour(MAP_UNIFORM, MAP_SEQUENTIAL, 0.5, c);
  EXPECT_NEAR(c[0], 0.128, 0.003);  // its teal middle
  EXPECT_NEAR(c[1], 0.567, 0.003);
  EXPECT_NEAR(c[2], 0.551, 0.003);
  // Starting below any luminance lets the first sample pass.
  double last = -1.0;
  for (int k = 0; k <= 100; ++k) {
    MapColour(MAP_UNIFORM, MAP_SEQUENTIAL, k / 100.0, c);
    EXPECT_GT(Luminance(c), last) << k;
    last = Luminance(c);
  }
}

// The middle is a light grey with equal components within 0.02. The ends are cool and warm, and
// mirrored samples match in luminance within 0.06, both darker than the middle.
TEST(ColourMaps, TheDivergingMapIsGreyAtZeroAndEquallyLightEitherSide) {
  float mid[3], lo[3], hi[3];
  MapColour(MAP_UNIFORM, MAP_DIVERGING, 0.5, mid);
  EXPECT_NEAR(mid[0], mid[1], 0.02);
  EXPECT_NEAR(mid[1], mid[2], 0.02);
  EXPECT_GT(mid[0], 0.8);
  MapColour(MAP_UNIFORM, MAP_DIVERGING, 0.0, lo);
  MapColour(MAP_UNIFORM, MAP_DIVERGING, 1.0, hi);
  EXPECT_GT(lo[2], lo[0] + 0.3);  // cool
  EXPECT_GT(hi[0], hi[2] + 0.3);  // warm
  EXPECT_NEAR(lo[0], 59 / 255.0, 0.01);
  EXPECT_NEAR(hi[0], 180 / 255.0, 0.01);
  for (double t : {0.1, 0.25, 0.4}) {
    float a[3], b[3];
    MapColour(MAP_UNIFORM, MAP_DIVERGING, t, a);
    MapColour(MAP_UNIFORM, MAP_DIVERGING, 1.0 - t, b);
    EXPECT_NEAR(Luminance(a), Luminance(b), 0.06) << t;
    EXPECT_LT(Luminance(a), Luminance(mid));
  }
}

// Both cyclic maps return the same colour at 0 and 1 within 1e−3. The uniform one keeps its
// luminance within 0.08 over 21 samples. The sequential rainbow runs from red 0, blue 1 to red 1,
// blue 0.
TEST(ColourMaps, CyclicMapsMeetThemselvesAndTheRainbowRunsBlueToRed) {
  for (int kind : {MAP_UNIFORM, MAP_RAINBOW}) {
    float a[3], b[3];
    MapColour(kind, MAP_CYCLIC, 0.0, a);
    MapColour(kind, MAP_CYCLIC, 1.0, b);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 1e-3) << kind;
  }
  float c[3];
  double lo = 1.0, hi = 0.0;
  for (int k = 0; k <= 20; ++k) {
    MapColour(MAP_UNIFORM, MAP_CYCLIC, k / 20.0, c);
    lo = std::min(lo, Luminance(c));
    hi = std::max(hi, Luminance(c));
  }
  EXPECT_LT(hi - lo, 0.08);  // about one lightness all round
  MapColour(MAP_RAINBOW, MAP_SEQUENTIAL, 0.0, c);
  EXPECT_EQ(c[0], 0.0f);
  EXPECT_EQ(c[2], 1.0f);
  MapColour(MAP_RAINBOW, MAP_SEQUENTIAL, 1.0, c);
  EXPECT_EQ(c[0], 1.0f);
  EXPECT_EQ(c[2], 0.0f);
}

// −5 and NaN give exactly the colour at 0. 1e300 and +∞ give exactly the colour at 1. This holds
// for every map kind and shape.
TEST(ColourMaps, ValuesOutsideTheMapAreClampedAndNotANumberIsItsStart) {
  for (int kind : {MAP_UNIFORM, MAP_RAINBOW})
    for (ColourMapShape shape : {MAP_SEQUENTIAL, MAP_DIVERGING, MAP_CYCLIC}) {
      float lo[3], hi[3], c[3];
      MapColour(kind, shape, 0.0, lo);
      MapColour(kind, shape, 1.0, hi);
      MapColour(kind, shape, -5.0, c);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(c[k], lo[k]);
      MapColour(kind, shape, 1e300, c);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(c[k], hi[k]);
      MapColour(kind, shape, std::numeric_limits<double>::quiet_NaN(), c);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(c[k], lo[k]);
      MapColour(kind, shape, std::numeric_limits<double>::infinity(), c);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(c[k], hi[k]);
    }
}

// Each node holds three doubles. The displacement over the cycle is d(t) = (real − ref)·cos t +
// (imag − ref)·sin t. Entry 0 is the largest length of d, and entries 1 to 3 are the largest |d|
// along x, y and z.
TEST(CycleMaxima, AreTheLargestOverEveryPhaseExactly) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int trial = 0; trial < 20; ++trial) {
    // Each trial uses between 1 and 6 nodes.
    const int n = 1 + trial % 6;
    std::vector<double> ref(3 * n), real(3 * n), imag(3 * n);
    for (int j = 0; j < 3 * n; ++j) {
      ref[j] = 10 * u(random);
      real[j] = ref[j] + u(random);
      // Trials 0, 4, 8, 12 and 16 have imag equal to ref, giving purely real modes.
      imag[j] = ref[j] + (trial % 4 == 0 ? 0.0 : u(random));  // some real modes
    }
    double exact[4];
    CycleMaxima(n, ref.data(), real.data(), imag.data(), exact);
    double sampled[4] = {0, 0, 0, 0};
    for (int k = 0; k < 20000; ++k) {
      const double t = 2 * kPi * k / 20000;
      for (int i = 0; i < n; ++i) {
        double m = 0;
        for (int a = 0; a < 3; ++a) {
          const double d = (real[3 * i + a] - ref[3 * i + a]) * std::cos(t) + (imag[3 * i + a] - ref[3 * i + a]) * std::sin(t);
          m += d * d;
          sampled[a + 1] = std::max(sampled[a + 1], std::fabs(d));
        }
        sampled[0] = std::max(sampled[0], std::sqrt(m));
      }
    }
    for (int k = 0; k < 4; ++k) {
      // Sampling at 20000 phases can only miss the maximum. So the exact value must bound the
      // samples from above and lie within 1e−6 of them.
      EXPECT_LE(sampled[k], exact[k] * (1 + 1e-12)) << trial << " " << k;
      EXPECT_GE(sampled[k], exact[k] * (1 - 1e-6)) << trial << " " << k;
    }
  }
  // With no nodes and null arrays, all four maxima must be written as zero.
  double none[4] = {9, 9, 9, 9};
  CycleMaxima(0, nullptr, nullptr, nullptr, none);
  for (double v : none) EXPECT_EQ(v, 0.0);
}

TEST(PhaseCollinearity, IsOneForRealModesAndLowerTheMoreComplexTheModeIs) {
  const std::vector<double> ref = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  // The offsets are added to ref because the function takes positions and subtracts the reference
  // itself.
  auto mpc = [&](const std::vector<double>& re, const std::vector<double>& im) {
    std::vector<double> real(9), imag(9);
    for (int j = 0; j < 9; ++j) real[j] = ref[j] + re[j], imag[j] = ref[j] + im[j];
    return ModalPhaseCollinearity(3, ref.data(), real.data(), imag.data());
  };
  const std::vector<double> shape = {0, 0, 0.3, 0, 0.1, 0.7, 0.2, 0, -1};
  const std::vector<double> zero(9, 0.0);
  // An imaginary part of zero gives a collinearity of exactly 1.
  EXPECT_DOUBLE_EQ(mpc(shape, zero), 1.0);
  // A real mode turned by one phase: still collinear.
  std::vector<double> re(9), im(9);
  // The same shape split by cos 0.7 and sin 0.7 is still one phase.
  for (int j = 0; j < 9; ++j) re[j] = std::cos(0.7) * shape[j], im[j] = std::sin(0.7) * shape[j];
  EXPECT_NEAR(mpc(re, im), 1.0, 1e-12);
  // Two components a quarter period apart with equal size: no collinearity.
  EXPECT_NEAR(mpc({0, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0}), 0.0, 1e-12);
  // In between, and lower as the phases spread.
  const double slight = mpc({0, 0, 1, 0, 0, 1, 0, 0, 0}, {0, 0, 0.1, 0, 0, -0.1, 0, 0, 0});
  // The same two components with an imaginary part six times larger spread the phases further.
  const double strong = mpc({0, 0, 1, 0, 0, 1, 0, 0, 0}, {0, 0, 0.6, 0, 0, -0.6, 0, 0, 0});
  EXPECT_GT(slight, strong);
  EXPECT_LT(slight, 1.0);
  EXPECT_GT(strong, 0.0);
  // (Sxx - Syy)^2 + 4 Sxy^2 over (Sxx + Syy)^2 with Sxx = 2, Syy = 0.72, Sxy = 0.
  EXPECT_NEAR(strong, (2 - 0.72) * (2 - 0.72) / (2.72 * 2.72), 1e-12);
  // A mode with no displacement at all, or no nodes, counts as fully collinear.
  EXPECT_EQ(mpc(zero, zero), 1.0);
  EXPECT_EQ(ModalPhaseCollinearity(0, nullptr, nullptr, nullptr), 1.0);
  // Of the mode a scene shows.
  TestModal m({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}, {},
              {{{0, 0, 1, 0, 0, 1, 0, 0, 0}, {0, 0, 0.6, 0, 0, -0.6, 0, 0, 0}}, {shape, zero}});
  // The first mode of m is the "strong" pair, so the scene-level overload must agree. LoadMode(2)
  // then shows the real shape.
  EXPECT_NEAR(ModalPhaseCollinearity(m), strong, 1e-12);
  m.LoadMode(2);
  EXPECT_DOUBLE_EQ(ModalPhaseCollinearity(m), 1.0);
}

// The steps follow a 1-2-5 ladder that stops at both ends. 3 is not on the ladder and moves to 5
// going up or 2 going down. NaN restarts at 1.
TEST(ScaleSteps, RunOneTwoFiveFromATenthToAHundred) {
  const double steps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100};
  double m = 0.1;
  for (int i = 1; i < 10; ++i) {
    m = NextScaleStep(m, +1);
    EXPECT_DOUBLE_EQ(m, steps[i]);
  }
  EXPECT_DOUBLE_EQ(NextScaleStep(100, +1), 100);
  for (int i = 8; i >= 0; --i) {
    m = NextScaleStep(m, -1);
    EXPECT_DOUBLE_EQ(m, steps[i]);
  }
  EXPECT_DOUBLE_EQ(NextScaleStep(0.1, -1), 0.1);
  EXPECT_DOUBLE_EQ(NextScaleStep(3, +1), 5);
  EXPECT_DOUBLE_EQ(NextScaleStep(3, -1), 2);
  EXPECT_DOUBLE_EQ(NextScaleStep(std::numeric_limits<double>::quiet_NaN(), +1), 1);
}

class Scale : public ::testing::Test {
 protected:
  // The scale settings are globals, so each test starts and ends with them reset.
  void SetUp() override { ResetCoreGlobals(); }
  void TearDown() override { ResetCoreGlobals(); }
};

// Two modes of a 4-unit beam (diagonal 4): mode 1 with ampMax 0.5, mode 2 with 2.
std::unique_ptr<TestModal> TwoModes() {
  TestMode a, b;
  // The beam has three nodes with nine components. Mode 1 moves node 1 by 0.5 along z. Mode 2
  // moves it by 2 along z in the real part and by 1.5 along y in the imaginary part.
  a.re = {0, 0, 0, 0, 0, 0.5, 0, 0, 0};
  a.im.assign(9, 0.0);
  b.re = {0, 0, 0, 0, 0, 2.0, 0, 0, 0};
  b.im = {0, 0, 0, 0, 1.5, 0, 0, 0, 0};
  return std::make_unique<TestModal>(std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, std::vector<EdgeDef>{},
                                     std::vector<SideDef>{}, std::vector<TestMode>{a, b});
}

TEST_F(Scale, EachKindDrawsTheLargestDisplacementWhereItSays) {
  auto s = TwoModes();
  // Auto: the largest component at 5 % of the diagonal.
  EXPECT_DOUBLE_EQ(s->nodes[1].z, 0.05 * 4);
  // Auto draws node 1 at 0.05 × 4 = 0.2, so the factor is 0.2 / 0.5 = 0.4.
  EXPECT_DOUBLE_EQ(s->shape.factor, 0.05 * 4 / 0.5);
  // Percent: the largest displacement at P % of the diagonal, here on mode 2
  // whose largest |d| (2 along z, 1.5 along y, a quarter period apart) is 2.
  SCALE_KIND = SCALE_PERCENT;
  SCALE_PERCENT_OF_SIZE = 10.0;
  // 10 % of diagonal 4 is 0.4 for mode 2's largest displacement of 2.
  s->LoadMode(2);
  EXPECT_DOUBLE_EQ(s->shape.maxDisplacement[0], 2.0);
  EXPECT_DOUBLE_EQ(s->nodes[1].z, 0.10 * 4);
  // True scale: the displacement as the file gives it.
  SCALE_KIND = SCALE_TRUE;
  // A changed kind takes effect on the loaded mode only after ApplyScale.
  s->ApplyScale();
  EXPECT_DOUBLE_EQ(s->nodes[1].z, 2.0);
  // Image 25 of 50 is half a cycle (θ = π), so the true z of 2 becomes −2.
  s->LoadImage(25);
  EXPECT_NEAR(s->nodes[1].z, -2.0, 1e-12);
  // The multiplier on top of any kind.
  SCALE_MULTIPLIER = 0.5;
  // ApplyScale keeps the current image, so −2 × 0.5 = −1.
  s->ApplyScale();
  EXPECT_EQ(s->curImage, 25);
  EXPECT_NEAR(s->nodes[1].z, -1.0, 1e-12);
  EXPECT_NE(ScaleText(*s).find("x0.5"), std::string::npos) << ScaleText(*s);
  EXPECT_NE(ScaleText(*s).find("true scale"), std::string::npos) << ScaleText(*s);
}

TEST_F(Scale, TheSameFactorForEveryModeKeepsTheFirstModesFactor) {
  auto s = TwoModes();
  const double first = s->shape.factor;  // 0.4 / 0.5
  SCALE_KIND = SCALE_SAME;
  // KeepScaleOf records mode 1's factor of 0.4. Mode 2 is then drawn at 0.4 × 2 = 0.8, four times
  // mode 1's 0.2.
  KeepScaleOf(*s);
  s->LoadMode(2);
  EXPECT_DOUBLE_EQ(s->shape.factor, first);
  EXPECT_DOUBLE_EQ(s->nodes[1].z, first * 2.0);  // four times mode 1's drawn motion
  EXPECT_NE(ScaleText(*s).find("same for every mode"), std::string::npos);
  // Chosen before any mode: the next mode loaded gives the factor.
  SCALE_SAME_BASE = 0.0;
  // With no kept base, loading mode 2 sets the factor to 0.2 / 2 = 0.1, and mode 1 then keeps 0.1.
  s->LoadMode(2);
  const double second = s->shape.factor;
  EXPECT_DOUBLE_EQ(second, 0.05 * 4 / 2.0);
  s->LoadMode(1);
  EXPECT_DOUBLE_EQ(s->shape.factor, second);
  // Back to auto: each mode its own.
  SCALE_KIND = SCALE_AUTO;
  // Back on auto, mode 1 gets its own 0.4 again.
  s->LoadMode(1);
  EXPECT_DOUBLE_EQ(s->shape.factor, first);
}

TEST_F(Scale, TheDefaultShapeIsTheAnimationsOwnFormulaBitForBit) {
  auto s = TwoModes();
  s->LoadMode(2);
  for (int k : {0, 7, 13, 31}) {
    s->LoadImage(k);
    // θ = 2kπ/50: 50 images make one cycle.
    const double d = 4.0, theta = (2.0 * k) * kPi / 50;
    for (int j = 0; j < 9; ++j) {
      const double ref = s->refPos[j];
      const double t1 = ((s->realPos[j] - ref) * 0.05) * d, t2 = ((s->imagPos[j] - ref) * 0.05) * d;
      // The check uses exact equality, so this reproduces the animation's order of operations:
      // multiply by 0.05, then by d, then divide by ampMax after the cosine or sine.
      const double want = (ref + std::cos(theta) * t1 / s->ampMax) + std::sin(theta) * t2 / s->ampMax;
      // Component j belongs to node j / 3 along axis j % 3.
      const double* axes[3] = {&s->nodes[j / 3].x, &s->nodes[j / 3].y, &s->nodes[j / 3].z};
      EXPECT_EQ(*axes[j % 3], want) << k << " " << j;
    }
  }
}

TEST_F(Scale, ANodesReportGivesItsDisplacementAmplitudeAndPhase) {
  auto s = TwoModes();
  s->LoadMode(2);
  s->LoadImage(5);
  NodeReport r;
  ASSERT_TRUE(ReportNode(*s, 1, r));
  EXPECT_STREQ(r.name, "N1");
  EXPECT_EQ(r.reference[0], 2.0);
  // At image 5, t = π/5, so y = 1.5·sin t and z = 2·cos t.
  const double t = 2 * kPi * 5 / 50;
  EXPECT_NEAR(r.displacement[1], 1.5 * std::sin(t), 1e-12);
  EXPECT_NEAR(r.displacement[2], 2.0 * std::cos(t), 1e-12);
  EXPECT_TRUE(r.modal);
  EXPECT_DOUBLE_EQ(r.amplitude[1], 1.5);
  // y moves only in the imaginary part, a quarter period late, so its phase is 90°. z moves only
  // in the real part, so its phase is 0°.
  EXPECT_DOUBLE_EQ(r.phase[1], 90.0);
  EXPECT_DOUBLE_EQ(r.amplitude[2], 2.0);
  EXPECT_DOUBLE_EQ(r.phase[2], 0.0);
  const std::string text = NodeReportText(r);
  // rfind(…, 0) == 0 checks that the text starts with this prefix.
  EXPECT_EQ(text.rfind("Node N1 (2, 0, 0)", 0), 0u) << text;
  EXPECT_NE(text.find("y 1.5/90"), std::string::npos) << text;
  // Index 3 of a 3-node scene and −1 are both refused.
  EXPECT_FALSE(ReportNode(*s, 3, r));
  EXPECT_FALSE(ReportNode(*s, -1, r));
  // A scene without a reference shape: its name and position only.
  auto plain = MakeScene({{1, 2, 3}});
  // A plain scene reports only the node's name and position, with no displacement.
  ASSERT_TRUE(ReportNode(*plain, 0, r));
  EXPECT_FALSE(r.hasDisplacement);
  EXPECT_FALSE(r.modal);
  EXPECT_EQ(NodeReportText(r), "Node N0 (1, 2, 3)");
  double d[3];
  EXPECT_FALSE(NodeDisplacement(*plain, 0, d));
}

TEST_F(Scale, FieldsOfHostileValuesStayInTheMap) {
  auto s = TwoModes();
  COLOUR_BY = COLOUR_MAGNITUDE;
  // A NaN coordinate, no real positions and zero images must still give field values inside [0, 1]
  // and a finite upper bound.
  s->nodes[0].x = std::numeric_limits<double>::quiet_NaN();
  s->shape.realPos = nullptr;  // as a recorded animation: positions less the reference
  s->nbrImages = 0;
  const ShapeField* f = SceneField(*s);
  ASSERT_NE(f, nullptr);
  for (float t : f->position) {
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 1.0f);
  }
  EXPECT_TRUE(std::isfinite(f->hi));
  // Phase needs a mode.
  COLOUR_BY = COLOUR_PHASE;
  EXPECT_EQ(SceneField(*s), nullptr);
  // An unknown colouring choice gives no field.
  COLOUR_BY = 99;
  EXPECT_EQ(SceneField(*s), nullptr);
  // A null unit becomes empty. An over-long unit with a newline is cut to at most 24 characters,
  // with the newline removed.
  SetLengthUnit(nullptr);
  EXPECT_EQ(GetLengthUnit(), "");
  SetLengthUnit(std::string(100, 'm').append("\n").c_str());
  EXPECT_LE(GetLengthUnit().size(), 24u);
  EXPECT_EQ(GetLengthUnit().find('\n'), std::string::npos);
}

}  // namespace
