// Animation files (.van): counting the images, reading them one at a time,
// jumping, wrapping around and re-opening the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "readers/volume.h"
#include "readers_fixture.h"

using ovtest::ReaderTest;

namespace {

// n images of the frame; image i lifts every node by i/10 along z.
std::string Images(int n, bool finalLineEnd = true) {
  std::string t;
  for (int i = 1; i <= n; ++i) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "0 0 %g\n1 0 %g\n0 1 %g\n", i / 10.0, i / 10.0, i / 10.0);
    t += buf;
  }
  if (!finalLineEnd && !t.empty()) t.pop_back();
  return t;
}

class AnimationTest : public ReaderTest {
 protected:
  // Opens the frame with the given animation text (nullptr: no .van file).
  std::unique_ptr<def_volvan> Open(const char* van, int& status) {
    vol_ = Put("frame.vol", ovtest::FrameVol());
    Put("frame.cfg", "_DIST 5000\n");
    if (van != nullptr) Put("frame.van", van);
    return std::make_unique<def_volvan>(vol_.c_str(), status);
  }
  std::string vol_;
};

struct CountCase {
  const char* label;
  std::string van;
  int images;
};

class ImageCount : public AnimationTest {
 protected:
  void Check(const CountCase& c);
};

void ImageCount::Check(const CountCase& c) {
  int st = -1;
  auto s = Open(c.van.c_str(), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(s->nbrImages, c.images);
  EXPECT_EQ(s->curImage, 0);
  // Counting does not move the nodes from the geometry.
  EXPECT_DOUBLE_EQ(s->nodes[1].x, 1.0);
  EXPECT_DOUBLE_EQ(s->nodes[1].z, 0.0);
}

std::vector<CountCase> CountCases() {
  const std::string crlf = ovfiles::WithCrlf(Images(3));
  std::string bad = Images(4);
  bad.replace(bad.find("0.3"), 3, "x.3");
  std::string garbage;
  for (int i = 0; i < 2048; ++i) garbage += static_cast<char>((i * 31 + 7) % 256);
  return {
      {"two_images", ovtest::FrameVan(), 2},
      {"two_and_a_half_images", Images(2) + "0 0 1\n1 0 1\n0 1", 2},
      {"final_line_end", Images(5), 5},
      {"no_final_line_end", Images(5, false), 4},
      {"crlf", crlf, 3},
      {"one_image_per_line", "0 0 0 1 0 0 0 1 0\n0 0 1 1 0 1 0 1 1\n", 2},
      {"not_a_number_in_image_3", bad, 2},
      {"empty", "", 0},
      {"only_white_space", " \n\t\n", 0},
      {"binary_garbage", garbage, 0},
      {"single_line_of_10_MB", std::string(10 * 1024 * 1024, '7'), 0},
  };
}

TEST_F(ImageCount, CountsCompleteImagesOnly) {
  for (const CountCase& c : CountCases()) {
    SCOPED_TRACE(c.label);
    Check(c);
  }
}

TEST_F(AnimationTest, NextReadsForwardAndWrapsToImage1) {
  int st = -1;
  auto s = Open(Images(3).c_str(), st);
  ASSERT_EQ(s->nbrImages, 3);
  for (int i = 1; i <= 3; ++i) {
    s->Next();
    EXPECT_EQ(s->curImage, i);
    EXPECT_NEAR(s->nodes[2].z, i / 10.0, 1e-12);
  }
  s->Next();
  EXPECT_EQ(s->curImage, 1);
  EXPECT_NEAR(s->nodes[0].z, 0.1, 1e-12);
  s->Next();
  EXPECT_EQ(s->curImage, 2);
  EXPECT_NEAR(s->nodes[1].z, 0.2, 1e-12);
}

TEST_F(AnimationTest, LoadImageClampsToTheImages) {
  int st = -1;
  auto s = Open(Images(4).c_str(), st);
  ASSERT_EQ(s->nbrImages, 4);
  const struct {
    int n, shown;
  } cases[] = {{2, 2}, {0, 1}, {-5, 1}, {14, 4}, {3, 3}, {1, 1}, {4, 4}, {2, 2}};
  for (const auto& c : cases) {
    s->LoadImage(c.n);
    EXPECT_EQ(s->curImage, c.shown) << c.n;
    EXPECT_NEAR(s->nodes[1].z, c.shown / 10.0, 1e-12) << c.n;
  }
}

TEST_F(AnimationTest, GoingBackReadsTheFileAgainFromTheStart) {
  int st = -1;
  auto s = Open(Images(3).c_str(), st);
  s->LoadImage(2);
  ASSERT_NEAR(s->nodes[0].z, 0.2, 1e-12);
  // The file is only ever read forward: new contents show after a restart.
  ovtest::WriteFile(dir_ / "frame.van", "9 9 1\n9 9 1\n9 9 1\n9 9 2\n9 9 2\n9 9 2\n");
  s->LoadImage(2);  // the current image again: re-opened and re-read
  EXPECT_EQ(s->curImage, 2);
  EXPECT_DOUBLE_EQ(s->nodes[0].x, 9.0);
  EXPECT_DOUBLE_EQ(s->nodes[0].z, 2.0);
  s->LoadImage(1);
  EXPECT_DOUBLE_EQ(s->nodes[2].z, 1.0);
}

TEST_F(AnimationTest, UnreadableValuesLeaveTheirCoordinates) {
  int st = -1;
  auto s = Open(Images(2).c_str(), st);
  ASSERT_EQ(s->nbrImages, 2);
  s->Next();
  ovtest::WriteFile(dir_ / "frame.van", "5 5 5\n5 oops 5\n");
  s->LoadImage(1);
  EXPECT_EQ(s->curImage, 1);
  EXPECT_DOUBLE_EQ(s->nodes[0].z, 5.0);
  EXPECT_DOUBLE_EQ(s->nodes[1].x, 5.0);
  EXPECT_DOUBLE_EQ(s->nodes[1].y, 0.0);  // left as it was
  EXPECT_DOUBLE_EQ(s->nodes[2].x, 0.0);
  EXPECT_NEAR(s->nodes[2].z, 0.1, 1e-12);
  s->Next();  // nothing left to read: curImage still advances
  EXPECT_EQ(s->curImage, 2);
  EXPECT_NEAR(s->nodes[2].z, 0.1, 1e-12);
}

}  // namespace

namespace {

struct RangeCase {
  const char* label;
  const char* value;
  double z;  // node P1's z in image 2 (it is 0 in image 1)
};

// Positions are drawn in single precision: a value it cannot hold leaves its
// coordinate as it was, like a value that cannot be read. The texts beyond
// the range still read as the largest float, so their image is counted.
TEST_F(AnimationTest, ValuesBeyondSinglePrecisionLeaveTheirCoordinates) {
  const RangeCase cases[] = {
      {"ordinary", "0.25", 0.25},
      {"large", "1e30", 1e30},
      {"largest_float", "3.4028234e38", 3.4028234e38},
      {"lowest_float", "-3.4028234e38", -3.4028234e38},
      {"just_beyond", "3.4028235e38", 0.0},
      {"just_below", "-3.4028235e38", 0.0},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string van = std::string("0 0 0\n1 0 0\n0 1 0\n0 0 ") + c.value + "\n1 0 0.1\n0 1 0.1\n";
    int st = -1;
    auto s = Open(van.c_str(), st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(s->nbrImages, 2);
    s->LoadImage(2);
    EXPECT_EQ(s->curImage, 2);
    EXPECT_EQ(s->nodes[0].z, c.z);
    EXPECT_NEAR(s->nodes[1].z, 0.1, 1e-12);  // the values after it are read as usual
  }
}

}  // namespace
