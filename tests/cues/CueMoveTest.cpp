// Built against a scratch cue list in which the drop and the acid drop have
// moved (MovedCues.h says from where to where): the demo's timeline, section
// schedules and fade keys, the music's tempo map and onsets, and the jupiter
// scene's last shot all follow, and nothing is left at the old times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "MovedCues.h"
#include "demo/SectionSchedules.h"
#include "demo/SpriteTable.h"
#include "demo/Timeline.h"
#include "show/Cues.h"
#include "tools/assetgen/music/Arrangement.h"
#include "tools/assetgen/music/SyncTable.h"
#include "tools/assetgen/scenes/Scenes.h"

namespace {

using moved::kAcidDropMsNow;
using moved::kAcidDropMsWas;
using moved::kDropMsNow;
using moved::kDropMsWas;

bool Near(double a, double b) { return std::fabs(a - b) < 1e-9; }

bool HasTime(const std::vector<double>& seconds, std::int64_t ms) {
  return std::any_of(seconds.begin(), seconds.end(), [&](double s) { return Near(s, cues::Seconds(ms)); });
}

// Every fade key of every show sprite.
std::vector<FadeKey> AllFadeKeys() {
  std::vector<FadeKey> keys;
  for (const SpriteSpec& spec : ShowSpriteSpecs()) keys.insert(keys.end(), spec.fadeKeys.begin(), spec.fadeKeys.end());
  return keys;
}

const SpriteSpec& Sprite(const char* member) {
  for (const SpriteSpec& spec : ShowSpriteSpecs())
    if (std::string(spec.name) == member) return spec;
  ADD_FAILURE() << "no sprite " << member;
  return ShowSpriteSpecs().front();
}

TEST(CueMove, TheScratchListIsTheOneBuiltIn) {
  EXPECT_EQ(cues::kDropMs, kDropMsNow);
  EXPECT_EQ(cues::kAcidDropMs, kAcidDropMsNow);
  EXPECT_NE(kDropMsNow, kDropMsWas);
  EXPECT_NE(kAcidDropMsNow, kAcidDropMsWas);
}

TEST(CueMove, TheTimelineFollowsTheDrop) {
  EXPECT_EQ(SectionAt(kDropMsNow - 1), 1);
  EXPECT_EQ(SectionAt(kDropMsNow), 2);
  EXPECT_EQ(SectionAt(std::min(kDropMsWas, kDropMsNow)), kDropMsWas < kDropMsNow ? 1 : 2);
  EXPECT_EQ(TimelineSections()[0].end, kDropMsNow);
  EXPECT_EQ(TimelineSections()[1].begin, kDropMsNow);
}

TEST(CueMove, TheSectionSchedulesFollow) {
  // The jupiter's last shot runs up to the new drop, the swarm starts after it.
  EXPECT_EQ(JupiterCameraAt(kDropMsNow - 1), 6);
  EXPECT_EQ(JupiterCameraAt(kDropMsNow), kUnchanged);
  EXPECT_EQ(SwarmModeAt(kDropMsNow), kUnchanged);
  EXPECT_EQ(SwarmModeAt(kDropMsNow + 1), 0);
  // The third tracer and the glow from the new acid drop.
  EXPECT_EQ(TracerPhaseAt(kAcidDropMsNow - 1).tracer, 10);
  EXPECT_EQ(TracerPhaseAt(kAcidDropMsNow).tracer, 0);
  EXPECT_TRUE(TracerPhaseAt(kAcidDropMsNow).glow);
  EXPECT_FALSE(TracerPhaseAt(kAcidDropMsNow - 1).glow);
  EXPECT_EQ(TracerPhaseAt(kAcidDropMsNow + 1).tracer, 9);
}

TEST(CueMove, TheFadeKeysFollow) {
  const auto dirt = Sprite("dirtSprite").fadeKeys;
  ASSERT_EQ(dirt.size(), 3u);
  EXPECT_EQ(dirt[0].start, kDropMsNow);
  EXPECT_EQ(dirt[2].start, kAcidDropMsNow);
  const auto radial = Sprite("radialSprite").fadeKeys;
  const auto startsAt = [&](std::int64_t ms) {
    return std::any_of(radial.begin(), radial.end(), [&](const FadeKey& k) { return k.start == ms; });
  };
  const auto endsAt = [&](std::int64_t ms) {
    return std::any_of(radial.begin(), radial.end(), [&](const FadeKey& k) { return k.end == ms; });
  };
  EXPECT_TRUE(endsAt(kDropMsNow));  // the ramp into the drop
  EXPECT_TRUE(startsAt(cues::RiserStartMs(kDropMsNow)));
  EXPECT_TRUE(startsAt(kAcidDropMsNow));  // the flash on the acid drop
  for (const FadeKey& k : AllFadeKeys()) {
    for (const std::int64_t was : {kDropMsWas, kAcidDropMsWas, cues::RiserStartMs(kDropMsWas)}) {
      EXPECT_NE(k.start, was) << k.start << ".." << k.end;
      EXPECT_NE(k.end, was) << k.start << ".." << k.end;
    }
  }
}

TEST(CueMove, TheTempoMapAnchorsFollow) {
  const music::TempoMap map = music::ShowTempoMap();
  for (const auto& [now, was] : {std::pair{kDropMsNow, kDropMsWas}, std::pair{kAcidDropMsNow, kAcidDropMsWas}}) {
    const int beat = map.BeatOfAnchor(now);
    ASSERT_GE(beat, 0) << now;
    EXPECT_TRUE(Near(map.Seconds(beat), cues::Seconds(now))) << now;
    EXPECT_EQ(map.BeatOfAnchor(was), -1) << was;
  }
  const auto& sync = music::SyncTimesMs();
  EXPECT_NE(std::find(sync.begin(), sync.end(), kDropMsNow), sync.end());
  EXPECT_EQ(std::find(sync.begin(), sync.end(), kDropMsWas), sync.end());
  const auto& ramps = music::RampsMs();
  EXPECT_NE(std::find(ramps.begin(), ramps.end(), std::pair{cues::RiserStartMs(kDropMsNow), kDropMsNow}),
            ramps.end());
}

TEST(CueMove, TheMusicsOnsetsFollow) {
  const music::TempoMap map = music::ShowTempoMap();
  const music::Score score = music::ComposeShow(map);
  // The hits of the drop and the acid drop land on the new times...
  EXPECT_TRUE(HasTime(score.impacts, kDropMsNow));
  EXPECT_TRUE(HasTime(score.impacts, kAcidDropMsNow));
  std::vector<double> crashes;
  for (const music::Hit& h : score.crash) crashes.push_back(h.time);
  EXPECT_TRUE(HasTime(crashes, kDropMsNow));
  EXPECT_TRUE(HasTime(crashes, kAcidDropMsNow));
  // ... and no hit or crash stays behind on the old ones.
  for (const std::int64_t was : {kDropMsWas, kAcidDropMsWas}) {
    EXPECT_FALSE(HasTime(score.impacts, was)) << was;
    EXPECT_FALSE(HasTime(crashes, was)) << was;
  }
  // The riser into the drop starts a riser's length before the new drop.
  std::vector<double> riserStarts;
  for (const music::Riser& r : score.risers) riserStarts.push_back(r.start);
  EXPECT_TRUE(HasTime(riserStarts, cues::RiserStartMs(kDropMsNow)));
  EXPECT_FALSE(HasTime(riserStarts, cues::RiserStartMs(kDropMsWas)));
}

TEST(CueMove, TheJupitersLastShotRunsToTheNewDrop) {
  const c4e::SceneDocument jupiter = assetgen::scenes::BuildJupiter();
  ASSERT_EQ(jupiter.cameras.size(), 7u);
  const c4e::Track& last = jupiter.cameras[6].track;
  ASSERT_FALSE(last.keys.empty());
  // A shot's keys run two frames (of 40 ms) past its end.
  EXPECT_EQ(last.keys.back().frame, kDropMsNow / 40 + 2);
}

}  // namespace
