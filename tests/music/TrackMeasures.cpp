#include "tests/music/TrackMeasures.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "tests/music/Onsets.h"
#include "tools/assetgen/music/Fft.h"

namespace music_test {
namespace {

constexpr int kRate = music::kSampleRate;

size_t Frame(double ms) { return static_cast<size_t>(std::max(0.0, std::round(ms * kRate / 1000.0))); }

// One biquad of the K-weighting, direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Next(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of BS.1770's weighting (high shelf, then high pass),
// designed for our rate from their analogue prototypes.
Biquad Shelf() {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(music::kPi * f0 / kRate);
  const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass() {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(music::kPi * f0 / kRate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

KWeighted::KWeighted(const music::StereoBuffer& pcm) : power_(pcm.Frames() + 1, 0.0) {
  Biquad shelfL = Shelf(), shelfR = Shelf(), highL = HighPass(), highR = HighPass();
  for (size_t n = 0; n < pcm.Frames(); ++n) {
    double l = highL.Next(shelfL.Next(pcm.left[n])), r = highR.Next(shelfR.Next(pcm.right[n]));
    power_[n + 1] = power_[n] + l * l + r * r;
  }
}

double KWeighted::Lufs(double fromMs, double toMs) const {
  size_t a = std::min(Frame(fromMs), power_.size() - 1), b = std::min(Frame(toMs), power_.size() - 1);
  if (b <= a) return -120.0;
  double mean = (power_[b] - power_[a]) / static_cast<double>(b - a);
  return -0.691 + 10.0 * std::log10(mean + 1e-20);
}

double KWeighted::LoudestLufs(double fromMs, double toMs, double lengthMs) const {
  double loudest = -120.0;
  for (double t = fromMs; t < toMs; t += 10.0) loudest = std::max(loudest, Lufs(t, t + lengthMs));
  return loudest;
}

double SectionLufs(const music::StereoBuffer& pcm, double fromMs, double toMs) {
  ebur128_state* st = ebur128_init(2, kRate, EBUR128_MODE_I);
  if (!st) return -120.0;
  size_t a = std::min(Frame(fromMs), pcm.Frames()), b = std::min(Frame(toMs), pcm.Frames());
  std::vector<float> interleaved;
  interleaved.reserve(2 * (b - a));
  for (size_t n = a; n < b; ++n) {
    interleaved.push_back(pcm.left[n]);
    interleaved.push_back(pcm.right[n]);
  }
  double lufs = -120.0;
  if (ebur128_add_frames_float(st, interleaved.data(), b - a) != EBUR128_SUCCESS ||
      ebur128_loudness_global(st, &lufs) != EBUR128_SUCCESS)
    lufs = -120.0;
  ebur128_destroy(&st);
  return lufs;
}

double EnergyShareBelow(const std::vector<float>& mono, double fromMs, double toMs, double hz) {
  // Hann-windowed frames, half overlapping: the windows' power sums evenly.
  const size_t size = 8192;
  const size_t cut = static_cast<size_t>(hz * size / kRate);
  double below = 0.0, total = 0.0;
  std::vector<std::complex<double>> bins(size);
  for (size_t start = Frame(fromMs); start + size <= std::min(Frame(toMs), mono.size()); start += size / 2) {
    for (size_t i = 0; i < size; ++i)
      bins[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2.0 * music::kPi * static_cast<double>(i) / size));
    music::Fft(bins);
    for (size_t i = 1; i < size / 2; ++i) {
      double p = std::norm(bins[i]);
      total += p;
      if (i < cut) below += p;
    }
  }
  return total > 0.0 ? below / total : 0.0;
}

namespace {

// The lag in [fromMs, toMs] at which `low` a lag after `atMs` looks most like
// the 40 ms after `atMs` (normalised cross-correlation): where the same
// kick strikes again.
double BestRepeat(const std::vector<float>& low, double atMs, double fromMs, double toMs) {
  const size_t at = Frame(atMs), length = Frame(40.0);
  const size_t first = Frame(atMs + fromMs), last = Frame(atMs + toMs);
  if (last + length >= low.size()) return toMs;
  double best = -2.0;
  size_t bestAt = first;
  for (size_t p = first; p <= last; ++p) {
    double xy = 0.0, yy = 0.0;
    for (size_t i = 0; i < length; ++i) {
      xy += static_cast<double>(low[at + i]) * low[p + i];
      yy += static_cast<double>(low[p + i]) * low[p + i];
    }
    double c = xy / std::sqrt(yy + 1e-20);
    if (c > best) {
      best = c;
      bestAt = p;
    }
  }
  return (static_cast<double>(bestAt) - static_cast<double>(at)) * 1000.0 / kRate;
}

}  // namespace

std::vector<double> TrackStrikes(const std::vector<float>& mono, double startMs, double endMs, int beatsApart) {
  // The kick's body below a few hundred hertz, where it is the same
  // waveform on every beat; the time between two strikes is the lag at
  // which one matches the other, to the sample.
  std::vector<float> low(mono.size());
  double s1 = 0.0, s2 = 0.0;
  const double g = 1.0 - std::exp(-2.0 * music::kPi * 250.0 / kRate);
  for (size_t n = 0; n < mono.size(); ++n) {
    s1 += g * (mono[n] - s1);
    s2 += g * (s1 - s2);
    low[n] = static_cast<float>(s2);
  }
  std::vector<double> beats = {FindOnset(mono, kRate, startMs, 5.0).timeMs};
  beats.push_back(beats[0] + BestRepeat(low, beats[0], 400.0 * beatsApart, 520.0 * beatsApart));
  for (;;) {
    double interval = beats.back() - beats[beats.size() - 2];
    if (beats.back() + interval >= endMs) break;
    // Within 6 % of the last interval: a 16th away is always outside.
    beats.push_back(beats.back() + BestRepeat(low, beats.back(), 0.94 * interval, 1.06 * interval));
  }
  return beats;
}

TempoStep LargestTempoStep(const std::vector<double>& beats) {
  TempoStep largest{0.0, 0.0};
  for (size_t i = 2; i < beats.size(); ++i) {
    double before = beats[i - 1] - beats[i - 2], after = beats[i] - beats[i - 1];
    double change = std::fabs(after / before - 1.0);
    if (change > largest.change) largest = {change, beats[i - 1]};
  }
  return largest;
}

}  // namespace music_test
