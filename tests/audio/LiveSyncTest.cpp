// The program's audio path through a real sound server: a private PulseAudio
// with a null sink, nothing else playing. Five cold starts (device opened,
// a short load on silence, the music started, the show's Timer restarted):
// each time the show clock's zero must lie within 15 ms of the moment the
// server consumed the music's first frame, as recorded from the sink's
// monitor. And two starts from 30 s, as the player's --start makes them:
// the show's 30 s within the same bound of that frame being consumed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/Timer.h"
#include "platform/bass/Bass.h"
#include "platform/win32/Clock.h"
#include "support/PrivatePulse.h"

namespace {

constexpr double kToleranceMs = 15.0;

// The music started at `fromMs` (0, or a point the player's --start seeks
// to): the show on its Timer, as the player runs it. From 0 the Timer
// restarts after the play; after a seek the show ran on the virtual clock
// up to fromMs and the counter reads on from there.
struct StartUnderTest {
  std::int64_t fromMs = 0;
  int judgedStarts = 5;
};

void JudgeColdStarts(const StartUnderTest& start) {
  audio_test::MusicStart music;
  std::string error;
  ASSERT_TRUE(audio_test::DecodeMusicStart("data/music.mp3", music, error, start.fromMs)) << error;

  audio_test::PrivatePulse pulse;
  ASSERT_TRUE(pulse.Start(error)) << error;
  pulse.UseForThisProcess();
  audio_test::MonitorRecorder recorder;
  ASSERT_TRUE(recorder.Start(pulse.Server(), error)) << error;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // A cold start whose first music frames reached the server broken up (an
  // underrun on a starved machine leaves silence in them) cannot show where
  // the music began; it is reported and another start is made in its place.
  // Up to 2.4 tries a judged start: each takes about 2.5 s.
  int judged = 0;
  const int attempts = start.judgedStarts * 12 / 5;
  for (int attempt = 1; judged < start.judgedStarts && attempt <= attempts; ++attempt) {
    SCOPED_TRACE("cold start " + std::to_string(attempt) + " from " + std::to_string(start.fromMs) + " ms");
    const std::int64_t fromFrame = recorder.FramesSoFar();
    std::vector<double> zerosUs;  // host time of show time fromMs, by each reading
    std::vector<double> readUs;   // and the host time of that reading
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, L"data\\music.mp3", 0, 0, BASS_UNICODE);
    ASSERT_NE(stream, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the loading
    Timer timer;
    if (start.fromMs > 0) {
      // The seek: the Timer started on the virtual clock, which the skipped
      // frames moved on to fromMs.
      const std::int64_t originUs = platform::MonotonicMicroseconds();
      platform::SetVirtualClockMicroseconds(originUs);
      timer.Initialize();
      platform::SetVirtualClockMicroseconds(originUs + start.fromMs * 1000);
      bass::SetMusicStartMs(start.fromMs, originUs + start.fromMs * 1000);
      ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
      platform::DisableVirtualClock();
    } else {
      ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
      timer.Initialize();
    }
    const std::int64_t until = platform::MonotonicMicroseconds() + 1'000'000;
    for (std::int64_t now = 0; (now = platform::MonotonicMicroseconds()) < until;) {
      timer.Frame();
      // elapsedMs is whole milliseconds: the zero lies within the one after.
      if (timer.elapsedMs > start.fromMs) {
        zerosUs.push_back(static_cast<double>(now) - (timer.elapsedMs - start.fromMs) * 1000.0 - 500.0);
        readUs.push_back(static_cast<double>(now));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    BASS_Free();
    bass::SetMusicStartMs(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // nothing playing
    ASSERT_FALSE(zerosUs.empty());

    const std::vector<std::int16_t> recorded = recorder.Left();
    const std::int64_t onset = audio_test::FindOnset(recorded, fromFrame);
    ASSERT_GE(onset, 0) << "no music in the recording";
    const std::int64_t first = onset - music.onset;  // the music's first frame, in the recording
    // The recording really is the music from there, unbroken at least past
    // the onset. An underrun later breaks it up; the show rightly holds for
    // it, so only readings from before the first break are judged.
    const std::int64_t unbroken = audio_test::FirstDifference(recorded, first, music.left);
    const double consumedUs = recorder.FrameZeroMicroseconds() + static_cast<double>(first) * 1e6 / audio_test::kRate;
    const double brokenUs = consumedUs + static_cast<double>(unbroken) * 1e6 / audio_test::kRate;
    std::vector<double> before;
    for (std::size_t r = 0; r < zerosUs.size(); ++r) {
      if (readUs[r] < brokenUs) before.push_back(zerosUs[r]);
    }
    if (unbroken < music.onset + 2048 || before.size() < 5) {
      std::printf("cold start %d: the music reached the server broken up after %.1f ms; not judged\n", attempt,
                  static_cast<double>(unbroken) * 1e3 / audio_test::kRate);
      continue;
    }
    ++judged;
    // The median of those readings: one delayed by the scheduler between
    // its clock reading and the Timer's does not move it.
    std::nth_element(before.begin(), before.begin() + before.size() / 2, before.end());
    const double zeroMs = (before[before.size() / 2] - consumedUs) / 1000.0;
    const auto [low, high] = std::minmax_element(zerosUs.begin(), zerosUs.end());
    std::printf("cold start %d from %lld ms: show time %lld ms %+.1f ms from the server consuming that frame "
                "(%zu readings over %.0f ms unbroken; %+.1f .. %+.1f over the whole second)\n",
                attempt, static_cast<long long>(start.fromMs), static_cast<long long>(start.fromMs), zeroMs,
                before.size(), static_cast<double>(unbroken) * 1e3 / audio_test::kRate, (*low - consumedUs) / 1000.0,
                (*high - consumedUs) / 1000.0);
    EXPECT_LE(std::abs(zeroMs), kToleranceMs);
  }
  recorder.Stop();
  EXPECT_EQ(judged, start.judgedStarts) << "too many cold starts were broken up to judge";
}

TEST(LiveSyncTest, ShowZeroIsTheFirstMusicFrameTheServerConsumed) {
  ASSERT_TRUE(std::filesystem::exists("data/music.mp3")) << "the build makes data/music.mp3";
  JudgeColdStarts(StartUnderTest{0, 5});
}

// The player's --start: after the seek the show follows the music heard from
// there, as from a start at 0, not the real time that passes.
TEST(LiveSyncTest, AfterASeekTheShowFollowsTheMusicHeardFromThere) {
  ASSERT_TRUE(std::filesystem::exists("data/music.mp3")) << "the build makes data/music.mp3";
  JudgeColdStarts(StartUnderTest{30000, 2});
}

}  // namespace
