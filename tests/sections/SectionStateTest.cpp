// The sections on the headless device with a small show of their own: what
// each one leaves behind at the bounds of its tables, the tumble under a
// stall, the scene clocks restarted at each section's first frame only, and
// the switches of sections 5 and 6. Frames step the virtual clock, so the
// timer's frame time is real.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "demo/SectionSteps.h"
#include "fx/CurveTracer.h"
#include "fx/InstanceField.h"
#include "fx/ParticleSystem.h"
#include "platform/win32/Clock.h"
#include "scene/SceneLibrary.h"
#include "tests/demo/HeadlessShow.h"
#include "support/SmallShow.h"

namespace {

class SectionShow : public HeadlessShow {
 protected:
  void SetUp() override {
    HeadlessShow::SetUp();
    folder = std::make_unique<ShowFolder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(folder->ready()) << folder->error();
    ASSERT_TRUE(Start(160, 90));
  }
  void TearDown() override {
    HeadlessShow::TearDown();
    folder.reset();
  }

  // One pass of the main loop with the clock at show time `ms`.
  bool StepTo(std::int64_t ms) {
    platform::SetVirtualClockMicroseconds(ms * 1000);
    timer.Frame();
    EXPECT_EQ(timer.elapsedMs, ms);
    return demo.Frame();
  }

  Scene& SceneAt(int index) { return ShowScene(demo, index); }

  std::unique_ptr<ShowFolder> folder;
};

TEST_F(SectionShow, JupiterCutsJustAfterTheBar) {
  Scene& jupiter = SceneAt(2);
  ASSERT_EQ(jupiter.cameras.size(), 7u);
  StepTo(1000);
  EXPECT_EQ(jupiter.cameraIndex, 0);
  StepTo(1745);  // on the bar itself the camera of the frame before stays
  EXPECT_EQ(jupiter.cameraIndex, 0);
  StepTo(1746);
  EXPECT_EQ(jupiter.cameraIndex, 1);
  jupiter.cameraIndex = 5;  // whatever was there, the bound keeps it
  StepTo(3460);
  EXPECT_EQ(jupiter.cameraIndex, 5);
  StepTo(3461);
  EXPECT_EQ(jupiter.cameraIndex, 2);
  StepTo(10316);
  EXPECT_EQ(jupiter.cameraIndex, 6);
  StepTo(14170);  // section 2: nothing resets it
  EXPECT_EQ(jupiter.cameraIndex, 6);
}

TEST_F(SectionShow, SwarmModesKeepTheirValueOnEachBound) {
  StepTo(14000);
  demo.mengerSwarm->mode = 2;  // the section's first frame leaves the mode
  StepTo(14170);
  EXPECT_EQ(demo.mengerSwarm->mode, 2);
  const struct {
    std::int64_t t;
    int mode;
  } cases[] = {{14171, 0}, {27885, 0}, {27886, 1}, {31440, 1}, {31441, 2}, {34785, 2}, {34786, 3}, {40999, 3}};
  for (const auto& c : cases) {
    StepTo(c.t);
    EXPECT_EQ(demo.mengerSwarm->mode, c.mode) << c.t;
  }
}

TEST_F(SectionShow, AStallOfASecondTurnsTheSwarmAQuarterTurn) {
  StepTo(10000);
  EXPECT_EQ(demo.swarmAngle, 0.0f);  // only section 2 turns it
  StepTo(20000);
  const float before = demo.swarmAngle;
  EXPECT_GT(before, 0.0f);
  StepTo(21000);
  EXPECT_EQ(timer.frameDeltaMs, 1000);
  EXPECT_NEAR(demo.swarmAngle - before, 3.14159265f / 2.0f, 1e-3);
  const float after = demo.swarmAngle;
  StepTo(21000);  // a frame of 0 ms leaves it
  EXPECT_EQ(demo.swarmAngle, after);
  StepTo(60000);
  EXPECT_EQ(demo.swarmAngle, after);
  EXPECT_NEAR(demo.tracerAngle, 39000 * 0.0015707965f, 1e-3);  // the whole stall at once
  EXPECT_EQ(demo.boxAngle, 0.0f);
}

TEST_F(SectionShow, SceneClocksRestartAtEachSectionsFirstFrameOnly) {
  // Library indices: 0 alien, 1 balls, 2 jupiter, 3 blob, 4 greeble.
  const struct {
    std::int64_t t;
    int restarted;  // -1: none
    int camera;
  } frames[] = {{0, -1, 0},     {1, 2, 0},      {500, -1, 0},    {14170, 4, 0},  {20000, -1, 0},
                {41000, 3, 1},  {41500, -1, 1}, {55000, 0, 0},   {60000, -1, 0}, {82000, -1, 0},
                {90000, -1, 0}, {109800, 1, 0}, {115000, -1, 0}, {135000, -1, 0}};
  std::int64_t starts[5];
  for (int i = 0; i < 5; ++i) starts[i] = SceneAt(i).clockStart;
  for (const auto& f : frames) {
    StepTo(f.t);
    for (int i = 0; i < 5; ++i) {
      if (i == f.restarted) {
        EXPECT_EQ(SceneAt(i).clockStart, f.t) << "scene " << i << " at " << f.t;
        EXPECT_EQ(SceneAt(i).cameraIndex, f.camera) << "scene " << i << " at " << f.t;
        starts[i] = SceneAt(i).clockStart;
      } else {
        EXPECT_EQ(SceneAt(i).clockStart, starts[i]) << "scene " << i << " at " << f.t;
      }
    }
  }
}

TEST_F(SectionShow, BlobLeavesMode8AndSection4FollowsItsPhases) {
  StepTo(54990);
  EXPECT_EQ(demo.compositeMode, 8);  // what section 4's first copy uses
  const int set9 = demo.tracer9->activeCount;
  const int set10 = demo.tracer10->activeCount;
  const struct {
    std::int64_t t;
    int mode;          // after the frame: the second and last copies' mode
    bool tracer11Moves;
    bool tracer10Moves;
    bool tracer9Moves;
  } cases[] = {
      {55000, 11, false, false, false}, {55500, 15, false, false, false}, {56000, 15, true, false, false},
      {61499, 15, true, false, false},  {61500, 11, false, false, false}, {61600, 0, false, true, false},
      {68499, 0, false, true, false},   {68500, 11, false, false, false}, {68600, 11, false, false, true},
  };
  for (const auto& c : cases) {
    const int before[3] = {demo.tracer11->activeCount, demo.tracer10->activeCount, demo.tracer9->activeCount};
    StepTo(c.t);
    EXPECT_EQ(demo.compositeMode, c.mode) << c.t;
    EXPECT_EQ(demo.tracer11->activeCount != before[0], c.tracer11Moves) << c.t;
    EXPECT_EQ(demo.tracer10->activeCount != before[1], c.tracer10Moves) << c.t;
    EXPECT_EQ(demo.tracer9->activeCount != before[2], c.tracer9Moves) << c.t;
    // Each reveal starts where set-up left it, in the tracer's own phase.
    if (c.t < 61500) {
      EXPECT_EQ(demo.tracer10->activeCount, set10) << c.t;
    }
    if (c.t < 68500) {
      EXPECT_EQ(demo.tracer9->activeCount, set9) << c.t;
    }
  }
}

TEST_F(SectionShow, AlienSceneIsFirstUpdatedAfter68500) {
  StepTo(55000);
  StepTo(68500);
  EXPECT_EQ(SceneAt(0).clockElapsed, 0);  // restarted at 55000, not updated yet
  StepTo(68510);
  EXPECT_EQ(SceneAt(0).clockElapsed, 68510 - 55000);
}

TEST_F(SectionShow, BoxSwitchesAt96000ForTheNextStep) {
  StepTo(95000);
  StepTo(95999);
  const ParticleSettings& box = demo.boxParticles->settings;
  EXPECT_TRUE(box.boxEnabled);
  EXPECT_EQ(demo.compositeMode, 0);
  const bool gravityBefore = box.gravityEnabled;
  StepTo(96000);
  EXPECT_TRUE(gravityBefore);
  EXPECT_FALSE(box.boxEnabled);
  EXPECT_TRUE(box.attractorAEnabled);
  EXPECT_FALSE(box.attractorBEnabled);
  EXPECT_FALSE(box.gravityEnabled);
  EXPECT_EQ(demo.compositeMode, 4);
  const float ts = 96.0f;
  EXPECT_NEAR(box.attractorAPosition.x, 5 * std::sin(1.11f * ts), 1e-4);
  EXPECT_NEAR(box.attractorAPosition.y, 5 * std::sin(ts), 1e-4);
  EXPECT_NEAR(box.attractorAPosition.z, 5 * std::sin(1.22f * ts), 1e-4);
  EXPECT_NEAR(box.emitterPosition.x, 4 * std::sin(0.6f * ts) + 4 * std::sin(0.33f * ts), 1e-4);
  EXPECT_NEAR(box.emitterPosition.y, 3 * std::sin(1.2f * ts) + 3 * std::sin(0.66f * ts), 1e-4);
  EXPECT_NEAR(box.emitterPosition.z, 3 * std::sin(0.76f * ts) + 3 * std::sin(0.83f * ts), 1e-4);
  // The box stays off for the rest of the run, in section 6 too.
  StepTo(110000);
  EXPECT_FALSE(box.boxEnabled);
}

TEST_F(SectionShow, BeesUntil125800AndMode6From125700) {
  auto firstBee = [&] { return demo.beeParticles->particles[0].position; };
  const struct {
    std::int64_t t;
    bool beesMove;
    int mode;
  } cases[] = {{110000, true, 13}, {125699, true, 13}, {125700, true, 6},
               {125799, true, 6},  {125800, false, 6}, {130000, false, 6}};
  for (const auto& c : cases) {
    const D3DXVECTOR3 before = firstBee();
    StepTo(c.t);
    const D3DXVECTOR3 after = firstBee();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)) != 0, c.beesMove) << c.t;
    EXPECT_EQ(demo.compositeMode, c.mode) << c.t;
  }
}

}  // namespace
