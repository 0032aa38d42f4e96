// The soundtrack file as the player meets it: format, length, timing against
// the show's sync points, level, and the end in silence.
#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/music/ContentSyncTable.h"
#include "tests/music/Onsets.h"
#include "tests/music/ShowTrack.h"

namespace music_test {
namespace {

constexpr int kRate = 44100;

size_t Frame(double ms) { return static_cast<size_t>(std::llround(ms * kRate / 1000.0)); }

// RMS level in dBFS of the mono mix over [fromMs, toMs).
double RmsDb(const std::vector<float>& mono, double fromMs, double toMs) {
  double sum = 0.0;
  size_t a = Frame(fromMs), b = std::min(Frame(toMs), mono.size());
  for (size_t n = a; n < b; ++n) sum += static_cast<double>(mono[n]) * mono[n];
  return 10.0 * std::log10(sum / std::max<size_t>(1, b - a) + 1e-20);
}

class SoundtrackFile : public ::testing::Test {
 protected:
  void SetUp() override {
    track_ = LoadShowTrack();
    ASSERT_NE(track_, nullptr);
    mono_ = Mono(track_->decoded.pcm);
  }
  const music::StereoBuffer& pcm() const { return track_->decoded.pcm; }

  const ShowTrack* track_ = nullptr;
  std::vector<float> mono_;
};

TEST_F(SoundtrackFile, IsStereo44kMp3At192kbpsOrMoreWithGaplessTag) {
  const std::vector<uint8_t>& f = track_->mp3;
  ASSERT_GT(f.size(), 4096u);
  // The first frame: MPEG-1 Layer III at 44.1 kHz, carrying the Info/LAME tag
  // (encoder delay and padding) after the 32-byte stereo side info.
  ASSERT_EQ(f[0], 0xFF);
  ASSERT_EQ(f[1] & 0xFE, 0xFA) << "not MPEG-1 Layer III";
  EXPECT_EQ((f[2] >> 2) & 3, 0) << "not 44.1 kHz";
  EXPECT_NE(f[3] >> 6, 3) << "mono";
  const char* tag = reinterpret_cast<const char*>(f.data() + 36);
  EXPECT_TRUE(std::memcmp(tag, "Info", 4) == 0 || std::memcmp(tag, "Xing", 4) == 0) << "no gapless tag";
  EXPECT_EQ(std::memcmp(tag + 120, "LAME", 4), 0) << "no LAME extension with the encoder delay";
  // Every following frame header: a bit rate of 192 kbit/s or more.
  static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  auto frameBytes = [&](size_t at) {
    int kbps = kKbps[f[at + 2] >> 4];
    return static_cast<size_t>(144 * kbps * 1000 / kRate + ((f[at + 2] >> 1) & 1));
  };
  size_t at = frameBytes(0), frames = 0;
  while (at + 4 <= f.size()) {
    ASSERT_EQ(f[at], 0xFF) << "lost frame sync at byte " << at;
    ASSERT_GE(kKbps[f[at + 2] >> 4], 192) << "frame " << frames;  // also rules out free format (0)
    at += frameBytes(at);
    ++frames;
  }
  EXPECT_GT(frames, 5000u);
  EXPECT_EQ(track_->decoded.rate, kRate);
  EXPECT_EQ(track_->decoded.channels, 2);
}

TEST_F(SoundtrackFile, LastsAtLeast136AndAHalfSeconds) {
  EXPECT_GE(static_cast<double>(pcm().Frames()) / kRate, 136.5) << track_->source;
}

TEST_F(SoundtrackFile, FirstHitAttacksAtZeroWithinOneMillisecond) {
  // The first sample above -40 dBFS; nothing audible may come before it.
  size_t first = 0;
  while (first < mono_.size() && std::fabs(pcm().left[first]) < 0.01f && std::fabs(pcm().right[first]) < 0.01f)
    ++first;
  EXPECT_LE(first, Frame(1.0)) << "first attack at " << first * 1000.0 / kRate << " ms";
  // ...and it is a hit: loud within the first 10 ms.
  float peak = 0.0f;
  for (size_t n = 0; n < Frame(10.0); ++n) peak = std::max(peak, std::fabs(mono_[n]));
  EXPECT_GT(peak, 0.2f);
}

TEST_F(SoundtrackFile, HasAnOnsetOnEverySyncTime) {
  double worst = 0.0, weakest = 1e9;
  for (int64_t ms : kMusicEventsMs) {
    Onset onset = FindOnset(mono_, kRate, static_cast<double>(ms));
    double error = onset.timeMs - static_cast<double>(ms);
    EXPECT_LE(std::fabs(error), 5.0) << "sync " << ms << " ms: strongest attack at " << onset.timeMs << " ms";
    EXPECT_GE(onset.jumpDb, 6.0) << "sync " << ms << " ms: no clear attack (jump " << onset.jumpDb << " dB)";
    worst = std::max(worst, std::fabs(error));
    weakest = std::min(weakest, onset.jumpDb);
  }
  RecordProperty("largest_onset_error_ms", std::to_string(worst));
  std::printf("largest onset error %.2f ms, weakest attack %.1f dB, over %zu sync times\n", worst, weakest,
              kMusicEventsMs.size());
}

TEST_F(SoundtrackFile, NeverClips) {
  size_t clipped = 0;
  for (const std::vector<float>* ch : {&pcm().left, &pcm().right})
    for (float v : *ch)
      if (std::fabs(v) >= 32767.0f / 32768.0f) ++clipped;
  EXPECT_EQ(clipped, 0u);
}

TEST_F(SoundtrackFile, LoudnessIsNearMinus14LufsWithTruePeakBelowMinus1) {
  ebur128_state* st = ebur128_init(2, kRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  ASSERT_NE(st, nullptr);
  std::vector<float> interleaved(2 * pcm().Frames());
  for (size_t n = 0; n < pcm().Frames(); ++n) {
    interleaved[2 * n] = pcm().left[n];
    interleaved[2 * n + 1] = pcm().right[n];
  }
  ASSERT_EQ(ebur128_add_frames_float(st, interleaved.data(), pcm().Frames()), EBUR128_SUCCESS);
  double lufs = 0.0, peakL = 0.0, peakR = 0.0;
  ASSERT_EQ(ebur128_loudness_global(st, &lufs), EBUR128_SUCCESS);
  ASSERT_EQ(ebur128_true_peak(st, 0, &peakL), EBUR128_SUCCESS);
  ASSERT_EQ(ebur128_true_peak(st, 1, &peakR), EBUR128_SUCCESS);
  ebur128_destroy(&st);
  double truePeakDb = 20.0 * std::log10(std::max(peakL, peakR));
  EXPECT_NEAR(lufs, -14.0, 1.0);
  EXPECT_LT(truePeakDb, -1.0);
  std::printf("integrated %.2f LUFS, true peak %.2f dBTP\n", lufs, truePeakDb);
}

TEST_F(SoundtrackFile, DecaysIntoSilenceByTheEndOfTheShow) {
  // The outro fades: each second quieter than the one before...
  double previous = RmsDb(mono_, 130000, 131000);
  for (double s = 131000; s < 135000; s += 1000) {
    double level = RmsDb(mono_, s, s + 1000);
    EXPECT_LT(level, previous) << "at " << s << " ms";
    previous = level;
  }
  // ...and from 136000 on nothing is left.
  float tail = 0.0f;
  for (size_t n = Frame(kSilentFromMs); n < mono_.size(); ++n) tail = std::max(tail, std::fabs(mono_[n]));
  EXPECT_LT(tail, 1e-4f);
  EXPECT_LT(RmsDb(mono_, 135000, 136000), -60.0);
}

TEST_F(SoundtrackFile, RisersBuildIntoEveryRampsDownbeat) {
  // Treble energy (the noise sweep, the roll) grows through each ramp.
  std::vector<float> treble(mono_.size(), 0.0f);
  for (size_t n = 2; n < mono_.size(); ++n) treble[n] = mono_[n] - 2.0f * mono_[n - 1] + mono_[n - 2];
  for (const auto& [start, downbeat] : kRampsMs) {
    double early = RmsDb(treble, static_cast<double>(start), start + 250.0);
    double late = RmsDb(treble, downbeat - 250.0, downbeat - 10.0);
    EXPECT_GT(late, early + 3.0) << "ramp " << start << "-" << downbeat;
  }
}

TEST_F(SoundtrackFile, DropsHitHarderThanWhatLeadsIntoThem) {
  struct Case {
    double beforeFrom, beforeTo, afterFrom;
  };
  // Intro -> drop, break -> acid drop, breakdown -> finale.
  const Case cases[] = {{9000, 13000, 14170}, {56000, 60000, 68500}, {97000, 101000, 109800}};
  for (const Case& c : cases) {
    double before = RmsDb(mono_, c.beforeFrom, c.beforeTo);
    double after = RmsDb(mono_, c.afterFrom, c.afterFrom + 4000);
    EXPECT_GT(after, before + 2.0) << "drop at " << c.afterFrom << " ms";
  }
}

}  // namespace
}  // namespace music_test
