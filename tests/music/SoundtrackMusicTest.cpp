// The soundtrack as music, measured on the decoded file: hits that stand
// out, quiet sections that let the drops hit, a tempo that ramps inside the
// grooves instead of lurching, and a low end that small speakers can play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/music/ContentSyncTable.h"
#include "tests/music/ShowTrack.h"
#include "tests/music/TrackMeasures.h"

namespace music_test {
namespace {

// Stretches with a steady groove: the drop and the swarm modes, the
// half-time part, the acid drop, the driving groove, the finale. Each ends
// before the bar of the next riser.
struct Groove {
  double fromMs, toMs;
};
const Groove kGrooves[] = {{14170, 38900}, {41000, 54000}, {68500, 79900}, {82000, 96000}, {109800, 129700}};

class SoundtrackMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    track_ = LoadShowTrack();
    ASSERT_NE(track_, nullptr);
    mono_ = Mono(pcm());
  }
  const music::StereoBuffer& pcm() const { return track_->decoded.pcm; }

  const ShowTrack* track_ = nullptr;
  std::vector<float> mono_;
};

TEST_F(SoundtrackMusic, EverySyncHitStandsThreeDbOverTheBarBefore) {
  // Short-term loudness of the hit's first 150 ms against the loudest
  // 150 ms of the bar before it (leaving out that bar's own downbeat, which
  // in the intro is the previous hit).
  const KWeighted k(pcm());
  std::vector<double> prominence;
  for (int64_t ms : kMusicEventsMs) {
    // Nothing comes before the first hit; 55500 is the break's entry, a
    // beat after the hit that opens it.
    if (ms == 0 || ms == 55500) continue;
    double t = static_cast<double>(ms);
    double hit = k.Lufs(t, t + 150.0);
    double before = k.LoudestLufs(t - 1500.0, t - 150.0, 150.0);
    EXPECT_GE(hit - before, 3.0) << "hit at " << ms << " ms: " << hit << " LUFS against " << before;
    prominence.push_back(hit - before);
    std::printf("hit %6lld ms: %+.1f dB\n", static_cast<long long>(ms), hit - before);
  }
  std::sort(prominence.begin(), prominence.end());
  std::printf("hit prominence: least %+.1f dB, median %+.1f dB\n", prominence.front(),
              prominence[prominence.size() / 2]);
}

TEST_F(SoundtrackMusic, QuietSectionsSitFourToSixLuUnderTheDrops) {
  const Groove drops[] = {{14170, 40000}, {68500, 81000}, {82000, 96000}, {109800, 129700}};
  double sum = 0.0;
  for (const Groove& d : drops) {
    double lufs = SectionLufs(pcm(), d.fromMs, d.toMs);
    std::printf("drop %6.0f-%6.0f ms: %.1f LUFS\n", d.fromMs, d.toMs, lufs);
    sum += lufs;
  }
  const double dropLufs = sum / std::size(drops);
  struct Quiet {
    const char* name;
    double fromMs, toMs;
  };
  const Quiet quiet[] = {{"intro", 0, 13170}, {"break", 55000, 68500}, {"breakdown", 96000, 109800}};
  for (const Quiet& q : quiet) {
    double under = dropLufs - SectionLufs(pcm(), q.fromMs, q.toMs);
    EXPECT_GE(under, 4.0) << q.name;
    EXPECT_LE(under, 6.0) << q.name;
    std::printf("%s: %.1f LU under the drops (%.1f LUFS)\n", q.name, under, dropLufs);
  }
}

TEST_F(SoundtrackMusic, TempoRampsSmoothlyInsideEveryGroove) {
  // The beats as heard: each interval within 1 % of the one before. The
  // half-time part's kick repeats by the bar, so there it is bar to bar:
  // within 4 %, what 1 % a beat adds up to over a bar.
  struct Case {
    Groove groove;
    int beatsApart;
    double limit;
  };
  const Case cases[] = {{kGrooves[0], 1, 0.01}, {{41000, 52900}, 4, 0.04}, {kGrooves[2], 1, 0.01},
                        {kGrooves[3], 1, 0.01}, {kGrooves[4], 1, 0.01}};
  for (const Case& c : cases) {
    const Groove& g = c.groove;
    std::vector<double> beats = TrackStrikes(mono_, g.fromMs, g.toMs, c.beatsApart);
    ASSERT_GT(beats.size(), 5u) << "groove at " << g.fromMs;
    TempoStep step = LargestTempoStep(beats);
    EXPECT_LT(step.change, c.limit) << "groove " << g.fromMs << "-" << g.toMs << ": the tempo steps by "
                                    << 100.0 * step.change << " % at " << step.atMs << " ms";
    double beat = c.beatsApart * 60000.0;
    double first = beat / (beats[1] - beats[0]), last = beat / (beats.back() - beats[beats.size() - 2]);
    std::printf("groove %6.0f-%6.0f ms: %zu strikes, %.1f -> %.1f BPM, largest step %.2f %% at %.0f ms\n",
                g.fromMs, g.toMs, beats.size(), first, last, 100.0 * step.change, step.atMs);
  }
}

TEST_F(SoundtrackMusic, AtMostFortyFivePercentOfTheGroovesEnergyIsBelow100Hz) {
  for (const Groove& g : kGrooves) {
    double share = EnergyShareBelow(mono_, g.fromMs, g.toMs, 100.0);
    EXPECT_LE(share, 0.45) << "groove " << g.fromMs << "-" << g.toMs;
    std::printf("groove %6.0f-%6.0f ms: %.1f %% of the energy below 100 Hz\n", g.fromMs, g.toMs, 100.0 * share);
  }
}

}  // namespace
}  // namespace music_test
