// Show intervals and fade keys: inclusive ends, the first key wins, the value
// ramps linearly and the last key's end is the last due millisecond.
#include <gtest/gtest.h>

#include <vector>

#include "fx/SpriteSchedule.h"

namespace {

TEST(SpriteSchedule, ShowIntervalsIncludeBothEnds) {
  const std::vector<ShowInterval> intervals = {{100, 200}, {500, 500}};
  struct Case {
    std::int64_t t;
    bool visible;
  };
  for (const Case c : {Case{99, false}, Case{100, true}, Case{150, true}, Case{200, true},
                       Case{201, false}, Case{500, true}, Case{501, false}, Case{-1, false}}) {
    EXPECT_EQ(AnyIntervalContains(intervals, c.t), c.visible) << c.t;
  }
  EXPECT_FALSE(AnyIntervalContains({}, 0));
}

TEST(SpriteSchedule, FirstMatchingKeyWinsAndRampsLinearly) {
  // The radial flash around the start of section 3 and the plain flash's
  // last beat overlapping the fade to white.
  const std::vector<FadeKey> radial = {{40000, 41000, 0.0f, 1.1f}, {41000, 41500, 1.0f, 0.0f}};
  const std::vector<FadeKey> flash = {{129700, 130200, 1.5f, 0.0f}, {130000, 135000, 0.0f, 1.5f}};
  struct Case {
    const std::vector<FadeKey>* keys;
    std::int64_t t;
    bool found;
    float value;
  };
  const Case cases[] = {
      {&radial, 39999, false, 0.0f},  {&radial, 40000, true, 0.0f},
      {&radial, 40500, true, 0.55f},  {&radial, 41000, true, 1.1f},
      {&radial, 41001, true, 0.998f}, {&radial, 41500, true, 0.0f},
      {&radial, 41501, false, 0.0f},  {&flash, 130000, true, 0.6f},
      {&flash, 130200, true, 0.0f},   {&flash, 130201, true, 0.0603f},
      {&flash, 135000, true, 1.5f},   {&flash, 135001, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const FadeKey* key = FindFadeKey(*c.keys, c.t);
    ASSERT_EQ(key != nullptr, c.found);
    if (key) {
      EXPECT_NEAR(FadeKeyValue(*key, c.t), c.value, 1e-4);
    }
  }
}

TEST(SpriteSchedule, DegenerateKeyGivesItsStartValue) {
  const FadeKey key{10, 10, 0.25f, 1.0f};
  EXPECT_EQ(FadeKeyValue(key, 10), 0.25f);
}

}  // namespace
