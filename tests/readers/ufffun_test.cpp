// The scene of functions on the known modal model (the bracket's modes at
// ten test points): the shape at a resonance is that mode's, a node's value
// is its function's at that line and the model's H there, the sum's peaks
// lie at the modes' frequencies, a roving-hammer set shows what a roving-
// response set shows, accelerations and velocities shown as displacements,
// units as dataset 164 says, a time record of one sine, the sweep, nodes
// without a measurement, and FE results that are not modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "functions_test_util.h"
#include "readers/status.h"
#include "scene/deformation.h"
#include "scene/shape.h"

namespace {

using namespace fntest;

// Fixture that builds one KnownModel before the suite's first test and deletes it after the last,
// so every test reads the same loaded model and none may change it.
class KnownModelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model = new KnownModel;
    model->Load();
  }
  static void TearDownTestSuite() {
    delete model;
    model = nullptr;
  }
  // Null outside the suite's run; the definition below gives it that starting value.
  static KnownModel* model;
  // The eight measured points, as scene indices.
  std::vector<int> Measured() const {
    std::vector<int> n;
    // Only labels 1 to 8 are measured; points 9 and 10 are left out because the fill test relies
    // on them having no measurement.
    for (const char* l : {"1", "2", "3", "4", "5", "6", "7", "8"}) n.push_back(model->NodeOf(l));
    return n;
  }
  // The bracket geometry, opened apart from each function file so the functions are drawn on it.
  static std::string Geometry() { return Fixture("bracket_test.unv"); }
};
KnownModel* KnownModelTest::model = nullptr;

TEST_F(KnownModelTest, TheModelHasItsSixModesAndTenPoints) {
  ASSERT_EQ(model->modes.size(), 6u);
  // Index 2 is the third mode at 97 Hz, the line the later tests show; damping is a ratio, so
  // 0.012 is 1.2 %.
  EXPECT_NEAR(model->modes[2].frequency, 97.0, 1e-4);
  EXPECT_NEAR(model->modes[0].damping, 0.012, 1e-6);
  EXPECT_EQ(model->labels.size(), 10u);
}

TEST_F(KnownModelTest, OpensOnTheFirstPeakWithEveryFunctionAtItsNode) {
  // Opened takes the geometry path, then the function path; its status and captured output `out`
  // are kept so a failure can print what the reader said.
  Opened s(Geometry(), Fixture("bracket_frf.unv"));
  ASSERT_EQ(s.status, FUN_OK) << s.out;
  const ResponseSet& set = s->Set(UffFunctionKind::Frequency);
  // 24 channels are 8 measured nodes times 3 directions against the single reference 3+X, so it is
  // the responses that rove.
  EXPECT_EQ(set.channels.size(), 24u);
  EXPECT_EQ(set.roving, Roving::Responses);
  EXPECT_EQ(set.fixed.Text(), "3+X");
  // These four counts tally channels set aside for each reason; their sum being zero means every
  // function found its node and a translation direction.
  EXPECT_EQ(set.offGeometry + set.notTranslation + set.otherFixed + set.repeated, 0);
  EXPECT_EQ(s->LineCount(), 201);
  EXPECT_EQ(s->View(), FunctionView::Line);
  ASSERT_FALSE(s->Peaks().empty());
  EXPECT_EQ(s->Line(), s->Peaks()[0].line);
  EXPECT_EQ(s->nbrImages, 50);
  EXPECT_NE(s.out.find("24 FRFs at 8 nodes, roving responses, reference 3+X, 201 lines 0 - 200 Hz"), std::string::npos)
      << s.out;
  EXPECT_NE(s.out.find("Number of functions:24"), std::string::npos);
}

TEST_F(KnownModelTest, TheShapeAtEachResonanceIsThatMode) {
  Opened s(Geometry(), Fixture("bracket_frf.unv"));
  ASSERT_EQ(s.status, FUN_OK) << s.out;
  // Only the first five modes, the ones the peak test finds below 200 Hz.
  for (std::size_t r = 0; r < 5; ++r) {
    const int line = s->LineOf(model->modes[r].frequency);
    ASSERT_EQ(s->ShowLine(line), MODE_LOADED);
    // A MAC of at least 0.99 over the measured nodes means the complex shape matches the real mode
    // vector up to a scale.
    const double mac = Mac(s->ShapeValues(), model->modes[r].phi, Measured());
    EXPECT_GE(mac, 0.99) << "mode " << r + 1 << " at " << s->LineFrequency(line) << " Hz";
    // And not any other mode's.
    for (std::size_t q = 0; q < 5; ++q)
      if (q != r) {
        // Each other mode must stay below 0.9, so the shape is distinct and not merely similar to
        // every mode.
        EXPECT_LT(Mac(s->ShapeValues(), model->modes[q].phi, Measured()), 0.9) << r << " " << q;
      }
  }
}

TEST_F(KnownModelTest, ANodesValueIsItsFunctionsValueAtThatLine) {
  UffFunctionFile file;
  // Reads the same file directly; Captured keeps the reader's printing out of the test log.
  Captured([&] { ReadUffFunctions(Fixture("bracket_frf.unv").c_str(), file); });
  ASSERT_EQ(file.functions.size(), 24u);
  Opened s(Geometry(), Fixture("bracket_frf.unv"));
  ASSERT_EQ(s.status, FUN_OK);
  const int ref = model->NodeOf("3");
  // Both ends of the band and lines between them, so the check does not depend on being at a peak.
  for (int line : {0, 38, 62, 120, 200}) {
    s->ShowLine(line);
    for (const UffFunction& f : file.functions) {
      const int node = model->NodeOf(f.response.node);
      const int d = f.response.direction;
      // Turns direction ±1..±3 into axis 0..2; for example d = -2 gives a = 1, the Y axis, with
      // sign -1.
      const int a = (d < 0 ? -d : d) - 1;
      // The shape along the function's direction gives the function's value back.
      C along;
      for (int k = 0; k < 3; ++k)
        along += s->ShapeValues()[3 * node + k] * model->axes[9 * node + 3 * a + k] * (d < 0 ? -1.0 : 1.0);
      const C value = f.Value(line);
      // The relative 1e-9 bound is padded by 1e-12 so that values at or near zero still pass.
      EXPECT_NEAR(along.real(), value.real(), 1e-12 + 1e-9 * std::abs(value)) << f.response.Text() << " " << line;
      EXPECT_NEAR(along.imag(), value.imag(), 1e-12 + 1e-9 * std::abs(value)) << f.response.Text() << " " << line;
      // The file's value is the model's H there (to the 6 digits written).
      const C h = model->Frf(node, d, ref, 1, line);
      // 2e-4 relative because the file keeps six digits; the 1e-15 covers an H of zero.
      EXPECT_LE(std::abs(value - h), 2e-4 * std::abs(h) + 1e-15) << f.response.Text() << " " << line;
    }
  }
}

TEST_F(KnownModelTest, TheSumsPeaksLieAtTheModesFrequencies) {
  Opened s(Geometry(), Fixture("bracket_frf.unv"));
  ASSERT_EQ(s.status, FUN_OK);
  const std::vector<SpectrumPeak>& peaks = s->Peaks();
  ASSERT_EQ(peaks.size(), 5u) << "one peak for each mode below 200 Hz";
  for (std::size_t r = 0; r < 5; ++r) {
    // The nearest 1 Hz line is at most half a line from the true frequency; the 1e-9 absorbs
    // rounding.
    EXPECT_LE(std::fabs(peaks[r].frequency - model->modes[r].frequency), 0.5 + 1e-9) << r;
    // Exact equality: the peak's value is read straight from the sum.
    EXPECT_EQ(s->Sum()[static_cast<std::size_t>(peaks[r].line)], peaks[r].value);
  }
  // The sum is the sum of the functions' magnitudes.
  UffFunctionFile file;
  Captured([&] { ReadUffFunctions(Fixture("bracket_frf.unv").c_str(), file); });
  double total = 0.0;
  for (const UffFunction& f : file.functions) total += std::abs(f.Value(97));
  EXPECT_NEAR(s->Sum()[97], total, 1e-9 * total);
  // Half-power damping of the first peak: the mode's 1.2 % within the
  // resolution of 1 Hz lines.
  EXPECT_NEAR(peaks[0].damping, 0.012, 0.006);
  // The peaks as modes.
  const std::vector<ModeSummary> modes = s->ListModes();
  ASSERT_EQ(modes.size(), 5u);
  EXPECT_EQ(modes[2].number, 3);
  EXPECT_EQ(modes[2].frequency, static_cast<float>(peaks[2].frequency));
  // Loading mode 3 moves the view to the third peak's line and frequency.
  EXPECT_EQ(s->LoadMode(3), MODE_LOADED);
  EXPECT_EQ(s->Line(), peaks[2].line);
  EXPECT_EQ(s->frequency, static_cast<float>(peaks[2].frequency));
  // There are five peaks, so 6 is not found, and the scene is left at rest with no images.
  EXPECT_EQ(s->LoadMode(6), MODE_NOT_FOUND);
  EXPECT_EQ(s->View(), FunctionView::Rest);
  EXPECT_EQ(s->nbrImages, 0);
}

TEST_F(KnownModelTest, TheShapeAnimatesLikeAComplexMode) {
  Opened s(Geometry(), Fixture("bracket_frf.unv"));
  ASSERT_EQ(s.status, FUN_OK);
  s->ShowLine(97);
  const int n = model->NodeOf("1");
  // The diagonal of the bounding box, the length the motion is scaled to.
  const double d = std::sqrt(std::pow(s->xMax - s->xMin, 2.0) + std::pow(s->yMax - s->yMin, 2.0) +
                             std::pow(s->zMax - s->zMin, 2.0));
  double largest = 0.0;
  // The largest real or imaginary part over all values, used to normalise the motion.
  for (const C& v : s->ShapeValues()) largest = std::max({largest, std::fabs(v.real()), std::fabs(v.imag())});
  for (int k : {0, 12, 25, 37}) {
    s->LoadImage(k);
    // Image k of 50 is at phase 2πk/50; for example k = 25 gives π.
    const double theta = 2.0 * k * 3.14159265358979323846 / 50;
    const C u = s->ShapeValues()[3 * n + 1];
    // The largest component moves 5 % of the diagonal. At θ = 0 only the real part shows, and at θ
    // = π/2 only the imaginary part.
    const double expected = s->refPos[3 * n + 1] + 0.05 * d * (u.real() * std::cos(theta) + u.imag() * std::sin(theta)) / largest;
    EXPECT_NEAR(s->nodes[n].y, expected, 1e-9 * d) << k;
  }
}

TEST_F(KnownModelTest, ARovingHammerSetShowsWhatARovingResponseSetShows) {
  Opened response(Geometry(), Fixture("bracket_frf.unv"));
  // Here the references rove and the response stays fixed at 3+X.
  Opened hammer(Geometry(), Fixture("bracket_hammer_le.unv"));
  ASSERT_EQ(hammer.status, FUN_OK) << hammer.out;
  const ResponseSet& set = hammer->Set(UffFunctionKind::Frequency);
  EXPECT_EQ(set.roving, Roving::References);
  EXPECT_EQ(set.fixed.Text(), "3+X");
  EXPECT_EQ(set.channels.size(), 24u);
  EXPECT_NE(hammer.out.find("roving hammer, response 3+X"), std::string::npos) << hammer.out;
  // Mobilities shown as displacements (÷ iω) are the receptances: the same shape.
  ASSERT_TRUE(hammer->CanShowAsDisplacement());
  hammer->SetAsDisplacement(true);
  for (int line : {38, 97, 144}) {
    response->ShowLine(line);
    hammer->ShowLine(line);
    const std::vector<C>& a = response->ShapeValues();
    const std::vector<C>& b = hammer->ShapeValues();
    ASSERT_EQ(a.size(), b.size());
    double norm = 0.0;
    // The tolerance is 1e-4 of the largest magnitude, so entries near zero are not held to their
    // own size.
    for (const C& v : a) norm = std::max(norm, std::abs(v));
    for (std::size_t j = 0; j < a.size(); ++j) EXPECT_LE(std::abs(a[j] - b[j]), 1e-4 * norm) << line << " " << j;
  }
}

TEST_F(KnownModelTest, AccelerationsShownAsDisplacementsAreTheReceptances) {
  Opened response(Geometry(), Fixture("bracket_frf.unv"));
  Opened accel(Geometry(), Fixture("bracket_accel_be.unv"));
  ASSERT_EQ(accel.status, FUN_OK) << accel.out;
  // The receptance file cannot be shown as displacement; only the acceleration file can.
  EXPECT_FALSE(response->CanShowAsDisplacement());
  ASSERT_TRUE(accel->CanShowAsDisplacement());
  accel->ShowLine(62);
  const C before = accel->ShapeValues()[3 * model->NodeOf("4") + 1];
  accel->SetAsDisplacement(true);
  // Switching to displacement keeps the current line.
  EXPECT_EQ(accel->Line(), 62);
  response->ShowLine(62);
  const C after = accel->ShapeValues()[3 * model->NodeOf("4") + 1];
  const C receptance = response->ShapeValues()[3 * model->NodeOf("4") + 1];
  // ω = 2π·62 ≈ 389.6 rad/s. Acceleration is -ω² times displacement, so the value before must
  // equal -ω² times the receptance.
  const double w = kTwoPi * 62.0;
  EXPECT_LE(std::abs(before - (-w * w) * receptance), 1e-5 * std::abs(before));
  EXPECT_LE(std::abs(after - receptance), 1e-5 * std::abs(receptance));
  // The sum and its peaks are those of the receptances; at 0 Hz nothing is left.
  for (std::size_t k = 1; k < response->Sum().size(); ++k)
    EXPECT_NEAR(accel->Sum()[k], response->Sum()[k], 1e-5 * response->Sum()[k]) << k;
  EXPECT_EQ(accel->Sum()[0], 0.0);
  ASSERT_EQ(accel->Peaks().size(), response->Peaks().size());
  for (std::size_t i = 0; i < accel->Peaks().size(); ++i) EXPECT_EQ(accel->Peaks()[i].line, response->Peaks()[i].line);
  accel->SetAsDisplacement(false);
  // Switching back restores the acceleration values within rounding.
  EXPECT_LE(std::abs(accel->ShapeValues()[3 * model->NodeOf("4") + 1] - before), 1e-12 * std::abs(before));
}

TEST_F(KnownModelTest, UnitsScaleAsDataset164Says) {
  Opened si(Geometry(), Fixture("bracket_frf.unv"));
  // The millimetre file serves as both geometry and functions.
  Opened mm(Fixture("bracket_mm.unv"), Fixture("bracket_mm.unv"));
  ASSERT_EQ(mm.status, FUN_OK) << mm.out;
  EXPECT_EQ(mm->functions.info.LengthUnit(), "mm");
  EXPECT_EQ(mm->geometryInfo.LengthUnit(), "mm");
  EXPECT_EQ(si->functions.info.LengthUnit(), "m");
  // Positions in millimetres, a thousand times the metres.
  EXPECT_NEAR(mm->xMax, 1000.0f * si->xMax, 1e-3);
  // Values in SI units: the receptances in mm/N come out in m/N.
  si->ShowLine(97);
  mm->ShowLine(97);
  for (const char* label : {"1", "2"}) {
    const int n = model->NodeOf(label);
    for (int k = 0; k < 3; ++k) {
      // After conversion to SI, both scenes hold m/N; the 1e-18 covers zero entries.
      const C a = si->ShapeValues()[3 * n + k], b = mm->ShapeValues()[3 * n + k];
      EXPECT_LE(std::abs(a - b), 1e-5 * std::abs(a) + 1e-18) << label << " " << k;
    }
  }
  UffFunctionFile file;
  Captured([&] { ReadUffFunctions(Fixture("bracket_mm.unv").c_str(), file); });
  ASSERT_EQ(file.functions.size(), 6u);
  // The first function's factor to SI is 1e-3, millimetres to metres.
  EXPECT_DOUBLE_EQ(file.functions[0].ToSI(file.info), 1e-3);
}

TEST_F(KnownModelTest, ATimeRecordOfOneSinePlaysThatMotionAtItsFrequency) {
  Opened s(Geometry(), Fixture("bracket_time.unv"));
  ASSERT_EQ(s.status, FUN_OK) << s.out;
  // The file holds only a time record, so the scene opens on the record view.
  ASSERT_TRUE(s->Has(UffFunctionKind::Time));
  EXPECT_FALSE(s->Has(UffFunctionKind::Frequency));
  EXPECT_EQ(s->View(), FunctionView::Record);
  EXPECT_TRUE(s->IsRecording());
  // 128 images, one per sample; no image has been played yet.
  EXPECT_EQ(s->nbrImages, 128);
  EXPECT_EQ(s->curImage, 0);
  // The step as written: 9.76562E-04.
  EXPECT_DOUBLE_EQ(s->TimeStep(), 9.76562e-4);
  // Images count from 1: image 1 is t = 0, and image 11 is ten steps later.
  EXPECT_EQ(s->TimeOfImage(1), 0.0);
  EXPECT_DOUBLE_EQ(s->TimeOfImage(11), 10 * 9.76562e-4);
  const double d = std::sqrt(std::pow(s->xMax - s->xMin, 2.0) + std::pow(s->yMax - s->yMin, 2.0) +
                             std::pow(s->zMax - s->zMin, 2.0));
  // Every image is the third mode times the sine at 97 Hz, the largest
  // motion 5 % of the diagonal.
  const std::vector<double>& phi = model->modes[2].phi;
  double largestPhi = 0.0;
  for (int n : Measured())
    for (int k = 0; k < 3; ++k) largestPhi = std::max(largestPhi, std::fabs(phi[3 * n + k]));
  double largestSine = 0.0;
  // Samples are 1/1024 s apart, close to the written step. The largest sine over the 128 samples
  // normalises the motion, as the largest phi normalises the shape.
  for (int i = 0; i < 128; ++i) largestSine = std::max(largestSine, std::fabs(std::sin(kTwoPi * 97.0 * i / 1024.0)));
  for (int image : {1, 2, 5, 17, 64, 128}) {
    s->LoadImage(image);
    EXPECT_EQ(s->curImage, image);
    const double t = s->TimeOfImage(image);
    const double sine = std::sin(kTwoPi * 97.0 * t) / largestSine;
    for (int n : Measured())
      for (int k = 0; k < 3; ++k) {
        const double moved = (k == 0 ? s->nodes[n].x : k == 1 ? s->nodes[n].y : s->nodes[n].z) - s->refPos[3 * n + k];
        // The 2e-4·d tolerance allows for the six-digit step and values.
        EXPECT_NEAR(moved, 0.05 * d * sine * phi[3 * n + k] / largestPhi, 2e-4 * d) << image << " " << n << " " << k;
      }
  }
  // Played once, then from image 1 again.
  s->LoadImage(128);
  // Next after the last image wraps to image 1.
  s->Next();
  EXPECT_EQ(s->curImage, 1);
  // An image beyond the record is clamped to 128.
  s->LoadImage(500);
  EXPECT_EQ(s->curImage, 128);
  // Image 128 is at 127 × 9.76562e-4 ≈ 0.124 s.
  EXPECT_NE(s->InfoText().find("t=0.124"), std::string::npos) << s->InfoText();
  EXPECT_EQ(s->StatusText(), "Time - Number of images= 128");
}

TEST_F(KnownModelTest, ASweepRunsOverItsLinesAndGrowsThroughResonances) {
  Opened s(Geometry(), Fixture("bracket_frf.unv"));
  ASSERT_EQ(s.status, FUN_OK);
  ASSERT_EQ(s->StartSweep(30, 45, 4), MODE_LOADED);
  EXPECT_TRUE(s->IsRecording());
  EXPECT_EQ(s->nbrImages, 16 * 4);
  const std::vector<int> lines = s->SweepLines();
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines.front(), 30);
  EXPECT_EQ(lines.back(), 45);
  EXPECT_EQ(s->LineOfImage(1), 30);
  EXPECT_EQ(s->LineOfImage(4), 30);
  EXPECT_EQ(s->LineOfImage(5), 31);
  EXPECT_EQ(s->LineOfImage(64), 45);
  // The motion at the resonance (38 Hz) is the largest of the sweep.
  const int n = model->NodeOf("1");
  // The largest Y motion of node 1 over the four images of one line.
  auto amplitude = [&](int image) {
    double a = 0.0;
    for (int k = 0; k < 4; ++k) {
      s->LoadImage(image + k);
      a = std::max(a, std::fabs(s->nodes[n].y - s->refPos[3 * n + 1]));
    }
    return a;
  };
  const double atResonance = amplitude(4 * (38 - 30) + 1);
  EXPECT_GT(atResonance, 3.0 * amplitude(1));
  EXPECT_GT(atResonance, 3.0 * amplitude(61));
  // Loading images up to 64 leaves the scene on the last line.
  EXPECT_EQ(s->Line(), 45);
  // Downwards too, and played once.
  s->StartSweep(45, 30, 1);
  EXPECT_EQ(s->SweepLines().front(), 45);
  s->LoadImage(16);
  EXPECT_EQ(s->Line(), 30);
  s->Next();
  EXPECT_EQ(s->curImage, 1);
  EXPECT_EQ(s->Line(), 45);
  EXPECT_NE(s->StatusText().find("Sweep - Freq(Hz)=  45.0000"), std::string::npos) << s->StatusText();
}

TEST_F(KnownModelTest, EveryViewTakesTheDeformationScaleAndTellsItsDisplacements) {
  Opened frf(Geometry(), Fixture("bracket_frf.unv"));
  Opened time(Geometry(), Fixture("bracket_time.unv"));
  const std::string fe = Fixture("fe_beam_results.unv");
  Opened beam(fe, fe);
  ASSERT_EQ(frf.status, FUN_OK);
  ASSERT_EQ(time.status, FUN_OK);
  ASSERT_EQ(beam.status, FUN_OK);
  frf->ShowLine(97);
  beam->ShowStatic(0);
  // A scene, the node to watch and the image to load; node 3 is the middle of the beam's seven
  // nodes.
  struct View {
    def_ufffun* s;
    int node, image;
  };
  const int n1 = model->NodeOf("1");
  for (const View& v : {View{frf.scene, n1, 7}, View{time.scene, n1, 9}, View{beam.scene, 3, 20}}) {
    def_ufffun& s = *v.s;
    s.LoadImage(v.image);
    // The shape must carry the same reference positions as the scene.
    ASSERT_EQ(s.shape.refPos, s.refPos);
    ASSERT_TRUE(s.shape.maxKnown);
    // What the legend and the node report read: the displacement in the
    // file's units, whatever the scale.
    double before[3], after[3];
    ASSERT_TRUE(NodeDisplacement(s, v.node, before));
    const double moved = s.nodes[v.node].z - s.refPos[3 * v.node + 2];
    // SCALE_MULTIPLIER is global. ApplyScale must keep the image and double the drawn motion, yet
    // leave the reported displacement unchanged. It is set back to 1.0 so later views and tests
    // see the default.
    SCALE_MULTIPLIER = 2.0;
    s.ApplyScale();
    EXPECT_EQ(s.curImage, v.image);
    EXPECT_NEAR(s.nodes[v.node].z - s.refPos[3 * v.node + 2], 2.0 * moved, 1e-9 * std::fabs(moved) + 1e-15);
    ASSERT_TRUE(NodeDisplacement(s, v.node, after));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[k], 1e-9 * std::fabs(before[k]) + 1e-18) << k;
    SCALE_MULTIPLIER = 1.0;
    s.ApplyScale();
  }
  // The time record's displacement is its file's value at that sample.
  time->LoadImage(9);
  double d[3];
  ASSERT_TRUE(NodeDisplacement(*time.scene, n1, d));
  // The time record's values are real, so the displacement equals their real parts.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], time->ShapeValues()[3 * n1 + k].real(), 1e-12) << k;
}

TEST_F(KnownModelTest, NodesWithoutAMeasurementRestUnlessFilled) {
  Opened s(Geometry(), Fixture("bracket_frf.unv"));
  ASSERT_EQ(s.status, FUN_OK);
  s->ShowLine(97);
  const std::vector<C> measured = s->ShapeValues();
  const int n9 = model->NodeOf("9"), n10 = model->NodeOf("10");
  for (int k = 0; k < 3; ++k) {
    // Nodes 9 and 10 have no function, so their values stay zero.
    EXPECT_EQ(measured[3 * n9 + k], C()) << k;
    EXPECT_EQ(measured[3 * n10 + k], C()) << k;
  }
  s->SetFill(true);
  EXPECT_EQ(s->Line(), 97);
  // Filling adds exactly the two unmeasured nodes and keeps the line.
  EXPECT_EQ(s->FilledNodes(), 2);
  const std::vector<C>& filled = s->ShapeValues();
  // Point 10 lies halfway between points 5 and 6 on its line (and next to
  // the unmeasured 9 and to 2): the mean of its measured neighbours by
  // inverse distance.
  const int n5 = model->NodeOf("5"), n6 = model->NodeOf("6"), n2 = model->NodeOf("2");
  auto dist = [&](int a, int b) {
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) d2 += std::pow(model->positions[3 * a + k] - model->positions[3 * b + k], 2.0);
    return std::sqrt(d2);
  };
  // Inverse-distance weights over the measured neighbours 5, 6 and 2; the unmeasured 9 takes no
  // part.
  const double w5 = 1 / dist(n10, n5), w6 = 1 / dist(n10, n6), w2 = 1 / dist(n10, n2);
  for (int k = 0; k < 3; ++k) {
    const C expected = (w5 * measured[3 * n5 + k] + w6 * measured[3 * n6 + k] + w2 * measured[3 * n2 + k]) / (w5 + w6 + w2);
    EXPECT_LE(std::abs(filled[3 * n10 + k] - expected), 1e-12 * std::abs(expected) + 1e-20) << k;
  }
  // Measured nodes untouched.
  for (int n : Measured())
    for (int k = 0; k < 3; ++k) EXPECT_EQ(filled[3 * n + k], measured[3 * n + k]);
  s->SetFill(false);
  // Turning fill off returns node 9 to zero.
  EXPECT_EQ(s->ShapeValues()[3 * n9], C());
}

TEST_F(KnownModelTest, FunctionsAreDrawnOnAGeometryOfNodesAlone) {
  // A geometry file of ten nodes and no trace lines.
  Opened s(Fixture("nodes_only_15.unv"), Fixture("bracket_frf.unv"));
  ASSERT_EQ(s.status, FUN_OK) << s.out;
  EXPECT_EQ(s->nbrEdges, 0);
  EXPECT_EQ(s->nbrNodes, 10);
  EXPECT_NE(s.out.find("No trace line: nodes only"), std::string::npos);
  // Without displacement systems the functions' directions are the global
  // axes: the values along them are the functions' own.
  UffFunctionFile file;
  Captured([&] { ReadUffFunctions(Fixture("bracket_frf.unv").c_str(), file); });
  s->ShowLine(61);
  const UffFunction& f = file.functions[0];  // 1+X
  EXPECT_EQ(f.response.Text(), "1+X");
  // Exact equality, since no coordinate system rotates the value.
  EXPECT_EQ(s->ShapeValues()[3 * model->NodeOf("1")], f.Value(61));
}

TEST(NodesOnlyGeometry, OpensWithItsModes) {
  for (const char* name : {"nodes_only_15.unv", "nodes_only_2411.unv"}) {
    const std::string path = Fixture(name);
    int status = -1;
    def_uff* s = nullptr;
    // Both files must open with UFF_OK, no edges or sides, and 50 images; the scene is created
    // with new and deleted at the end of each pass.
    std::string out = Captured([&] { s = new def_uff(path.c_str(), path.c_str(), status); });
    EXPECT_EQ(status, UFF_OK) << name << "\n" << out;
    EXPECT_NE(out.find("No trace line: nodes only"), std::string::npos) << out;
    EXPECT_EQ(s->nbrEdges, 0) << name;
    EXPECT_EQ(s->nbrSides, 0) << name;
    EXPECT_GT(s->nbrNodes, 5) << name;
    EXPECT_EQ(s->nbrImages, 50) << name;
    int loaded = -1;
    Captured([&] { loaded = s->LoadMode(2); });
    EXPECT_EQ(loaded, MODE_LOADED) << name;
    s->LoadImage(0);
    bool moved = false;
    // Some node's Y or Z must differ from its reference at image 0 of mode 2.
    for (int i = 0; i < s->nbrNodes; ++i) moved = moved || s->nodes[i].z != s->refPos[3 * i + 2] || s->nodes[i].y != s->refPos[3 * i + 1];
    EXPECT_TRUE(moved) << name;
    delete s;
  }
}

TEST(EveryKindAtOnce, EachKindHasItsSet) {
  const std::string path = Fixture("mixed_small.unv");
  Opened s(path, path);
  ASSERT_EQ(s.status, FUN_OK) << s.out;
  // Twelve dataset 58 records, one of an unused type, none damaged.
  EXPECT_EQ(s->functions.datasets58, 12);
  EXPECT_EQ(s->functions.unusedTypes, 1);
  EXPECT_EQ(s->functions.damaged, 0);
  EXPECT_EQ(s->Set(UffFunctionKind::Frequency).channels.size(), 8u);
  EXPECT_EQ(s->Set(UffFunctionKind::Time).channels.size(), 3u);
  EXPECT_EQ(s->Set(UffFunctionKind::Static).channels.size(), 9u);  // three nodes, three directions
  // The frequency functions first; each other kind on request.
  EXPECT_EQ(s->View(), FunctionView::Line);
  EXPECT_EQ(s->LineCount(), 11);
  EXPECT_EQ(s->ShowRecord(), MODE_LOADED);
  EXPECT_EQ(s->nbrImages, 16);
  EXPECT_EQ(s->ShowStatic(0), MODE_LOADED);
  // There is only one static case, so index 1 is not found and the view comes to rest.
  EXPECT_EQ(s->ShowStatic(1), MODE_NOT_FOUND);
  EXPECT_EQ(s->View(), FunctionView::Rest);
  EXPECT_EQ(s->ShowLine(10), MODE_LOADED);
  EXPECT_EQ(s->LineFrequency(10), 200.0);
}

// --- The example ---------------------------------------------------------------

TEST(PlateExample, ItsFrfsPeakAtItsModesAndItsTimeRecordPlays) {
  const std::string frf = std::string(FUNCTIONS_EXAMPLES_DIR) + "/plate_frf.unv";
  const std::string time = std::string(FUNCTIONS_EXAMPLES_DIR) + "/plate_time.unv";
  Opened s(frf, frf);
  ASSERT_EQ(s.status, FUN_OK) << s.out;
  EXPECT_EQ(s->nbrNodes, 35);
  EXPECT_GT(s->nbrEdges, 50);
  // 401 lines over 0 to 200 Hz are 0.5 Hz apart, so the 0.5 Hz tolerance is one line.
  EXPECT_EQ(s->SetText(UffFunctionKind::Frequency), "35 FRFs at 35 nodes, roving responses, reference 1+Z, 401 lines 0 - 200 Hz");
  ASSERT_EQ(s->Peaks().size(), 6u);
  const double modes[6] = {35.0, 52.0, 88.0, 118.0, 147.0, 176.0};
  for (int r = 0; r < 6; ++r) EXPECT_LE(std::fabs(s->Peaks()[static_cast<std::size_t>(r)].frequency - modes[r]), 0.5) << r;
  EXPECT_TRUE(s->CanShowAsDisplacement());
  // The plate's time record, drawn on the geometry from the FRF file.
  Opened t(frf, time);
  ASSERT_EQ(t.status, FUN_OK) << t.out;
  EXPECT_EQ(t->View(), FunctionView::Record);
  EXPECT_EQ(t->nbrImages, 512);
  t->LoadImage(20);
  bool moved = false;
  for (int i = 0; i < t->nbrNodes; ++i) moved = moved || t->nodes[i].z != t->refPos[3 * i + 2];
  EXPECT_TRUE(moved);
}

// --- FE results that are not modes --------------------------------------------

TEST(FeResults, StaticTransientAndFrequencyResponse) {
  const std::string path = Fixture("fe_beam_results.unv");
  Opened s(path, path);
  ASSERT_EQ(s.status, FUN_OK) << s.out;
  EXPECT_EQ(s->nbrEdges, 6);
  ASSERT_TRUE(s->Has(UffFunctionKind::Static));
  ASSERT_TRUE(s->Has(UffFunctionKind::Time));
  ASSERT_TRUE(s->Has(UffFunctionKind::Frequency));
  // 63 results: 2 static, 20 time steps and 41 frequency lines.
  EXPECT_EQ(s->functions.results2414, 2 + 20 + 41);
  // Frequency response: as measured functions, peaks at the beam's modes.
  EXPECT_EQ(s->View(), FunctionView::Line);
  EXPECT_EQ(s->LineCount(), 41);
  ASSERT_EQ(s->Peaks().size(), 2u);
  // With 41 lines the peaks are expected near 10.5 and 25.25 Hz.
  EXPECT_LE(std::fabs(s->Peaks()[0].frequency - 10.5), 0.5 + 1e-9);
  EXPECT_LE(std::fabs(s->Peaks()[1].frequency - 25.25), 0.5 + 1e-9);
  // At each peak the beam bends in that mode's half-waves.
  for (int r = 0; r < 2; ++r) {
    s->ShowLine(s->Peaks()[static_cast<std::size_t>(r)].line);
    std::vector<double> phi;
    // Mode r is sin((r+1)πi/6) in Z at nodes 0 to 6, zero at both ends.
    for (int i = 0; i < 7; ++i) phi.insert(phi.end(), {0.0, 0.0, std::sin((r + 1) * 3.14159265358979 * i / 6.0)});
    EXPECT_GE(Mac(s->ShapeValues(), phi, {0, 1, 2, 3, 4, 5, 6}), 0.99) << r;
  }
  EXPECT_NE(s.out.find("frequency responses at 7 nodes"), std::string::npos) << s.out;

  // Static: from the geometry to the deflected shape and back.
  ASSERT_EQ(s->StaticCount(), 2);
  ASSERT_EQ(s->ShowStatic(0), MODE_LOADED);
  // The static view goes out to image 25 and back to rest at images 0 and 50.
  EXPECT_EQ(s->nbrImages, 50);
  const double d = std::sqrt(std::pow(s->xMax - s->xMin, 2.0) + std::pow(s->yMax - s->yMin, 2.0) +
                             std::pow(s->zMax - s->zMin, 2.0));
  s->LoadImage(0);
  EXPECT_EQ(s->nodes[3].z, s->refPos[3 * 3 + 2]);
  s->LoadImage(25);
  EXPECT_NEAR(s->nodes[3].z - s->refPos[3 * 3 + 2], 0.05 * d, 1e-9 * d);  // the middle deflects most
  // Node 1 moves sin(π/6) = 0.5 of the middle's 0.05·d.
  EXPECT_NEAR(s->nodes[1].z - s->refPos[3 * 1 + 2], 0.05 * d * std::sin(3.14159265358979 / 6), 1e-5 * d);
  s->LoadImage(50);
  EXPECT_EQ(s->nodes[3].z, s->refPos[3 * 3 + 2]);
  s->ShowStatic(1);
  s->LoadImage(25);
  // The second load case bends in Y, with node 6 at the largest.
  EXPECT_NEAR(s->nodes[6].y - s->refPos[3 * 6 + 1], 0.05 * d, 1e-9 * d);
  EXPECT_EQ(s->StatusText(), "Static - Load case 2/2");

  // Transient: one image a time step.
  ASSERT_EQ(s->ShowRecord(), MODE_LOADED);
  EXPECT_EQ(s->nbrImages, 20);
  EXPECT_NEAR(s->TimeStep(), 0.01, 1e-9);
  s->LoadImage(4);
  // Image 4 is at t = 0.03 s, three steps of 0.01 s; the motion is normalised by the largest sine
  // over the 20 samples.
  const double sine = std::sin(kTwoPi * 10.5 * 0.03);
  double largestSine = 0.0;
  for (int k = 0; k < 20; ++k) largestSine = std::max(largestSine, std::fabs(std::sin(kTwoPi * 10.5 * 0.01 * k)));
  EXPECT_NEAR(s->nodes[3].z - s->refPos[3 * 3 + 2], 0.05 * d * sine / largestSine, 1e-4 * d);
}

}  // namespace
