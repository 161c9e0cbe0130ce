// The animation clock: ticks, the end of the animation, LOOP, the progress
// and speed sliders, and the counters of long-running mode scenes.
#include <climits>

#include "shell_fixture.h"

namespace shelltest {
namespace {

TEST_F(ShellTest, AnimationPlaysToItsLastImageAndStops) {
  Start();
  OpenAnimation(FrameWithImages(50));
  ASSERT_NE(s2, nullptr);
  ASSERT_EQ(s2->GetNbrImages(), 50);
  ASSERT_TRUE(vh::Click(CMD_START_STOP));
  EXPECT_EQ(_ANIME, 1);
  vh::TickTimers(49);
  EXPECT_EQ(s2->GetCurImage(), 49);
  EXPECT_EQ(_ANIME, 1);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), (49 * 100 - 100) / 49);
  vh::TickTimers(1);
  EXPECT_EQ(s2->GetCurImage(), 50);
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 0);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 100);
  vh::TickTimers(5);
  EXPECT_EQ(s2->GetCurImage(), 50);
  EXPECT_DOUBLE_EQ(s2->nodes[2].z, 50.0);
}

TEST_F(ShellTest, LoopedAnimationWrapsAndTheSliderFollows) {
  Start();
  OpenAnimation(FrameWithImages(50));
  ASSERT_TRUE(vh::Click(CMD_LOOP));
  EXPECT_EQ(LOOP, 1);
  vh::Click(CMD_START_STOP);
  vh::TickTimers(75);
  EXPECT_EQ(s2->GetCurImage(), 25);
  EXPECT_EQ(_ANIME, 1);
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 1);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), (25 * 100 - 100) / 49);
  // Releasing LOOP lets the animation stop at its next last image.
  vh::Click(CMD_LOOP);
  EXPECT_EQ(LOOP, 0);
  vh::TickTimers(40);
  EXPECT_EQ(s2->GetCurImage(), 50);
  EXPECT_EQ(_ANIME, 0);
}

class ModeScene : public ShellTest {
 protected:
  void OpenMode() {
    Start();
    std::string vol = dir.write("m.vol", FrameVol());
    dir.write("m.vmo", FrameVmo(2));
    OpenModal(vol);
    ASSERT_NE(s3, nullptr);
    ASSERT_EQ(s3->GetNbrImages(), 50);
  }
};

TEST_F(ModeScene, PlaysOnePeriodAndStops) {
  OpenMode();
  vh::Click(CMD_START_STOP);
  vh::TickTimers(60);
  EXPECT_EQ(s3->GetCurImage(), 50);
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 100);
}

// With LOOP the scene's counter goes on past the period; the slider shows
// the image within the period, as for an animation that wraps.
TEST_F(ModeScene, WithLoopTheSliderFollowsTheImageWithinThePeriod) {
  OpenMode();
  vh::Click(CMD_LOOP);
  vh::Click(CMD_START_STOP);
  vh::TickTimers(60);
  EXPECT_EQ(s3->GetCurImage(), 60);
  EXPECT_EQ(_ANIME, 1);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), (10 * 100 - 100) / 49);
  vh::TickTimers(40);  // image 100: the last of the second period
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 100);
  vh::TickTimers(1);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 0);
  EXPECT_EQ(_ANIME, 1);
}

// Started again at its last image, a mode plays one more period and stops,
// as an animation does (it starts over at image 1).
TEST_F(ModeScene, StartedAgainAtItsLastImageItPlaysOnePeriodAndStops) {
  OpenMode();
  vh::Click(CMD_START_STOP);
  vh::TickTimers(50);
  ASSERT_EQ(_ANIME, 0);
  vh::Click(CMD_START_STOP);
  vh::TickTimers(20);
  EXPECT_EQ(s3->GetCurImage(), 70);
  EXPECT_EQ(_ANIME, 1);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), (20 * 100 - 100) / 49);
  vh::TickTimers(30);
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 0);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 100);
  vh::TickTimers(5);
  EXPECT_EQ(s3->GetCurImage(), 100);
}

// After Load mode the new mode starts at its first image: the slider goes
// back to its left end, and so does the counter.
TEST_F(ModeScene, LoadModeBringsTheSliderBack) {
  OpenMode();
  vh::Click(CMD_START_STOP);
  vh::TickTimers(50);
  ASSERT_EQ(vh::ValueOf(CMD_PROGRESS), 100);
  vh::QueueReply("2");
  ASSERT_TRUE(vh::ChooseMenu(CMD_LOAD_MODE));
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 0);
  vh::TickTimers(1);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 0);
  EXPECT_EQ(s3->GetCurImage(), 0);
}

// The slider at its right end shows the last image and keeps it: the next
// tick does not move the slider, and Start plays one period from there.
TEST_F(ModeScene, TheSliderAtItsRightEndShowsTheLastImage) {
  OpenMode();
  ASSERT_TRUE(vh::SetSlider(CMD_PROGRESS, 100));
  EXPECT_EQ(s3->GetCurImage(), 50);
  vh::TickTimers(1);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 100);
  vh::Click(CMD_START_STOP);
  vh::TickTimers(49);
  EXPECT_EQ(_ANIME, 1);
  vh::TickTimers(1);
  EXPECT_EQ(_ANIME, 0);
}

TEST_F(ModeScene, CounterIsBroughtBackByWholePeriodsBeforeItOverflows) {
  OpenMode();
  vh::Click(CMD_START_STOP);
  s3->curImage = INT_MAX - 100;  // as after a very long run
  vh::TickTimers(1);
  const int c = s3->GetCurImage();
  EXPECT_GT(c, 50);
  EXPECT_LE(c, 150);
  EXPECT_EQ(c % 50, (INT_MAX - 99) % 50);
  EXPECT_EQ(_ANIME, 1);
  // The shape keeps following the phase.
  vh::TickTimers(1);
  const double z = s3->nodes[2].z;
  const int counter = s3->GetCurImage();
  s3->LoadImage(counter % 50);
  EXPECT_NEAR(s3->nodes[2].z, z, 1e-12);
  s3->curImage = counter;
  // The play ends at the last image of the period it is in.
  vh::TickTimers(200);
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(s3->GetCurImage() % 50, 0);
  EXPECT_GT(s3->GetCurImage(), 50);
}

// The counter has one folding rule, the scene's: a tick that runs through the
// top of the counter's range keeps the image within the period, so the
// slider and the end of the play are those the unfolded count would give.
TEST_F(ModeScene, ATickThroughTheTopOfTheCounterKeepsTheImageWithinThePeriod) {
  OpenMode();
  vh::Click(CMD_START_STOP);
  vh::TickTimers(50);
  ASSERT_EQ(_ANIME, 0);
  vh::Click(CMD_START_STOP);  // started again: it runs on past its last image
  vh::TickTimers(1);
  ASSERT_EQ(s3->GetCurImage(), 51);
  _N_SKIP_IMAGE = 9999;                 // 10,000 images a tick, each stepped
  const long long start = INT_MAX - 9997 - 20;  // as after a very long run
  s3->curImage = static_cast<int>(start);
  vh::TickTimers(1);
  EXPECT_EQ(_ANIME, 1);
  const int c = s3->GetCurImage();
  EXPECT_GT(c, 50);
  EXPECT_EQ(c % 50, (start + 10000) % 50);
  const long long image = (start + 10000 - 1) % 50 + 1;
  ASSERT_NE(image, 50);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), (image * 100 - 100) / 49);
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 1);
}

TEST_F(ModeScene, ProgressArithmeticDoesNotWrapAround) {
  OpenMode();
  vh::Click(CMD_LOOP);
  vh::Click(CMD_START_STOP);
  vh::TickTimers(25);
  const int shown = vh::ValueOf(CMD_PROGRESS);
  ASSERT_EQ(shown, (25 * 100 - 100) / 49);
  // 42949674 images: in 32-bit arithmetic (i * 100 - 100) wraps to 4, which
  // would put the slider at 0; it shows image 24 of the period.
  s3->curImage = 42949673;
  vh::TickTimers(1);
  ASSERT_EQ(s3->GetCurImage(), 42949674);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), (24 * 100 - 100) / 49);
  EXPECT_NE(vh::ValueOf(CMD_PROGRESS), shown);
}

TEST_F(ShellTest, ProgressSliderJumpsToItsImage) {
  Start();
  OpenAnimation(FrameWithImages(50));
  vh::Click(CMD_START_STOP);
  vh::TickTimers(2);
  ASSERT_TRUE(vh::SetSlider(CMD_PROGRESS, 37));
  EXPECT_EQ(s2->GetCurImage(), 19);
  EXPECT_DOUBLE_EQ(s2->nodes[2].z, 19.0);
  EXPECT_EQ(_ANIME, 0);
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 0);
  vh::TickTimers(1);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 36);
  EXPECT_EQ(s2->GetCurImage(), 19);
}

TEST_F(ShellTest, ProgressSliderEnds) {
  Start();
  OpenAnimation(FrameWithImages(50));
  vh::SetSlider(CMD_PROGRESS, 100);
  EXPECT_EQ(s2->GetCurImage(), 50);
  vh::SetSlider(CMD_PROGRESS, 0);
  EXPECT_EQ(s2->GetCurImage(), 1);
}

TEST_F(ShellTest, WithTwoImagesTheSliderFollowsButCannotBeDragged) {
  Start();
  OpenAnimation(FrameWithImages(2));
  ASSERT_EQ(s2->GetNbrImages(), 2);
  ASSERT_TRUE(vh::SetSlider(CMD_PROGRESS, 60));
  EXPECT_EQ(s2->GetCurImage(), 0);
  vh::Click(CMD_NEXT_FRAME);
  vh::Click(CMD_NEXT_FRAME);
  vh::TickTimers(1);
  EXPECT_EQ(s2->GetCurImage(), 2);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 100);
}

TEST_F(ShellTest, SpeedSliderSetsTheTimerPeriod) {
  Start();
  const int cases[][2] = {{0, 201}, {50, 101}, {99, 3}, {100, 1}, {10, 181}};
  for (const auto& c : cases) {
    ASSERT_TRUE(vh::SetSlider(CMD_SPEED, c[0]));
    EXPECT_EQ(vh::PendingInterval(win->animTimer), c[1]) << "speed " << c[0];
    EXPECT_EQ(win->animTimer->TimerInterval(), c[1]);
  }
}

TEST_F(ShellTest, TicksPresentOnlyWhatChanged) {
  Start();
  const int before = vh::PresentCount();
  vh::TickTimers(4);
  EXPECT_EQ(vh::PresentCount(), before) << "nothing drawn since the last present";
  // A display change made while stopped shows at the next tick.
  vh::Click(CMD_SHOW_MARKER);
  EXPECT_GT(ScreenPixelsNot({0, 0, 0}), 0);
  vh::TickTimers(1);
  EXPECT_EQ(ScreenPixelsNot({0, 0, 0}), 0);
  EXPECT_EQ(vh::PresentCount(), before + 1);
}

TEST_F(ShellTest, SkippedImagesCanPassTheLastImage) {
  Start();
  OpenAnimation(FrameWithImages(50));
  win->WindowCommand(CMD_SKIP_MORE, CMD_SKIP_MORE, KIND_BUTTON);  // 3 images a tick
  vh::Click(CMD_START_STOP);
  vh::TickTimers(17);  // 51 images: past 50 to image 1
  EXPECT_EQ(s2->GetCurImage(), 1);
  EXPECT_EQ(_ANIME, 1);
}

}  // namespace
}  // namespace shelltest
