// Animation stepping: which scenes step, how many images per step, going back,
// the skip count, and very large skip counts.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>

#include "core_fixture.h"

using namespace coretest;

namespace {

// A scene that counts what the stepping does to it. It wraps like an
// animation scene (after its last image comes image 1) or, when `modal`,
// counts on like a mode scene whose shape repeats every nbrImages images.
class CountingScene : public def_scene {
 public:
  explicit CountingScene(int images, bool modal = false) : modal_(modal) { nbrImages = images; }
  void Next() override {
    ++nexts;
    if (nbrImages <= 0) return;
    if (modal_)
      ++curImage;
    else
      curImage = curImage >= nbrImages ? 1 : curImage + 1;
  }
  void LoadImage(int n) override {
    ++loads;
    lastLoad = n;
    curImage = n;
  }
  void Trace() override { ++traces; }
  // The image shown: what decides the picture.
  int Shown() const { return modal_ ? curImage % nbrImages : curImage; }

  long long nexts = 0;
  int loads = 0;
  int lastLoad = 0;
  int traces = 0;

 private:
  bool modal_;
};

}  // namespace

class Stepping : public GLFixture {};

TEST_F(Stepping, StoppedAnimationStepsNothingAndDrawsNothing) {
  CountingScene marker(0), model(20);
  Add_Scene(&marker);
  Add_Scene(&model);
  Frame();  // black
  const int traces = model.traces;
  Change_Couleur_Fond(15);  // a clear would now show white
  _N_SKIP_IMAGE = 4;
  anime();
  EXPECT_EQ(model.nexts, 0);
  EXPECT_EQ(model.traces, traces);
  EXPECT_EQ(marker.traces, traces);
  pixels_ = gl_->readPixels();
  EXPECT_EQ(NonBlack(), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Stepping, EachStepAdvancesSkipPlusOneImagesOfModelScenesOnly) {
  CountingScene marker(5), model(20);
  Add_Scene(&marker);
  Add_Scene(&model);
  model.curImage = 18;
  _N_SKIP_IMAGE = 4;
  start_anime();
  EXPECT_EQ(_ANIME, 1);
  Change_Couleur_Fond(4);
  anime();
  EXPECT_EQ(model.nexts, 5);
  EXPECT_EQ(model.GetCurImage(), 3);  // 19, 20, 1, 2, 3
  EXPECT_EQ(marker.nexts, 0);
  EXPECT_EQ(model.traces, 1);
  EXPECT_EQ(marker.traces, 1);
  pixels_ = gl_->readPixels();
  EXPECT_EQ(Count(Hue::Red), 160 * 120);  // the step redrew

  SetMultiView();
  _N_SKIP_IMAGE = 0;
  anime();
  EXPECT_EQ(model.nexts, 6);
  EXPECT_EQ(model.traces, 5);  // four views
  EXPECT_EQ(_ANIME, 1);
  stop_anime();
  EXPECT_EQ(_ANIME, 0);
}

TEST_F(Stepping, NegativeSkipGivesNoNextButStillRedraws) {
  CountingScene marker(0), model(20);
  Add_Scene(&marker);
  Add_Scene(&model);
  start_anime();
  for (int skip : {-1, -5, INT_MIN}) {
    _N_SKIP_IMAGE = skip;
    anime();
  }
  EXPECT_EQ(model.nexts, 0);
  EXPECT_EQ(model.traces, 3);
}

TEST_F(Stepping, OnlyTheMarkerRedrawsWithoutStepping) {
  CountingScene marker(3);
  Add_Scene(&marker);
  start_anime();
  anime();
  image_suivante();
  image_precedente();
  EXPECT_EQ(marker.nexts, 0);
  EXPECT_EQ(marker.loads, 0);
  EXPECT_EQ(marker.traces, 3);
  EXPECT_EQ(_ANIME, 0);
}

TEST_F(Stepping, NextImageStepsOnceAndStops) {
  CountingScene marker(0), model(20);
  Add_Scene(&marker);
  Add_Scene(&model);
  _N_SKIP_IMAGE = 6;
  start_anime();
  image_suivante();
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(model.nexts, 1);
  EXPECT_EQ(model.GetCurImage(), 1);
  EXPECT_EQ(model.traces, 1);
}

TEST_F(Stepping, PreviousImageLoadsTheOneBeforeButNotBeforeTheFirst) {
  CountingScene marker(0), model(20);
  Add_Scene(&marker);
  Add_Scene(&model);
  struct Case {
    int from;
    int loads;
    int to;
  };
  const Case cases[] = {{5, 1, 4}, {2, 1, 1}, {1, 0, 1}, {0, 0, 0}, {-3, 0, -3}};
  for (const Case& c : cases) {
    model.curImage = c.from;
    model.loads = 0;
    const int traces = model.traces;
    start_anime();
    image_precedente();
    EXPECT_EQ(_ANIME, 0) << c.from;
    EXPECT_EQ(model.loads, c.loads) << c.from;
    EXPECT_EQ(model.GetCurImage(), c.to) << c.from;
    EXPECT_EQ(model.traces, traces + 1) << c.from;
  }
  EXPECT_EQ(model.nexts, 0);
}

TEST(SkipCount, StepsOfTwoFlooredAtZeroAndSaturated) {
  struct Case {
    int from;
    bool plus;
    int to;
  };
  const Case cases[] = {{0, true, 2},        {2, true, 4},         {0, false, 0},
                        {1, false, 0},       {3, false, 1},        {4, false, 2},
                        {-7, false, 0},      {INT_MAX - 2, true, INT_MAX},
                        {INT_MAX - 1, true, INT_MAX}, {INT_MAX, true, INT_MAX}};
  for (const Case& c : cases) {
    _N_SKIP_IMAGE = c.from;
    c.plus ? skip_image_plus() : skip_image_moins();
    EXPECT_EQ(_N_SKIP_IMAGE, c.to) << c.from << (c.plus ? " plus" : " moins");
  }
  _N_SKIP_IMAGE = 0;
}

// Counts of up to 10,000 images a step are stepped one by one; beyond that the
// step ends on the image the full count would show, in bounded work.
TEST_F(Stepping, HugeSkipCountsShowTheSameImageInBoundedWork) {
  struct Case {
    int images;
    bool modal;
    int start;
    int skip;
  };
  const Case cases[] = {
      {7, false, 3, INT_MAX},  {7, true, 3, INT_MAX},   {20, false, 18, INT_MAX - 1},
      {50, true, 0, INT_MAX},  {7, false, 0, 10000},    {50, true, 49, 123456789},
      {7, false, 2, 9999},     {1, false, 1, INT_MAX},  {7, false, 0, 10499},
      {7, true, 0, 10499},
  };
  for (const Case& c : cases) {
    CountingScene marker(0), model(c.images, c.modal);
    n_scene = 0;
    Add_Scene(&marker);
    Add_Scene(&model);
    model.curImage = c.start;
    _N_SKIP_IMAGE = c.skip;
    start_anime();
    anime();

    const long long n = static_cast<long long>(c.skip) + 1;
    const long long period = c.images;
    if (c.modal) {
      EXPECT_EQ(model.Shown(), (c.start + n) % period) << c.skip;
    } else {
      const long long first = c.start >= 1 ? c.start - 1 : -1;
      EXPECT_EQ(model.GetCurImage(), (first + n) % period + 1) << c.skip;
    }
    if (n <= 10000)
      EXPECT_EQ(model.nexts, n) << c.skip;
    else
      EXPECT_LE(model.nexts, period) << c.skip;
    EXPECT_GE(model.GetCurImage(), 0);
    EXPECT_EQ(model.traces, 1);
  }
}

TEST_F(Stepping, HugeSkipOnASceneWithoutImagesEndsAtOnce) {
  CountingScene marker(0), still(0);
  Add_Scene(&marker);
  Add_Scene(&still);
  _N_SKIP_IMAGE = INT_MAX;
  start_anime();
  anime();
  EXPECT_LE(still.nexts, 1);
  EXPECT_EQ(still.GetCurImage(), 0);
  // Ordinary counts are still given in full.
  const long long before = still.nexts;
  _N_SKIP_IMAGE = 8;
  anime();
  EXPECT_EQ(still.nexts - before, 9);
}

// The one folding rule for image counts: counts up to the limit stay, larger
// ones go back by whole periods to floor + 1 ... floor + period.
TEST(ImageCounts, FoldTable) {
  struct Case {
    long long count, period, limit, floor, folded;
  };
  const Case cases[] = {
      {10000, 7, 10000, 0, 10000},     // at the limit: stays
      {10001, 7, 10000, 0, 5},         // 10001 = 1428 * 7 + 5
      {10003, 7, 10000, 0, 7},         // a multiple of the period: the period itself
      {10004, 7, 10000, 0, 1},
      {INT_MAX + 1LL, 50, 10000, 0, 48},
      {12345, 20000, 10000, 0, 12345},  // within the first period: nothing to fold
      {1000000001, 50, 1000000000, 50, 51},
      {1000000000, 50, 1000000000, 50, 1000000000},
      {INT_MAX, 50, 1000000000, 50, 97},  // 2147483647 = 42949672 * 50 + 47
      {INT_MAX + 3LL, 50, 1000000000, 50, 100},
      {-5, 50, 1000000000, 50, -5},       // below the limit: stays
      {1000000001, 0, 1000000000, 0, 1000000001},  // without a period: stays
      {75, 50, 60, 50, 75},               // already within floor + 1 ... floor + period
  };
  for (const Case& c : cases)
    EXPECT_EQ(FoldImageCount(c.count, c.period, c.limit, c.floor), c.folded)
        << c.count << " period " << c.period << " limit " << c.limit << " floor " << c.floor;
}

// A counter: folded above the period while two periods fit in an int, always
// an int, the same picture (same remainder) whenever it is folded.
TEST(ImageCounts, CounterFoldsPastThePeriodAndFitsInAnInt) {
  struct Case {
    long long counter;
    int period;
    int folded;
  };
  const Case cases[] = {
      {1000000000, 50, 1000000000},       {1000000001, 50, 51},
      {INT_MAX + 1LL, 50, 98},            {4LL * INT_MAX, 50, 88},
      {1500000000, 1200000000, 300000000},  // 2 periods would not fit: 1 ... period
      {INT_MAX + 10LL, 0, INT_MAX},       // no period: clamped
      {-3, 50, -3},                       {LLONG_MIN / 2, 50, INT_MIN},
  };
  for (const Case& c : cases) {
    const int f = FoldImageCounter(c.counter, c.period);
    EXPECT_EQ(f, c.folded) << c.counter << " period " << c.period;
    if (c.period > 0 && c.counter > 1000000000) {
      EXPECT_EQ((c.counter - f) % c.period, 0) << c.counter;
    }
  }
}

// Save animation's way back: a mode scene keeps the unreduced number as its
// counter, an animation scene the image it loaded.
TEST(ImageCounts, ReturnToImageKeepsTheModeCounter) {
  CountingScene modal(50, true), van(20);
  // CountingScene's LoadImage keeps the number; a mode scene's reduces it.
  ReturnToImage(modal, 137, true);
  EXPECT_EQ(modal.lastLoad, 137);
  EXPECT_EQ(modal.GetCurImage(), 137);
  modal.curImage = 0;
  ReturnToImage(modal, INT_MAX, true);
  EXPECT_EQ(modal.GetCurImage(), 97);
  ReturnToImage(van, 12, false);
  EXPECT_EQ(van.lastLoad, 12);
  EXPECT_EQ(van.GetCurImage(), 12);
}
