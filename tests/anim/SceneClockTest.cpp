/*
 * Drives a scene's camera clock with the virtual clock, so each switch can be checked to the
 * millisecond. A case moves time with At, lets AdvanceClock react, then reads the elapsed time,
 * camera index or frame number. The virtual clock is shared by the process, so the fixture sets it
 * before a case and disables it afterwards.
 */
#include "anim/SceneClock.h"

#include <gtest/gtest.h>

#include "platform/win32/Clock.h"

namespace {

class SceneClockTest : public testing::Test {
 protected:
  void SetUp() override { platform::SetVirtualClockMilliseconds(100000); }
  void TearDown() override { platform::DisableVirtualClock(); }
  void At(std::int64_t ms) { platform::SetVirtualClockMilliseconds(100000 + ms); }
};

TEST_F(SceneClockTest, ThreeCamerasTakeTurnsEveryDuration) {
  SceneClock clock;
  clock.duration = 5000;
  At(0);
  clock.RestartClockWith(3);
  // RestartClockWith itself steps to the next camera, so the index has to be set after it.
  clock.cameraIndex = 0;  // what the timeline sets after its restart
  struct Step {
    std::int64_t at;
    std::int32_t camera;
    std::int64_t elapsed;
  };
  // A switch falls exactly on the duration and restarts the elapsed time: 4990 is still camera 0,
  // 5000 is camera 1 at 0, and 15000 wraps from camera 2 to 0.
  for (const Step& s : {Step{10, 0, 10}, Step{4990, 0, 4990}, Step{5000, 1, 0}, Step{5010, 1, 10},
                        Step{9999, 1, 4999}, Step{10000, 2, 0}, Step{15000, 0, 0}, Step{15040, 0, 40}}) {
    At(s.at);
    EXPECT_EQ(clock.AdvanceClock(3), s.elapsed) << s.at;
    EXPECT_EQ(clock.cameraIndex, s.camera) << s.at;
  }
}

TEST_F(SceneClockTest, WithoutAnimationEveryAdvanceMovesTheCameraOn) {
  SceneClock clock;
  At(0);
  clock.RestartClockWith(2);
  EXPECT_EQ(clock.cameraIndex, 1);
  for (int frame = 0; frame < 4; ++frame) {
    At(16 * frame);
    EXPECT_EQ(clock.AdvanceClock(2), 0);
    // The restart left the index at 1, so the first advance wraps to 0.
    EXPECT_EQ(clock.cameraIndex, frame % 2 == 0 ? 0 : 1);
  }
  // One camera: it stays.
  SceneClock single;
  single.AdvanceClock(1);
  single.AdvanceClock(1);
  EXPECT_EQ(single.cameraIndex, 0);
}

TEST_F(SceneClockTest, FrameNumberAdvancesEvery40Ms) {
  SceneClock clock;
  // Longer than the last time tested, so no camera switch restarts the count.
  clock.duration = 100000;
  At(0);
  clock.RestartClockWith(1);
  for (std::int64_t ms : {0, 39, 40, 79, 80, 1000}) {
    At(ms);
    clock.AdvanceClock(1);
    EXPECT_EQ(clock.frameNumber, ms / 40) << ms;
  }
}

TEST_F(SceneClockTest, AnIndexOutsideTheListRestartsAtTheFirstCamera) {
  SceneClock clock;
  clock.cameraIndex = 7;
  // An index out of range is not wrapped by modulo: 7 gives 0, although 7 % 3 is 1.
  clock.RestartClockWith(3);
  EXPECT_EQ(clock.cameraIndex, 0);
  clock.cameraIndex = -4;
  clock.RestartClockWith(3);
  EXPECT_EQ(clock.cameraIndex, 0);
}

}  // namespace
