// The tempo map puts every sync time of the show on a downbeat, with the
// beats between spread evenly at a dance tempo.
#include <gtest/gtest.h>

#include "tests/music/ContentSyncTable.h"
#include "tools/assetgen/music/Arrangement.h"
#include "tools/assetgen/music/Composer.h"
#include "tools/assetgen/music/TempoMap.h"

namespace music_test {
namespace {

TEST(TempoMap, BeatsSpreadEvenlyBetweenAnchors) {
  music::TempoMap map({{0, 4}, {2000, 8}, {5000, 4}}, 120.0);
  EXPECT_DOUBLE_EQ(map.Seconds(0), 0.0);
  EXPECT_DOUBLE_EQ(map.Seconds(2), 1.0);
  EXPECT_DOUBLE_EQ(map.Seconds(4), 2.0);
  EXPECT_DOUBLE_EQ(map.Seconds(8), 3.5);       // 8 beats over 3000 ms
  EXPECT_DOUBLE_EQ(map.Seconds(12), 5.0);
  EXPECT_DOUBLE_EQ(map.Seconds(14), 6.0);      // the tail at 120 BPM
  EXPECT_DOUBLE_EQ(map.Seconds(20), 9.0);      // and on past the last beat
  EXPECT_EQ(map.BeatOfAnchor(5000), 12);
  EXPECT_EQ(map.BeatOfAnchor(4999), -1);
  EXPECT_DOUBLE_EQ(map.Bpm(1), 160.0);
  EXPECT_EQ(map.AnchorBeatBefore(3.5), 0);
  EXPECT_EQ(map.AnchorBeatBefore(4.0), 4);
  EXPECT_EQ(map.AnchorBeatBefore(30.0), 12);
}

TEST(Composer, PatternsRestartOnEveryAnchorAfterAShortBar) {
  // A 7-beat stretch (a bar of 4 and one of 3), then whole bars.
  music::TempoMap map({{0, 7}, {3500, 8}, {7500, 4}}, 120.0);
  music::Score score;
  music::Composer c(map, score);
  c.Drums(score.clap, 0, 15, "....x.......x...");
  std::vector<double> times;
  for (const music::Hit& h : score.clap) times.push_back(h.time);
  // Beats 2 and 4 of every bar: the bar of 3 has only its beat 2.
  EXPECT_EQ(times, (std::vector<double>{0.5, 1.5, 2.5, 4.0, 5.0, 6.0, 7.0}));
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

TEST(ShowTempoMap, TempoStaysNearTheDanceRange) {
  // 120-140 BPM wherever a whole number of beats fits; the two stretches that
  // cannot (5175-6885, 52900-55000) stay within a few BPM of it.
  music::TempoMap map = music::ShowTempoMap();
  const auto& anchors = map.Anchors();
  for (size_t i = 0; i + 1 < anchors.size(); ++i) {
    double bpm = map.Bpm(i);
    EXPECT_GE(bpm, 114.0) << "from " << anchors[i].ms;
    EXPECT_LE(bpm, 140.5) << "from " << anchors[i].ms;
  }
  EXPECT_GE(map.Seconds(map.TotalBeats()), music::kSilenceFromSeconds);
}

}  // namespace
}  // namespace music_test
