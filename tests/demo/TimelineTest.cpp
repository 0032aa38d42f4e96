// The show's timeline: section boundaries, the end, and the first-entry
// actions that restart a section's scene exactly once.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "demo/Timeline.h"

namespace {

struct Flags {
  bool s1 = false, s2 = false, s3 = false, s4 = false, s6 = false;
  SectionEntryFlags View() { return {&s1, &s2, &s3, &s4, &s6}; }
};

TEST(Timeline, Boundaries) {
  struct Case {
    std::int64_t t;
    int section;
    bool over;
  };
  const Case cases[] = {
      {-5000, 0, false}, {-1, 0, false},     {0, 0, false},     {1, 1, false},
      {14169, 1, false}, {14170, 2, false},  {40999, 2, false}, {41000, 3, false},
      {54999, 3, false}, {55000, 4, false},  {81999, 4, false}, {82000, 5, false},
      {109799, 5, false}, {109800, 6, false}, {134999, 6, false}, {135000, 0, false},
      {135500, 0, false}, {136000, 0, false}, {136001, 0, true}, {INT64_MAX, 0, true},
      {INT64_MIN, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    Flags flags;
    const TimelineStep step = StepTimeline(c.t, flags.View());
    EXPECT_EQ(step.section, c.section);
    EXPECT_EQ(step.showOver, c.over);
    EXPECT_EQ(SectionAt(c.t), c.section);
  }
}

// Runs frames at the given times and lists (scene, camera) of every restart.
std::vector<std::pair<int, int>> Restarts(const std::vector<std::int64_t>& times, Flags& flags) {
  std::vector<std::pair<int, int>> out;
  for (std::int64_t t : times) {
    const TimelineStep step = StepTimeline(t, flags.View());
    if (step.restartScene >= 0) out.emplace_back(step.restartScene, step.cameraIndex);
  }
  return out;
}

TEST(Timeline, FirstEntryRestartsEachSceneOnceWithItsCamera) {
  Flags flags;
  const std::vector<std::int64_t> times = {0,     1,     500,   14170, 20000, 41000, 41001,
                                           55000, 60000, 82000, 90000, 109800, 120000, 135500};
  const std::vector<std::pair<int, int>> expected = {{2, 0}, {4, 0}, {3, 1}, {0, 0}, {1, 0}};
  EXPECT_EQ(Restarts(times, flags), expected);
  EXPECT_TRUE(flags.s1 && flags.s2 && flags.s3 && flags.s4 && flags.s6);
  // Running the show's times again restarts nothing: the flags are never reset.
  EXPECT_TRUE(Restarts(times, flags).empty());
}

TEST(Timeline, ElapsedZeroDoesNotEnterSectionOne) {
  Flags flags;
  EXPECT_TRUE(Restarts({0, 0}, flags).empty());
  EXPECT_FALSE(flags.s1);
  EXPECT_EQ(Restarts({1}, flags), (std::vector<std::pair<int, int>>{{2, 0}}));
}

TEST(Timeline, AStallSkippingASectionNeverRestartsItsScene) {
  Flags flags;
  // From section 2 straight into section 4: scene 0 restarts, scene 3 never.
  const std::vector<std::pair<int, int>> got = Restarts({20000, 56000, 60000, 45000}, flags);
  // 45000 is section 3 again (a clock that went back): its first entry runs then.
  const std::vector<std::pair<int, int>> expected = {{4, 0}, {0, 0}, {3, 1}};
  EXPECT_EQ(got, expected);

  Flags skipped;
  EXPECT_EQ(Restarts({20000, 56000, 100000, 136000}, skipped),
            (std::vector<std::pair<int, int>>{{4, 0}, {0, 0}}));
  EXPECT_FALSE(skipped.s3);
  EXPECT_FALSE(skipped.s6);
}

TEST(Timeline, SectionFiveHasNoEntryAction) {
  Flags flags;
  EXPECT_TRUE(Restarts({82000, 90000}, flags).empty());
  EXPECT_FALSE(flags.s1 || flags.s2 || flags.s3 || flags.s4 || flags.s6);
}

TEST(Timeline, TheEndLeavesTheFlagsAlone) {
  Flags flags;
  const TimelineStep step = StepTimeline(136001, flags.View());
  EXPECT_TRUE(step.showOver);
  EXPECT_EQ(step.restartScene, -1);
}

}  // namespace
