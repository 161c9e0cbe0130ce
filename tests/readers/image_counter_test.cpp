// The image counter of a mode scene at the top of its range: brought back by
// whole periods, it shows the same shape and stays past the last image.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "readers/volume.h"
#include "readers_fixture.h"

using ovtest::ReaderTest;

namespace {

class ImageCounter : public ReaderTest {
 protected:
  std::unique_ptr<def_volvmo> Open() {
    const std::string vol = Put("frame.vol", ovtest::FrameVol());
    Put("frame.vmo", ovtest::FrameVmo());
    int status = -1;
    auto s = std::make_unique<def_volvmo>(vol.c_str(), status);
    EXPECT_EQ(status, 1);  // no configuration file
    return s;
  }
};

// Counters as after a very long play, each followed by several Next: the
// counter never passes 10^9 (the limit every part of the program counts on),
// never falls back to the last image or below (where the end of a play and
// the progress are judged), and the shape is the one of the unfolded count.
TEST_F(ImageCounter, NextAtTheTopOfTheRangeKeepsTheShapeAndStaysPastTheLastImage) {
  auto s = Open();
  ASSERT_EQ(s->nbrImages, 50);
  auto ref = Open();
  const long long starts[] = {999999999LL, 1000000000LL, INT_MAX - 2LL, INT_MAX - 1LL, INT_MAX};
  for (long long start : starts) {
    s->curImage = static_cast<int>(start);
    for (int k = 1; k <= 3; ++k) {
      s->Next();
      const int c = s->GetCurImage();
      EXPECT_LE(c, 1000000000) << start << " +" << k;
      EXPECT_GT(c, 50) << start << " +" << k;
      EXPECT_EQ(c % 50, (start + k) % 50) << start << " +" << k;
      ref->LoadImage(static_cast<int>((start + k) % 50));
      for (int i = 0; i < s->nbrNodes; ++i)
        EXPECT_NEAR(s->nodes[i].z, ref->nodes[i].z, 1e-12) << start << " +" << k << " node " << i;
    }
  }
}

}  // namespace
