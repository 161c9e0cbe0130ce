// Mode files (.vmo) and the mode-shape animation: loading modes, their
// amplitude and header, failures, and the shape of each image.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "readers/modal.h"
#include "readers/volume.h"
#include "readers_fixture.h"

using ovtest::ReaderTest;

namespace {

// A second mode for the frame: torsion-like, with an imaginary part.
const char* kMode2 =
    "2 0 31 0.05\n"
    "0 0 -0.5\n1 0 0.5\n0 1 0\n"
    "0 0 0.25\n1 0 0\n0 1 -0.25\n";

class ModeTest : public ReaderTest {
 protected:
  std::unique_ptr<def_volvmo> Open(const std::string* vmo, int& status) {
    const std::string vol = Put("frame.vol", ovtest::FrameVol());
    Put("frame.cfg", "_DIST 5000\n");
    if (vmo != nullptr) Put("frame.vmo", *vmo);
    return std::make_unique<def_volvmo>(vol.c_str(), status);
  }
  static void ExpectReference(const def_volvmo& s) {
    for (int i = 0; i < s.nbrNodes; ++i) {
      EXPECT_DOUBLE_EQ(s.nodes[i].x, s.refPos[3 * i]);
      EXPECT_DOUBLE_EQ(s.nodes[i].y, s.refPos[3 * i + 1]);
      EXPECT_DOUBLE_EQ(s.nodes[i].z, s.refPos[3 * i + 2]);
    }
  }
};

const double kLift = 0.2 * 0.05 * std::sqrt(2.0) / 0.2;  // P3 at image 0

TEST_F(ModeTest, ExampleModeLoadsAtConstruction) {
  int st = -1;
  const std::string vmo = ovtest::FrameVmo();
  auto s = Open(&vmo, st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(s->ampMax, 0.2);
  EXPECT_FLOAT_EQ(s->modeValue1, 1.0f);
  EXPECT_FLOAT_EQ(s->modeValue2, 0.0f);
  EXPECT_FLOAT_EQ(s->frequency, 12.5f);
  EXPECT_FLOAT_EQ(s->damping, 0.02f);
  EXPECT_EQ(s->nbrImages, 50);
  EXPECT_EQ(s->curImage, 0);
  EXPECT_NEAR(s->nodes[2].z, 0.0707107, 1e-6);
  EXPECT_NEAR(s->nodes[2].z, kLift, 1e-12);
  EXPECT_NEAR(s->nodes[0].z, kLift / 2, 1e-12);
  EXPECT_DOUBLE_EQ(s->nodes[1].x, 1.0);
  EXPECT_DOUBLE_EQ(s->refPos[4], 0.0);
  EXPECT_DOUBLE_EQ(s->realPos[8], 0.2);
  EXPECT_DOUBLE_EQ(s->imagPos[6], 0.0);
}

TEST_F(ModeTest, ImagesFollowTheOscillation) {
  int st = -1;
  const std::string vmo = ovtest::FrameVmo();
  auto s = Open(&vmo, st);
  const struct {
    int k, cur;
    double p3z;
  } cases[] = {
      {25, 25, -kLift},
      {50, 0, kLift},
      {75, 25, -kLift},
      {-1, -1, kLift * std::cos(2 * 49 * M_PI / 50)},
      {-25, -25, -kLift},
      {12, 12, kLift * std::cos(2 * 12 * M_PI / 50)},
  };
  for (const auto& c : cases) {
    s->LoadImage(c.k);
    EXPECT_EQ(s->curImage, c.cur) << c.k;
    EXPECT_NEAR(s->nodes[2].z, c.p3z, 1e-12) << c.k;
    EXPECT_NEAR(s->nodes[0].z, c.p3z / 2, 1e-12) << c.k;
    EXPECT_DOUBLE_EQ(s->nodes[2].y, 1.0) << c.k;
  }
}

TEST_F(ModeTest, FiftyStepsReturnToImage0) {
  int st = -1;
  const std::string vmo = std::string(ovtest::FrameVmo()) + kMode2;
  auto s = Open(&vmo, st);
  ASSERT_EQ(s->LoadMode(2), 0);
  std::vector<double> start;
  for (int i = 0; i < 3; ++i) start.insert(start.end(), {s->nodes[i].x, s->nodes[i].y, s->nodes[i].z});
  for (int i = 0; i < 50; ++i) s->Next();
  EXPECT_EQ(s->curImage, 50);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s->nodes[i].x, start[3 * i], 1e-12);
    EXPECT_NEAR(s->nodes[i].z, start[3 * i + 2], 1e-12);
  }
  s->Next();
  EXPECT_EQ(s->curImage, 51);  // not reduced
}

TEST_F(ModeTest, QuarterPeriodShowsTheImaginaryPart) {
  int st = -1;
  const std::string vmo = std::string(ovtest::FrameVmo()) + kMode2;
  auto s = Open(&vmo, st);
  ASSERT_EQ(s->LoadMode(2), 0);
  EXPECT_DOUBLE_EQ(s->ampMax, 0.5);
  EXPECT_FLOAT_EQ(s->frequency, 31.0f);
  const double scale = 0.05 * std::sqrt(2.0) / 0.5;
  EXPECT_NEAR(s->nodes[0].z, -0.5 * scale, 1e-12);
  s->LoadImage(12);  // 12/50 of a period: mostly the imaginary part
  const double th = 2 * 12 * M_PI / 50;
  EXPECT_NEAR(s->nodes[0].z, scale * (-0.5 * std::cos(th) + 0.25 * std::sin(th)), 1e-12);
  EXPECT_NEAR(s->nodes[2].z, scale * (-0.25 * std::sin(th)), 1e-12);
}

struct LoadCase {
  const char* label;
  std::string vmo;
  int mode;
  int result;
};

class LoadModeResult : public ModeTest {
 protected:
  void Check(const LoadCase& c);
};

void LoadModeResult::Check(const LoadCase& c) {
  int st = -1;
  // Built on a file holding the example mode so that every failure can be
  // seen to drop a loaded mode.
  const std::string good = std::string(ovtest::FrameVmo()) + kMode2;
  auto s = Open(&good, st);
  ASSERT_EQ(st, 0);
  s->LoadImage(7);
  const double z7 = s->nodes[2].z;
  ovtest::WriteFile(dir_ / "frame.vmo", c.vmo);

  EXPECT_EQ(s->LoadMode(c.mode), c.result);
  switch (c.result) {
    case 0:
      EXPECT_EQ(s->nbrImages, 50);
      EXPECT_EQ(s->curImage, 0);
      break;
    case 1:  // nothing changed
      EXPECT_EQ(s->nbrImages, 50);
      EXPECT_EQ(s->curImage, 7);
      EXPECT_DOUBLE_EQ(s->nodes[2].z, z7);
      EXPECT_FLOAT_EQ(s->frequency, 12.5f);
      break;
    default:  // reference shape, no images, header values 0
      EXPECT_EQ(s->nbrImages, 0);
      EXPECT_FLOAT_EQ(s->modeValue1, 0.0f);
      EXPECT_FLOAT_EQ(s->frequency, 0.0f);
      EXPECT_FLOAT_EQ(s->damping, 0.0f);
      ExpectReference(*s);
      for (int j = 0; j < 9; ++j) {
        EXPECT_DOUBLE_EQ(s->realPos[j], s->refPos[j]);
        EXPECT_DOUBLE_EQ(s->imagPos[j], s->refPos[j]);
      }
      // Without a mode the animation leaves everything as it is.
      s->LoadImage(3);
      s->Next();
      EXPECT_EQ(s->curImage, 7);
      ExpectReference(*s);
  }
}

std::vector<LoadCase> LoadCases() {
  const std::string one = ovtest::FrameVmo();
  const std::string two = one + kMode2;
  std::string noEnd = two;
  noEnd.pop_back();
  std::string bad = two;
  bad.replace(bad.find("0.5\n1 0 0.5"), 3, "abc");
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 13 + 1) % 256);
  return {
      {"first", two, 1, 0},
      {"second", two, 2, 0},
      {"zero", two, 0, 1},
      {"negative", two, -4, 1},
      {"beyond_the_last", two, 3, 2},
      {"far_beyond_the_last", two, 999999999, 2},
      {"int_max", two, 2147483647, 2},
      {"last_value_runs_into_the_end", noEnd, 2, 2},
      {"earlier_mode_without_final_line_end_still_loads", noEnd, 1, 0},
      {"not_a_number_in_mode_2", bad, 2, 2},
      {"not_a_number_in_mode_2_seen_from_mode_1", bad, 1, 0},
      {"header_only", "1 0 12.5 0.02\n", 1, 2},
      {"empty", "", 1, 2},
      {"binary_garbage", garbage, 1, 2},
      {"single_line_of_10_MB", std::string(10 * 1024 * 1024, '1'), 1, 2},
      {"comma_decimals", "1 0 12,5 0,02\n0 0 0,1\n1 0 0,1\n0 1 0,2\n0 0 0\n1 0 0\n0 1 0\n", 1, 2},
  };
}

TEST_F(LoadModeResult, GivesItsResultAndState) {
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.label);
    Check(c);
  }
}

TEST_F(ModeTest, ModeWithoutDisplacementStandsStill) {
  int st = -1;
  const std::string still = "1 0 5 0\n0 0 0\n1 0 0\n0 1 0\n0 0 0\n1 0 0\n0 1 0\n";
  auto s = Open(&still, st);
  ASSERT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(s->ampMax, 1e-9);
  EXPECT_EQ(s->nbrImages, 50);
  for (int k = 0; k < 50; ++k) {
    s->Next();
    ExpectReference(*s);
  }
}

TEST_F(ModeTest, LoadModeAfterAFailureRestartsAtImage0) {
  int st = -1;
  const std::string two = std::string(ovtest::FrameVmo()) + kMode2;
  auto s = Open(&two, st);
  EXPECT_EQ(s->LoadMode(3), 2);
  EXPECT_EQ(s->LoadMode(1), 0);
  EXPECT_EQ(s->nbrImages, 50);
  EXPECT_EQ(s->curImage, 0);
  EXPECT_NEAR(s->nodes[2].z, kLift, 1e-12);
}

TEST(ModalAnimation, SharedFunctionsDriveAnyScene) {
  // The functions work on the scene base alone, as the universal-file
  // scene uses them: one node moving 1 along x in a unit box.
  def_scene s;
  def_node node{};
  s.nodes = &node;
  s.nbrNodes = 1;
  s.xMax = 1.0f;
  const double ref[3] = {0, 0, 0}, real[3] = {1, 0, 0}, imag[3] = {0, 2, 0};
  s.nbrImages = 0;
  ModalNext(s, ref, real, imag, 2.0);
  ModalLoadImage(s, ref, real, imag, 2.0, 3);
  EXPECT_EQ(s.curImage, 0);
  EXPECT_DOUBLE_EQ(node.x, 0.0);
  s.nbrImages = 4;
  ModalLoadImage(s, ref, real, imag, 2.0, 5);
  EXPECT_EQ(s.curImage, 1);  // a quarter period: the imaginary part
  EXPECT_NEAR(node.x, 0.0, 1e-12);
  EXPECT_NEAR(node.y, 0.05, 1e-12);
  ModalNext(s, ref, real, imag, 2.0);
  EXPECT_EQ(s.curImage, 2);
  EXPECT_NEAR(node.x, -0.025, 1e-12);
  EXPECT_NEAR(node.y, 0.0, 1e-12);
  ModalShape(s, ref, real, imag, 2.0, 0);
  EXPECT_NEAR(node.x, 0.025, 1e-12);
  s.nodes = nullptr;  // not owned
  s.nbrNodes = 0;
}

}  // namespace
