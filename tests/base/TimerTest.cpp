/*
 * Drives Timer from the platform's virtual clock, so elapsed time, frame delta and both sine waves
 * can be checked against exact numbers. A test sets the clock, calls Initialize to fix the start
 * time, moves the clock on, calls Frame and then reads the timer's fields. The clock and the
 * counter switch are shared by the whole process, so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Timer.h"
#include "platform/win32/Clock.h"

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::DisableVirtualClock();
    platform::SetPerformanceCounterAvailable(true);
  }
};

TEST_F(TimerTest, StartsAtZeroWithBothWavesAtZero) {
  Timer timer;
  EXPECT_EQ(timer.elapsedMs, 0);
  // Starting on a boundary matters: 900 microseconds more still reads as the same millisecond.
  // From a start half a millisecond later, the same advance would cross into the next one and give
  // 1.
  platform::SetVirtualClockMicroseconds(123'456'000);  // on a millisecond boundary
  ASSERT_TRUE(timer.Initialize());
  platform::AdvanceVirtualClockMicroseconds(900);  // under a millisecond
  timer.Frame();
  EXPECT_EQ(timer.elapsedMs, 0);
  EXPECT_EQ(timer.sinFast, 0.0f);
  EXPECT_EQ(timer.sinSlow, 0.0f);
}

TEST_F(TimerTest, ElapsedAndDeltaComeFromTwoReadings) {
  Timer timer;
  platform::SetVirtualClockMilliseconds(10'000);
  timer.Initialize();
  // Every reading moves the clock on by 3 ms: Frame's first reading gives the
  // elapsed time, its second the frame delta and the next previousTime.
  platform::SetVirtualClockStepMicroseconds(3'000);
  // The first reading is 10020, so 20 ms have elapsed. The second is 10023, which is 23 ms after
  // the start.
  platform::SetVirtualClockMilliseconds(10'020);
  timer.Frame();
  EXPECT_EQ(timer.startTime, 10'000);
  EXPECT_EQ(timer.elapsedMs, 20);
  EXPECT_EQ(timer.frameDeltaMs, 23);
  EXPECT_EQ(timer.previousTime, 10'023);
  // The readings are now 10026 and 10029, so the delta is 10029 - 10023 = 6.
  timer.Frame();
  EXPECT_EQ(timer.elapsedMs, 26);
  EXPECT_EQ(timer.frameDeltaMs, 6);
}

TEST_F(TimerTest, WavesAreSingleFromEachStep) {
  Timer timer;
  platform::SetVirtualClockMilliseconds(0);
  timer.Initialize();
  for (std::int64_t ms : {1, 250, 1'500, 14'170, 136'000}) {
    platform::SetVirtualClockMilliseconds(ms);
    timer.Frame();
    // The exact comparisons below depend on rounding to float at the same points as the timer:
    // once for the seconds, then again for each product. The looser checks after them compare with
    // the unrounded formula.
    const float t = static_cast<float>(static_cast<double>(ms) / 1000.0);
    EXPECT_EQ(timer.sinFast, static_cast<float>(std::sin(static_cast<double>(static_cast<float>(t * 6.0)))));
    EXPECT_EQ(timer.sinSlow, static_cast<float>(std::sin(static_cast<double>(t * 0.6f))));
    EXPECT_NEAR(timer.sinFast, std::sin(6.0 * ms / 1000.0), 1e-4);
    EXPECT_NEAR(timer.sinSlow, std::sin(0.6 * ms / 1000.0), 1e-4);
  }
}

TEST_F(TimerTest, FallsBackToTheTickCountWithoutACounter) {
  platform::SetVirtualClockMilliseconds(77'000);
  platform::SetPerformanceCounterAvailable(false);
  EXPECT_EQ(ReadMillisecondClock(), 77'000);
  Timer timer;
  EXPECT_TRUE(timer.Initialize());
  // With the counter off, the tick count follows the same virtual clock: 77040 - 77000 = 40.
  platform::SetVirtualClockMilliseconds(77'040);
  timer.Frame();
  EXPECT_EQ(timer.elapsedMs, 40);
}

}  // namespace
