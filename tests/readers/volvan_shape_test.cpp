// What a recorded animation offers for reading its shape: the geometry kept
// as its reference shape, the largest displacement found while its images
// are counted (no second reading of the file), and its images drawn at the
// deformation scale in force (true scale by default), about the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "readers/volume.h"
#include "readers_fixture.h"
#include "scene/deformation.h"
#include "scene/shape.h"

using ovtest::ReaderTest;

namespace {

class VanShape : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    Reset();
  }
  void TearDown() override {
    Reset();
    ReaderTest::TearDown();
  }
  static void Reset() {
    SCALE_KIND = SCALE_AUTO;
    SCALE_MULTIPLIER = 1.0;
    SCALE_PERCENT_OF_SIZE = 5.0;
    SCALE_SAME_BASE = 0.0;
  }
  std::unique_ptr<def_volvan> Open(const std::string& van) {
    const std::string vol = Put("frame.vol", ovtest::FrameVol());
    Put("frame.cfg", "_DIST 5000\n");
    Put("frame.van", van);
    int status = -1;
    auto s = std::make_unique<def_volvan>(vol.c_str(), status);
    EXPECT_EQ(status, 0);
    return s;
  }
};

// Three images of the frame (P1 0 0 0, P2 1 0 0, P3 0 1 0): P3 goes furthest
// in image 2 (0.3 along x and 0.4 along z: 0.5), P2 furthest along y in image 3.
const char* kThreeImages =
    "0 0 0.1\n1 0 0.1\n0 1 0.1\n"
    "0 0 0\n1 0 0\n0.3 1 0.4\n"
    "0 0 0\n1 -0.35 0\n0 1 0\n";

TEST_F(VanShape, TheLargestDisplacementIsFoundWhileImagesAreCounted) {
  auto s = Open(kThreeImages);
  ASSERT_EQ(s->nbrImages, 3);
  ASSERT_TRUE(s->shape.maxKnown);
  EXPECT_EQ(s->shape.refPos, s->refPos.data());
  EXPECT_DOUBLE_EQ(s->shape.maxDisplacement[0], 0.5);
  EXPECT_DOUBLE_EQ(s->shape.maxDisplacement[1], 0.3);
  EXPECT_DOUBLE_EQ(s->shape.maxDisplacement[2], 0.35);
  EXPECT_DOUBLE_EQ(s->shape.maxDisplacement[3], 0.4);
  // The same as reading every image and measuring it.
  double largest = 0.0;
  for (int k = 1; k <= 3; ++k) {
    s->LoadImage(k);
    for (int i = 0; i < 3; ++i) {
      double d[3];
      ASSERT_TRUE(NodeDisplacement(*s, i, d));
      largest = std::max(largest, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    }
  }
  EXPECT_DOUBLE_EQ(largest, s->shape.maxDisplacement[0]);
}

TEST_F(VanShape, OnlyImagesThatCountAddToTheLargestDisplacement) {
  struct Case {
    const char* what;
    std::string van;
    int images;
    double largest;
  };
  const Case cases[] = {
      {"an incomplete last image", std::string(kThreeImages) + "0 0 90\n1 0 90\n", 3, 0.5},
      {"a value that is not a number", std::string(kThreeImages) + "0 0 x\n1 0 9\n0 1 9\n", 3, 0.5},
      {"a value beyond single precision", "0 0 1e39\n1 0 0\n0 1 0.2\n", 0, 0.0},
      {"no image", "", 0, 0.0},
  };
  for (const Case& c : cases) {
    auto s = Open(c.van);
    EXPECT_EQ(s->nbrImages, c.images) << c.what;
    EXPECT_EQ(s->shape.maxKnown != 0, c.images > 0) << c.what;
    EXPECT_DOUBLE_EQ(s->shape.maxDisplacement[0], c.largest) << c.what;
  }
}

TEST_F(VanShape, ImagesAreDrawnAsRecordedByDefaultAndScaledAboutTheReference) {
  auto s = Open(kThreeImages);
  EXPECT_EQ(s->shape.factor, 1.0);
  s->LoadImage(2);
  EXPECT_EQ(s->nodes[2].x, 0.3);
  EXPECT_EQ(s->nodes[2].z, 0.4);
  SCALE_MULTIPLIER = 2.0;
  s->ApplyScale();
  EXPECT_EQ(s->curImage, 2);
  EXPECT_DOUBLE_EQ(s->nodes[2].x, 0.6);
  EXPECT_DOUBLE_EQ(s->nodes[2].y, 1.0);
  EXPECT_DOUBLE_EQ(s->nodes[2].z, 0.8);
  s->Next();
  EXPECT_DOUBLE_EQ(s->nodes[1].y, -0.7);
  // Its displacement stays the recorded one at any scale.
  double d[3];
  ASSERT_TRUE(NodeDisplacement(*s, 1, d));
  EXPECT_DOUBLE_EQ(d[1], -0.35);
  // Back to true scale: the recorded values exactly.
  SCALE_MULTIPLIER = 1.0;
  s->ApplyScale();
  EXPECT_EQ(s->nodes[1].y, -0.35);
  // The largest displacement at P % of the size (diagonal sqrt 2).
  SCALE_KIND = SCALE_PERCENT;
  SCALE_PERCENT_OF_SIZE = 50.0;
  s->ApplyScale();
  s->LoadImage(2);
  const double k = 0.5 * std::sqrt(2.0) / 0.5;
  EXPECT_DOUBLE_EQ(s->shape.factor, k);
  EXPECT_DOUBLE_EQ(s->nodes[2].z, k * 0.4);
  // The same factor for every mode leaves a recording at true scale.
  SCALE_KIND = SCALE_SAME;
  SCALE_SAME_BASE = 30.0;
  s->ApplyScale();
  EXPECT_EQ(s->shape.factor, 1.0);
  EXPECT_EQ(s->nodes[2].z, 0.4);
  // The geometry (image 0) is the reference at any scale.
  auto g = Open(kThreeImages);
  SCALE_MULTIPLIER = 5.0;
  g->ApplyScale();
  EXPECT_EQ(g->curImage, 0);
  EXPECT_EQ(g->nodes[2].z, 0.0);
}

}  // namespace
