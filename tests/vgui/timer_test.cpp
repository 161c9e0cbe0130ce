// Repeating timers: re-armed after each tick with the same interval, unless
// the tick stopped or re-set them.
#include <functional>

#include "vgui_fixture.h"

namespace vh = vheadless;

namespace {

class ScriptedTimer : public vTimer {
 public:
  std::function<void(ScriptedTimer*)> onTick;
  int ticks = 0;
  void TimerTick() override {
    ++ticks;
    if (onTick) onTick(this);
  }
};

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { vh::Reset(); }
};

TEST_F(TimerTest, RepeatsWithTheSameIntervalUntilStopped) {
  ScriptedTimer t;
  EXPECT_FALSE(vh::TimerPending(&t));
  EXPECT_EQ(t.TimerSet(1), 0);
  EXPECT_TRUE(t.TimerRunning());
  EXPECT_EQ(vh::PendingInterval(&t), 1);
  EXPECT_EQ(vh::TickTimers(5), 5);
  EXPECT_EQ(t.ticks, 5);
  EXPECT_EQ(vh::PendingInterval(&t), 1);
  t.TimerStop();
  EXPECT_FALSE(t.TimerRunning());
  EXPECT_FALSE(vh::TimerPending(&t));
  EXPECT_EQ(vh::TickTimers(3), 0);
  EXPECT_EQ(t.ticks, 5);
}

TEST_F(TimerTest, SettingAgainReplacesThePendingTimeout) {
  ScriptedTimer t;
  t.TimerSet(1);
  t.TimerSet(201);
  EXPECT_EQ(vh::PendingTimers().size(), 1u);
  EXPECT_EQ(vh::PendingInterval(&t), 201);
  EXPECT_EQ(vh::TickTimers(1), 1);
  EXPECT_EQ(t.ticks, 1);
  EXPECT_EQ(t.TimerInterval(), 201);
}

TEST_F(TimerTest, ATickThatStopsOrResetsDecidesWhatFollows) {
  // The speed slider's pattern: stop, then set with the new period, inside a command.
  struct Case {
    const char* what;
    std::function<void(ScriptedTimer*)> onTick;
    bool pendingAfter;
    long intervalAfter;
  } cases[] = {
      {"nothing", nullptr, true, 1},
      {"stop", [](ScriptedTimer* t) { t->TimerStop(); }, false, -1},
      {"stop and set", [](ScriptedTimer* t) { t->TimerStop(); t->TimerSet(101); }, true, 101},
      {"set", [](ScriptedTimer* t) { t->TimerSet(3); }, true, 3},
  };
  for (const Case& c : cases) {
    vh::Reset();
    ScriptedTimer t;
    t.onTick = c.onTick;
    t.TimerSet(1);
    int before = vh::TimerScheduleCount();
    vh::TickTimers(1);
    EXPECT_EQ(vh::TimerPending(&t), c.pendingAfter) << c.what;
    EXPECT_EQ(vh::PendingInterval(&t), c.intervalAfter) << c.what;
    // Exactly one timeout is armed for a running timer: a re-set inside the
    // tick is not followed by a second re-arm with the old interval.
    EXPECT_LE(vh::TimerScheduleCount() - before, 1) << c.what;
    EXPECT_EQ(static_cast<int>(vh::PendingTimers().size()), c.pendingAfter ? 1 : 0) << c.what;
  }
}

TEST_F(TimerTest, ATimerDeletedDuringItsTickIsNotTouchedAgain) {
  auto* t = new ScriptedTimer;
  auto* other = new ScriptedTimer;
  t->onTick = [](ScriptedTimer* self) { delete self; };
  t->TimerSet(1);
  other->TimerSet(2);
  EXPECT_EQ(vh::TickTimers(2), 3);  // t once, other twice
  EXPECT_EQ(other->ticks, 2);
  EXPECT_EQ(vh::PendingTimers(), (std::vector<vTimer*>{other}));
  delete other;
  EXPECT_TRUE(vh::PendingTimers().empty());
}

TEST_F(TimerTest, ANegativeIntervalBecomesZero) {
  ScriptedTimer t;
  t.TimerSet(-5);
  EXPECT_EQ(t.TimerInterval(), 0);
  EXPECT_EQ(vh::PendingInterval(&t), 0);
}

}  // namespace
