// The synthesizer's building blocks: band-limited oscillators, the resonant
// ladder, the envelopes and the master limiter.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "tools/assetgen/music/Dynamics.h"
#include "tools/assetgen/music/Envelope.h"
#include "tools/assetgen/music/Fft.h"
#include "tools/assetgen/music/Filters.h"
#include "tools/assetgen/music/Oscillators.h"

namespace music_test {
namespace {

// The transform length, and the least number of samples a signal passed to Spectrum may hold,
// since its loop reads that many without checking the size.
constexpr size_t kFft = 8192;

// Magnitude spectrum (Hann window) of the first kFft samples.
std::vector<double> Spectrum(const std::vector<float>& x) {
  std::vector<std::complex<double>> bins(kFft);
  for (size_t i = 0; i < kFft; ++i) bins[i] = x[i] * (0.5 - 0.5 * std::cos(2.0 * music::kPi * i / (kFft - 1)));
  music::Fft(bins);
  std::vector<double> mag(kFft / 2);
  // std::norm is the squared magnitude, so each entry is a power and sums over bins are energies.
  // Real input mirrors its upper half, so the lower half is enough.
  for (size_t i = 0; i < mag.size(); ++i) mag[i] = std::norm(bins[i]);
  return mag;
}

// Share of the energy that lies away from the true harmonics of bin `k`.
double AliasShare(const std::vector<float>& x, size_t k) {
  std::vector<double> mag = Spectrum(x);
  double total = 0.0, alias = 0.0;
  // Starts at bin 1 so that a DC offset counts neither as signal nor as alias.
  for (size_t i = 1; i < mag.size(); ++i) {
    // Rounds i to the closest multiple of k. With k = 557, bin 1112 gives 1390 / 557 = 2, so 1114,
    // two bins off and harmonic; bin 1100 also gives 1114 but is 14 off and counts as alias. Bins
    // up to 278 round to 0, which is no harmonic.
    size_t nearest = (i + k / 2) / k * k;
    // The window smears a partial over neighbouring bins, hence the margin of 3. The larger value
    // comes first in the subtraction because size_t would wrap below zero.
    bool harmonic = nearest > 0 && (i > nearest ? i - nearest : nearest - i) <= 3;
    total += mag[i];
    if (!harmonic) alias += mag[i];
  }
  return alias / total;
}

TEST(Oscillators, PolyBlepSawAliasesFarLessThanANaiveRamp) {
  // The seventh harmonic, bin 3899, is the last below Nyquist at 4096. The eighth, 4456, folds to
  // 8192 - 4456 = 3736, 163 bins from the nearest harmonic, so aliases show up apart from true
  // partials.
  const size_t k = 557;  // 2998.5 Hz, on a bin so the harmonics are exact
  const double inc = static_cast<double>(k) / kFft;
  std::vector<float> blep(kFft), naive(kFft);
  music::SawOsc saw;
  double phase = 0.0;
  for (size_t i = 0; i < kFft; ++i) {
    blep[i] = saw.Next(inc);
    naive[i] = static_cast<float>(2.0 * phase - 1.0);
    phase += inc;
    if (phase >= 1.0) phase -= 1.0;
  }
  double blepShare = AliasShare(blep, k), naiveShare = AliasShare(naive, k);
  EXPECT_LT(blepShare, naiveShare / 10.0) << "PolyBLEP " << blepShare << ", naive " << naiveShare;
}

TEST(Oscillators, PulseHasNoDcAndSineIsInTune) {
  music::PulseOsc pulse;
  music::SineOsc sine;
  const double inc = 440.0 / music::kSampleRate;
  int crossings = 0;
  float previous = 0.0f, peak = 0.0f;
  double mean = 0.0;
  for (int i = 0; i < music::kSampleRate; ++i) {
    float p = pulse.Next(inc, 0.3);
    float s = sine.Next(inc);
    peak = std::max(peak, std::fabs(p));
    mean += p / music::kSampleRate;
    // Counts upward crossings only, one a cycle. The start from 0 is not counted, which the
    // tolerance of 1 allows for.
    if (previous < 0.0f && s >= 0.0f) ++crossings;
    previous = s;
  }
  EXPECT_LE(peak, 1.7f);  // 1.4 from the offset, plus BLEP ripple, no runaway
  EXPECT_NEAR(mean, 0.0, 0.01);  // no DC, so notes do not thump
  EXPECT_NEAR(crossings, 440, 1);
}

TEST(Filters, LadderRingsAtItsCutoffWhenResonant) {
  for (float cutoff : {500.0f, 1000.0f, 3000.0f}) {
    music::LadderFilter ladder;
    ladder.Set(cutoff, 0.95f);
    std::vector<float> response(music::kSampleRate / 4);
    // A single impulse excites the filter; all that follows is its own ringing.
    for (size_t i = 0; i < response.size(); ++i) response[i] = ladder.Process(i == 0 ? 0.5f : 0.0f);
    // Count the ringing's zero crossings after the first 10 ms.
    int crossings = 0;
    size_t from = music::kSampleRate / 100, to = response.size();
    for (size_t i = from + 1; i < to; ++i)
      if ((response[i - 1] < 0.0f) != (response[i] < 0.0f)) ++crossings;
    // Two crossings make one cycle: 240 of them in the 0.24 s window read as 500 Hz.
    double hz = crossings / 2.0 / (static_cast<double>(to - from) / music::kSampleRate);
    EXPECT_NEAR(hz, cutoff, cutoff * 0.15) << "cutoff " << cutoff;
  }
}

TEST(Filters, LadderStaysBoundedUnderLoudInputAtFullResonance) {
  music::LadderFilter ladder;
  music::Noise noise(5);
  float peak = 0.0f;
  for (int i = 0; i < music::kSampleRate; ++i) {
    // Moves the cutoff every 64 samples, climbing from 100 Hz to about 14.9 kHz and then dropping
    // straight back, so the state must survive abrupt changes too.
    if (i % 64 == 0) ladder.Set(100.0f + 15000.0f * (i % 4096) / 4096.0f, 1.0f);
    float y = ladder.Process(4.0f * noise.Next());
    // Checked on each sample because std::max(peak, NaN) keeps the old peak and would hide a NaN
    // from the final bound.
    ASSERT_TRUE(std::isfinite(y));
    peak = std::max(peak, std::fabs(y));
  }
  EXPECT_LT(peak, 4.0f);
}

TEST(Filters, StateVariableLowPassPassesLowsAndCutsHighs) {
  auto gainAt = [](float hz) {
    music::Svf svf;
    svf.Set(1000.0f, 0.707f);
    music::SineOsc sine;
    float peak = 0.0f;
    for (int i = 0; i < music::kSampleRate / 2; ++i) {
      float y = svf.Low(sine.Next(hz / music::kSampleRate));
      // The input has amplitude 1, so the output's peak is the gain. The first quarter second is
      // skipped to let the filter's start-up transient die away.
      if (i > music::kSampleRate / 4) peak = std::max(peak, std::fabs(y));
    }
    return peak;
  };
  EXPECT_NEAR(gainAt(100.0f), 1.0f, 0.05f);
  // A two-pole low-pass has a gain equal to its Q at the cutoff, here 0.707 or -3 dB.
  EXPECT_NEAR(gainAt(1000.0f), 0.707f, 0.05f);
  EXPECT_LT(gainAt(8000.0f), 0.03f);  // two poles: -36 dB three octaves up
}

TEST(Envelopes, AdsrAttacksDecaysToSustainAndReleases) {
  music::Adsr env(0.01, 0.1, 0.5f, 0.2);
  const int attack = static_cast<int>(0.01 * music::kSampleRate);
  float v = 0.0f;
  for (int i = 0; i < attack; ++i) v = env.Next();
  EXPECT_NEAR(v, 1.0f, 0.01f);
  // A full second is ten times the 0.1 s decay, long enough to settle on the sustain level.
  for (int i = 0; i < music::kSampleRate; ++i) v = env.Next();
  EXPECT_NEAR(v, 0.5f, 0.001f);
  env.Release();
  for (int i = 0; i < static_cast<int>(0.2 * music::kSampleRate); ++i) v = env.Next();
  EXPECT_NEAR(v, 0.5f * 0.001f, 0.0002f);  // 60 dB down after the release time
  for (int i = 0; i < music::kSampleRate; ++i) env.Next();
  EXPECT_TRUE(env.Finished());
}

TEST(Dynamics, LimiterHoldsTheCeilingBetweenSamplesAndLeavesQuietPartsAlone) {
  music::StereoBuffer buffer(music::kSampleRate);
  music::Noise noise(9);
  for (size_t n = 0; n < buffer.Frames(); ++n) {
    // A quiet first half, then loud bursts with sharp edges near Nyquist.
    float loud = n > buffer.Frames() / 2 ? 3.0f : 0.1f;
    buffer.left[n] = loud * noise.Next();
    buffer.right[n] = loud * static_cast<float>(std::sin(0.49 * music::kPi * n));
  }
  // Limit works in place, so the input is copied first for the comparison below.
  music::StereoBuffer quiet = buffer;
  const float ceiling = 0.8f;
  music::Limit(buffer, ceiling, 0.0015, 0.05);
  std::vector<float> peaks = music::InterSamplePeaks(buffer);
  for (size_t n = 0; n < peaks.size(); ++n) ASSERT_LE(peaks[n], ceiling * 1.002f) << "frame " << n;
  // Exact equality: below the ceiling the gain has to be exactly 1. The 200 frames before the
  // bursts are left out, as a limiter may start turning down ahead of a peak.
  for (size_t n = 0; n < buffer.Frames() / 2 - 200; ++n) ASSERT_EQ(buffer.left[n], quiet.left[n]) << "frame " << n;
}

TEST(Dynamics, LoudnessOfAStereoSineReadsItsPeakLevel) {
  // EBU Tech 3341: a 1 kHz sine at -23 dBFS in both channels reads -23 LUFS.
  music::StereoBuffer buffer(5 * music::kSampleRate);
  for (size_t n = 0; n < buffer.Frames(); ++n)
    buffer.left[n] = buffer.right[n] = 0.1f * static_cast<float>(std::sin(2.0 * music::kPi * 1000.0 * n / music::kSampleRate));
  music::Loudness l = music::MeasureLoudness(buffer);
  // Amplitude 0.1 is 20 * log10(0.1) = -20 dBFS, the figure expected of both loudness and true
  // peak.
  EXPECT_NEAR(l.integratedLufs, -20.0, 0.1);
  EXPECT_NEAR(l.truePeakDb, -20.0, 0.2);
}

}  // namespace
}  // namespace music_test
