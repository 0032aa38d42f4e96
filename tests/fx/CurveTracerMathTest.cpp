// Curve tracers without a GPU: the generators' seed, the reveal count, sizes
// and colours of the revealed points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fx/CurveReveal.h"
#include "fx/CurveShapes.h"
#include "platform/crt/Rand.h"

namespace {

std::vector<BillboardVertex> Generated(int type) {
  const CurveSettings s = CurveSettings::LoadPreset(type);
  std::vector<BillboardVertex> points(s.particleCount);
  GenerateCurve(s, points.data(), s.particleCount);
  return points;
}

// The next two draws must be the first two of seed 1337, so a generator has to reseed and take no
// draw afterwards.
TEST(CurveShapes, EveryGeneratorRestartsTheSharedSequenceFromSeed1337) {
  crt::srand(1337);
  const int first = crt::rand();
  const int second = crt::rand();
  for (int type : {9, 10, 11}) {
    // Moves the shared sequence elsewhere first; a generator that did not reseed would then
    // continue from seed 4 and fail.
    crt::srand(4);
    crt::rand();
    Generated(type);
    EXPECT_EQ(crt::rand(), first) << "type " << type;
    EXPECT_EQ(crt::rand(), second) << "type " << type;
  }
}

TEST(CurveShapes, PointsLieOnTheClosedCurveWithThePresetSizeAndNoAlpha) {
  for (int type : {9, 10, 11}) {
    const std::vector<BillboardVertex> points = Generated(type);
    // Angle 0: every sine is 0, the curve starts at the origin.
    EXPECT_NEAR(points[0].position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(points[0].position.z, 0.0f, 1e-6f);
    for (const BillboardVertex& p : points) {
      EXPECT_EQ(p.size, D3DXVECTOR2(4, 2));
      EXPECT_EQ(p.color.w, 0.0f);
      EXPECT_LE(std::fabs(p.position.x), 3.5f);
      EXPECT_LE(std::fabs(p.position.y), 3.5f);
    }
  }
  // Type 9 at a quarter turn: x = 2.5 sin 90 + sin 90 sin 900 = 2.5.
  const std::vector<BillboardVertex> nine = Generated(9);
  // Index 2500 / 4 = 625 is exactly a quarter turn because the angle advances by 1/2500 of a turn
  // per point. sin 900 degrees equals sin 180, which is 0, so the second term vanishes and 2.5
  // remains.
  EXPECT_NEAR(nine[2500 / 4].position.x, 2.5f, 1e-4f);
  // The last point comes back close to the first: the curve is closed.
  EXPECT_NEAR(nine.back().position.x, nine.front().position.x, 0.2f);
  // Gradients from the first to the last point.
  EXPECT_NEAR(nine[0].color.x, 0.0803922f, 1e-7f);
  EXPECT_NEAR(Generated(11)[0].color.y, 0.1f, 1e-7f);
}

// Seed 8 is set again just before the call, so its first draw must still be waiting afterwards if
// nothing was consumed.
TEST(CurveShapes, TypesWithoutAGeneratorLeaveThePointsAndTheSequence) {
  CurveSettings s;  // type 12
  s.particleCount = 4;
  std::vector<BillboardVertex> points(4);
  crt::srand(8);
  const int first = crt::rand();
  crt::srand(8);
  GenerateCurve(s, points.data(), 4);
  EXPECT_EQ(crt::rand(), first);
  for (const BillboardVertex& p : points) EXPECT_EQ(p.position, D3DXVECTOR3(0, 0, 0));
}

TEST(CurveReveal, ATracerOf2500PointsAt16MsRevealsFor156FramesThenStartsOver) {
  std::vector<BillboardVertex> points = Generated(9);
  int active = 0;
  // Each call adds 16 points, so 156 calls reach 2496, the last multiple of 16 within 2500.
  for (int frame = 0; frame < 156; ++frame) RevealCurve(9, 16, frame * 16, points.data(), 2500, active);
  EXPECT_EQ(active, 2496);
  // 2496 + 16 = 2512 overshoots, and the count falls back to 0 instead of being clamped to 2500.
  // At this frame time the last four points therefore never show.
  RevealCurve(9, 16, 2496, points.data(), 2500, active);
  EXPECT_EQ(active, 0) << "2512 is past the end: the frame draws nothing";
  RevealCurve(9, 16, 2512, points.data(), 2500, active);
  EXPECT_EQ(active, 16);
}

struct StepCase {
  int type;
  std::int64_t frameMs;
  // Points expected on top of the 100 each case starts with.
  int added;
};

// Types 9 and 11 add one point per millisecond. Type 10 adds 1.5 and drops the fraction: 1 ms
// gives 1, 3 ms gives 4 (from 4.5) and 16 ms gives 24.
const StepCase kSteps[] = {
    {9, 0, 0}, {11, 0, 0}, {10, 0, 0}, {10, 1, 1}, {10, 3, 4}, {10, 16, 24}, {9, 17, 17}, {11, 33, 33},
};

TEST(CurveReveal, TheCountGrowsByTheFrameTimeTypeTenByOneAndAHalfTruncated) {
  for (const StepCase& c : kSteps) {
    std::vector<BillboardVertex> points(3000);
    // A start above zero tells adding to the count from overwriting it, and 3000 points leave
    // enough room that no case wraps.
    int active = 100;
    RevealCurve(c.type, c.frameMs, 5000, points.data(), 3000, active);
    EXPECT_EQ(active, 100 + c.added) << "type " << c.type << " dt " << c.frameMs;
  }
  std::vector<BillboardVertex> points(10);
  int active = 3;
  RevealCurve(12, 16, 0, points.data(), 10, active);
  EXPECT_EQ(active, 3) << "a type without updater does not reveal";
}

TEST(CurveReveal, NewestIsLargestOldestIsSmallestAndAlphaStaysZero) {
  for (int type : {9, 10, 11}) {
    std::vector<BillboardVertex> points = Generated(type);
    int active = 0;
    RevealCurve(type, 1000, 70000, points.data(), static_cast<int>(points.size()), active);
    ASSERT_GT(active, 1);
    if (type != 10) {
      EXPECT_FLOAT_EQ(points[0].size.x, 0.1f);
      EXPECT_FLOAT_EQ(points[0].size.y, 0.1f);
      // Size runs from 0.1 towards 5 as 0.1 + 4.9 * i / active, so the newest point stops one step
      // short of 5. With 1000 active points it is 4.9951, hence a tolerance of one step.
      EXPECT_NEAR(points[active - 1].size.x, 5.0f, 4.9f / active + 1e-5f);
    }
    for (int i = 0; i < active; ++i) {
      EXPECT_EQ(points[i].color.w, 0.0f);
      // Type 10 is left out because its wobble breaks the steady growth in size.
      if (type != 10 && i > 0) {
        EXPECT_GT(points[i].size.x, points[i - 1].size.x);
      }
    }
    // Points not yet revealed keep what the generator gave them.
    EXPECT_EQ(points[active].size, D3DXVECTOR2(4, 2));
  }
}

TEST(CurveReveal, TypeTenWobblesItsSpritesAroundTheGradientSize) {
  std::vector<BillboardVertex> points = Generated(10);
  int active = 0;
  const std::int64_t t = 65000;
  RevealCurve(10, 1000, t, points.data(), 3000, active);
  ASSERT_EQ(active, 1500);
  // Oldest point: angle 0, so width 0.1 + 0.6 and height 0.1 + 2 + 0.4.
  EXPECT_FLOAT_EQ(points[0].size.x, 0.7f);
  EXPECT_FLOAT_EQ(points[0].size.y, 2.5f);
  const int i = 1000;
  // The gradient spans the 1500 revealed points, not the 3000 in the buffer, so point 1000 sits at
  // f = 2/3 with a base size of about 3.367. At s = 65 the wobble angles are 65 and 78 radians,
  // giving a width near 5.62 and a height near 2.05.
  const double f = i / 1500.0, s = t / 1000.0;
  EXPECT_NEAR(points[i].size.x, 0.1 + 4.9 * f + 2 * std::sin(i * s * 0.001) + 0.6, 1e-4);
  EXPECT_NEAR(points[i].size.y, 0.1 + 4.9 * f + 2 * std::cos(i * s * 0.0012) + 0.4, 1e-4);
  EXPECT_NEAR(points[i].color.y, 0.00392157 + 0.0210784 * f, 1e-6);
}

}  // namespace
