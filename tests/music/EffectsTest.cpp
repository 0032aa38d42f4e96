// The mix effects and the glue compressor: measured on impulses and tones.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetgen/music/Dynamics.h"
#include "tools/assetgen/music/Effects.h"

namespace music_test {
namespace {

double EnergyDb(const std::vector<float>& x, size_t from, size_t to) {
  double e = 0.0;
  for (size_t n = from; n < to && n < x.size(); ++n) e += static_cast<double>(x[n]) * x[n];
  return 10.0 * std::log10(e / static_cast<double>(to - from) + 1e-30);
}

TEST(Effects, ReverbTailDecaysAtItsDecayTime) {
  const double decay = 2.0;
  music::StereoBuffer impulse(4 * music::kSampleRate);
  impulse.left[0] = impulse.right[0] = 1.0f;
  music::StereoBuffer wet = music::Reverb(impulse, decay, 12000.0f);
  // Nothing before the pre-delay; then a dense tail in both channels...
  EXPECT_EQ(EnergyDb(wet.left, 0, 800), -300.0);
  EXPECT_GT(EnergyDb(wet.left, 2000, 20000), -60.0);
  EXPECT_GT(EnergyDb(wet.right, 2000, 20000), -60.0);
  // ...falling about 60 dB per decay time (30 dB over half of it).
  size_t a = music::kSampleRate / 2, b = a + music::kSampleRate;
  double drop = EnergyDb(wet.left, a, a + 4410) - EnergyDb(wet.left, b, b + 4410);
  EXPECT_NEAR(drop, 60.0 / decay, 6.0);
}

TEST(Effects, PingPongEchoesAlternateSidesAndFade) {
  const double seconds = 0.25;
  music::StereoBuffer click(2 * music::kSampleRate);
  click.left[0] = click.right[0] = 1.0f;
  music::StereoBuffer wet = music::PingPongDelay(click, seconds, 0.5f);
  auto peakNear = [&](const std::vector<float>& x, int echo) {
    size_t at = music::FrameAt(seconds * echo);
    float p = 0.0f;
    for (size_t n = at; n < at + 200; ++n) p = std::max(p, std::fabs(x[n]));
    return p;
  };
  // First echo on the left, second on the right, third left again, quieter.
  EXPECT_GT(peakNear(wet.left, 1), 0.1f);
  EXPECT_LT(peakNear(wet.right, 1), 1e-4f);
  EXPECT_GT(peakNear(wet.right, 2), 0.1f);
  EXPECT_LT(peakNear(wet.left, 2), 1e-4f);
  EXPECT_LT(peakNear(wet.left, 3), peakNear(wet.left, 1) * 0.7f);
}

TEST(Effects, KickDuckingDipsRightAfterEachKickAndRecovers) {
  std::vector<music::Hit> kicks = {{0.5, 1.0f}, {1.0, 0.5f}, {1.5, 1.2f}};
  std::vector<float> duck = music::KickDucking(kicks, {1.5}, 2 * music::kSampleRate, 0.1);
  EXPECT_EQ(duck[music::FrameAt(0.4)], 0.0f);
  EXPECT_NEAR(duck[music::FrameAt(0.504)], 1.0f, 0.05f);
  EXPECT_LT(duck[music::FrameAt(0.9)], 0.02f);
  EXPECT_NEAR(duck[music::FrameAt(1.004)], 0.5f, 0.05f);  // a softer kick ducks less
  EXPECT_NEAR(duck[music::FrameAt(1.504)], 0.3f, 0.05f);  // and a hit's kick only a little
}

TEST(Dynamics, CompressorReducesAboveThresholdByItsRatio) {
  auto levelAfter = [](float amplitude) {
    music::StereoBuffer tone(music::kSampleRate);
    for (size_t n = 0; n < tone.Frames(); ++n)
      tone.left[n] = tone.right[n] = amplitude * static_cast<float>(std::sin(2.0 * music::kPi * 200.0 * n / music::kSampleRate));
    music::Compress(tone, -20.0f, 4.0f, 0.005, 0.1);
    float peak = 0.0f;
    for (size_t n = tone.Frames() / 2; n < tone.Frames(); ++n) peak = std::max(peak, std::fabs(tone.left[n]));
    return 20.0f * std::log10(peak);
  };
  EXPECT_NEAR(levelAfter(0.01f), -40.0f, 0.1f);  // far below: untouched
  // 16 dB over a -20 dB threshold at 4:1 comes out 4 dB over (the
  // follower sits a little below the peak of a sine, so allow some slack).
  EXPECT_NEAR(levelAfter(std::pow(10.0f, -4.0f / 20.0f)), -16.0f, 1.5f);
}

TEST(Dynamics, CompressorDetectorCanIgnoreTheSub) {
  // A loud 40 Hz sub under a quiet 1 kHz tone: with the detector high-passed
  // at 150 Hz the sub does not squash the tone.
  auto toneAfter = [](float detectorHz) {
    music::StereoBuffer mix(music::kSampleRate);
    for (size_t n = 0; n < mix.Frames(); ++n) {
      double t = static_cast<double>(n) / music::kSampleRate;
      mix.left[n] = mix.right[n] =
          static_cast<float>(0.8 * std::sin(2.0 * music::kPi * 40.0 * t) + 0.05 * std::sin(2.0 * music::kPi * 1000.0 * t));
    }
    music::Compress(mix, -20.0f, 4.0f, 0.005, 0.1, detectorHz);
    return mix;
  };
  auto gainAt = [](const music::StereoBuffer& b) {
    double sum = 0.0;
    for (size_t n = b.Frames() / 2; n < b.Frames(); ++n) sum += static_cast<double>(b.left[n]) * b.left[n];
    return 10.0 * std::log10(sum / (b.Frames() / 2));
  };
  double fullBand = gainAt(toneAfter(0.0f)), aboveSub = gainAt(toneAfter(150.0f));
  EXPECT_GT(aboveSub, fullBand + 6.0);
}

}  // namespace
}  // namespace music_test
