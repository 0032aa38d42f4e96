// The sections' time tables at and around every bound: open ranges keep the
// previous value on the bound itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "demo/SectionSchedules.h"
#include "demo/SectionSteps.h"

namespace {

// A time in show milliseconds and the value the table must give there; kUnchanged means the table
// names no new value, so the section keeps the one it had.
struct ValueCase {
  std::int64_t t;
  int expected;
};

TEST(SectionSchedules, JupiterCamerasCutJustAfterEachBar) {
  // Each cut is probed on the bar and a millisecond either side where it matters: 1744 still gives
  // camera 0, 1745 gives kUnchanged and 1746 gives camera 1. Times outside the section, such as -1
  // and 14170, must also give kUnchanged.
  const ValueCase cases[] = {
      {0, kUnchanged},     {1, 0},     {1744, 0},   {1745, kUnchanged}, {1746, 1},
      {3459, 1},           {3460, kUnchanged},      {3461, 2},          {5175, kUnchanged},
      {5176, 3},           {6885, kUnchanged},      {6886, 4},          {8600, kUnchanged},
      {8601, 5},           {10315, kUnchanged},     {10316, 6},         {14169, 6},
      {14170, kUnchanged}, {-1, kUnchanged},
  };
  for (const ValueCase& c : cases) EXPECT_EQ(JupiterCameraAt(c.t), c.expected) << c.t;
}

TEST(SectionSchedules, SwarmModesChangeJustAfterEachBound) {
  const ValueCase cases[] = {
      {14170, kUnchanged}, {14171, 0}, {27884, 0}, {27885, kUnchanged}, {27886, 1}, {31440, kUnchanged},
      {31441, 2},          {34784, 2}, {34785, kUnchanged},             {34786, 3}, {40999, 3},
      {41000, kUnchanged},
  };
  for (const ValueCase& c : cases) EXPECT_EQ(SwarmModeAt(c.t), c.expected) << c.t;
}

TEST(SectionSchedules, TracerPhases) {
  struct Case {
    std::int64_t t;
    int tracer;
    int firstCopy;
    int lastCopy;
    bool scene;
    bool glow;
  };
  // The bounds 61500 and 68500 belong to neither neighbour: for that one millisecond the tracer
  // drops to 0 and the copy modes return to those of 55000.
  const Case cases[] = {
      {55000, 0, kUnchanged, 11, false, false},  // the section's first millisecond
      {55001, 0, kUnchanged, 15, false, false},
      {55500, 0, kUnchanged, 15, false, false},  // the first phase includes its end
      {55501, 11, 16, 15, false, false},
      {61499, 11, 16, 15, false, false},
      {61500, 0, kUnchanged, 11, false, false},
      {61501, 10, 16, 0, false, false},
      {68499, 10, 16, 0, false, false},
      {68500, 0, kUnchanged, 11, false, true},   // already the glow, no scene yet
      {68501, 9, 16, 11, true, true},
      {81999, 9, 16, 11, true, true},
  };
  for (const Case& c : cases) {
    const TracerPhase p = TracerPhaseAt(c.t);
    EXPECT_EQ(p.tracer, c.tracer) << c.t;
    // The swing has no column of its own because it is expected exactly when tracer 9 runs.
    EXPECT_EQ(p.eyeSwings, c.tracer == 9) << c.t;
    EXPECT_EQ(p.firstCopyMode, c.firstCopy) << c.t;
    EXPECT_EQ(p.lastCopyMode, c.lastCopy) << c.t;
    EXPECT_EQ(p.sceneDrawn, c.scene) << c.t;
    EXPECT_EQ(p.glow, c.glow) << c.t;
  }
}

// Unlike the open ranges above, these switches take effect on the bound itself, so 96000 already
// has the new values.
TEST(SectionSchedules, BoxAndBallsSwitches) {
  EXPECT_TRUE(BoxShownAt(95999));
  EXPECT_EQ(BoxCompositeModeAt(95999), 0);
  EXPECT_FALSE(BoxShownAt(96000));
  EXPECT_EQ(BoxCompositeModeAt(96000), 4);

  // The mode changes 100 ms before the bees go, so from 125700 to 125799 they are still shown, but
  // with mode 6.
  const struct {
    std::int64_t t;
    bool bees;
    int mode;
  } cases[] = {{109800, true, 13}, {125699, true, 13}, {125700, true, 6}, {125799, true, 6},
               {125800, false, 6}, {134999, false, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(BeesShownAt(c.t), c.bees) << c.t;
    EXPECT_EQ(BallsCompositeModeAt(c.t), c.mode) << c.t;
  }
}

TEST(SectionSteps, TumbleGrowsAQuarterTurnPerSecond) {
  EXPECT_FLOAT_EQ(AdvanceTumble(0.0f, 1000), 1.5707965f);
  EXPECT_EQ(AdvanceTumble(0.25f, 0), 0.25f);  // a frame of 0 ms leaves it
  // Compared exactly, so the step must stay a single float product added to the old angle; 16 ms
  // adds about 0.0251 radians.
  EXPECT_EQ(AdvanceTumble(1.0f, 16), 1.0f + 16.0f * 0.0015707965f);
}

TEST(SectionSteps, TumbleAppliesXThenYThenZ) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const float a = 0.9f;
  const D3DXMATRIX m = TumbleMatrix(identity, a);
  // Row vector (0, 1, 0): Rx(a) takes it to (0, cos a, sin a); Ry(a/2) and
  // Rz(a/3) follow.
  D3DXVECTOR3 v(0, std::cos(a), std::sin(a));
  const float b = a * 0.5f, c = a / 3.0f;
  v = D3DXVECTOR3(v.x * std::cos(b) + v.z * std::sin(b), v.y, -v.x * std::sin(b) + v.z * std::cos(b));
  v = D3DXVECTOR3(v.x * std::cos(c) - v.y * std::sin(c), v.x * std::sin(c) + v.y * std::cos(c), v.z);
  // With an identity world matrix, the second row of the result is the image of (0, 1, 0), which
  // is what v holds.
  EXPECT_NEAR(m._21, v.x, 1e-5);
  EXPECT_NEAR(m._22, v.y, 1e-5);
  EXPECT_NEAR(m._23, v.z, 1e-5);
  // A world matrix in front applies before the tumble.
  D3DXMATRIX shift;
  // The shift puts the origin at (0, 1, 0) and the tumble then turns it, giving a height of about
  // 0.69; in the opposite order _42 would stay 1.
  D3DXMatrixTranslation(&shift, 0, 1, 0);
  const D3DXMATRIX moved = TumbleMatrix(shift, a);
  EXPECT_NEAR(moved._42, v.y, 1e-5);
}

}  // namespace
