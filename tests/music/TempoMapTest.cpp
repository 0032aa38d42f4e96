// The tempo map puts every sync time of the show on a downbeat, with the
// beats between spread evenly at a dance tempo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/music/ContentSyncTable.h"
#include "tools/assetgen/music/Arrangement.h"
#include "tools/assetgen/music/Composer.h"
#include "tools/assetgen/music/TempoMap.h"

namespace music_test {
namespace {

TEST(TempoMap, ASingleStretchSpreadsItsBeatsEvenly) {
  music::TempoMap map({{0, 8}, {4000, 4}}, 120.0);
  for (int beat = 0; beat <= 8; ++beat) EXPECT_NEAR(map.Seconds(beat), 0.5 * beat, 1e-12) << beat;
  EXPECT_NEAR(map.Seconds(2.5), 1.25, 1e-12);
  EXPECT_NEAR(map.Seconds(14), 7.0, 1e-12);  // the tail at 120 BPM, on past its last beat
  EXPECT_NEAR(map.BpmAt(3.5), 120.0, 1e-9);
}

TEST(TempoMap, RampsThroughAnchorsAndStepsOnlyAtAJump) {
  // 120 BPM, then a stretch at 150 on average, then a jump to 100.
  music::TempoMap map({{0, 8}, {4000, 8}, {7200, 8, true}, {12000, 4}}, 120.0);
  for (auto [ms, beat] : {std::pair{0, 0}, {4000, 8}, {7200, 16}, {12000, 24}}) {
    EXPECT_EQ(map.BeatOfAnchor(ms), beat);
    EXPECT_NEAR(map.Seconds(beat) * 1000.0, ms, 1e-9);
  }
  EXPECT_EQ(map.BeatOfAnchor(4001), -1);
  // Through the ramp no beat is more than a few percent off its neighbour...
  double largest = 0.0;
  for (int beat = 1; beat < 16; ++beat) largest = std::max(largest, std::fabs(map.BpmAt(beat) / map.BpmAt(beat - 1) - 1.0));
  EXPECT_GT(largest, 0.0);
  EXPECT_LT(largest, 0.04);
  // ...but at the jump the tempo steps at once to the next stretch's own.
  EXPECT_NEAR(map.BpmAt(16), 100.0, 1e-9);
  EXPECT_NEAR(map.BpmAt(23.5), 100.0, 1e-9);
  EXPECT_EQ(map.AnchorBeatBefore(7.5), 0);
  EXPECT_EQ(map.AnchorBeatBefore(8.0), 8);
  EXPECT_EQ(map.AnchorBeatBefore(30.0), 24);
}

TEST(Composer, PatternsRestartOnEveryAnchorAfterAShortBar) {
  // A 7-beat stretch (a bar of 4 and one of 3), then whole bars.
  music::TempoMap map({{0, 7}, {3500, 8}, {7500, 4}}, 120.0);
  music::Score score;
  music::Composer c(map, score);
  c.Drums(score.clap, 0, 15, "....x.......x...");
  // Beats 2 and 4 of every bar: the bar of 3 has only its beat 2.
  const std::vector<double> expected = {0.5, 1.5, 2.5, 4.0, 5.0, 6.0, 7.0};
  ASSERT_EQ(score.clap.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(score.clap[i].time, expected[i], 1e-9) << i;
}

TEST(ShowTempoMap, EverySyncTimeIsADownbeat) {
  music::TempoMap map = music::ShowTempoMap();
  for (int64_t ms : kMusicEventsMs) {
    int beat = map.BeatOfAnchor(ms);
    ASSERT_GE(beat, 0) << ms << " ms is not an anchor";
    EXPECT_NEAR(map.Seconds(beat) * 1000.0, static_cast<double>(ms), 1e-6);
  }
  for (const auto& [start, downbeat] : kRampsMs) EXPECT_GE(map.BeatOfAnchor(downbeat), 0) << downbeat;
}

TEST(ShowTempoMap, TempoRampsWithinADanceRange) {
  // Beat to beat under 1 % but where a section starts behind a riser; the
  // swarm modes' spans force a swing up to about 146 BPM, the end of the
  // half-time part slows to about 113.
  music::TempoMap map = music::ShowTempoMap();
  const auto& anchors = map.Anchors();
  for (int beat = 0; beat < map.TotalBeats(); ++beat) {
    double bpm = map.BpmAt(beat);
    EXPECT_GE(bpm, 112.0) << "beat " << beat;
    EXPECT_LE(bpm, 147.0) << "beat " << beat;
    if (beat == 0) continue;
    bool jump = std::any_of(anchors.begin(), anchors.end(),
                            [&](const music::TempoAnchor& a) { return a.jump && map.BeatOfAnchor(a.ms) == beat; });
    if (!jump && beat < map.BeatOfAnchor(anchors.back().ms)) {
      EXPECT_LT(std::fabs(bpm / map.BpmAt(beat - 1) - 1.0), 0.01) << "beat " << beat;
    }
  }
  EXPECT_GE(map.Seconds(map.TotalBeats()), music::kSilenceFromSeconds);
}

}  // namespace
}  // namespace music_test
