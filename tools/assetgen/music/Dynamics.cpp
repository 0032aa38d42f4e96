/*
 * Controls and measures the level of a finished stereo buffer. The compressor and the limiter
 * derive one gain per frame from the louder channel and apply it to both, so the stereo image does
 * not shift, while the clipper bends each sample by itself. The limiter takes its peaks from the
 * same oversampled estimate that InterSamplePeaks returns. Processing happens in place on the
 * whole buffer with no state kept between calls, and the loudness measurement, done by libebur128,
 * only reads.
 */
#include "tools/assetgen/music/Dynamics.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "tools/assetgen/music/Filters.h"


namespace music {
namespace {

// Four-times oversampling filter: Hann-windowed sinc, 12 taps per phase.
struct Oversampler {
  static constexpr int kTaps = 12;
  // Three phases are enough for four-times oversampling, since the fourth is the sample itself.
  float taps[3][kTaps];
  Oversampler() {
    for (int p = 1; p < 4; ++p)
      for (int k = 0; k < kTaps; ++k) {
        // The quarter offsets keep x away from zero, so the sinc never divides by it. For p = 2
        // the two middle taps sit at -0.5 and 0.5.
        double x = (k - kTaps / 2 + 1) - p / 4.0;  // distance to the sample, in samples
        double sinc = std::sin(3.14159265358979 * x) / (3.14159265358979 * x);
        // The half-width of 6.5 lies beyond the farthest tap at 5.75, so no tap is weighted to
        // zero.
        double w = 0.5 + 0.5 * std::cos(3.14159265358979 * x / (kTaps / 2 + 0.5));
        taps[p - 1][k] = static_cast<float>(sinc * w);
      }
  }
};

}  // namespace

std::vector<float> InterSamplePeaks(const StereoBuffer& buffer) {
  static const Oversampler os;
  const size_t frames = buffer.Frames();
  std::vector<float> peaks(frames, 0.0f);
  const int half = Oversampler::kTaps / 2;
  for (const std::vector<float>* ch : {&buffer.left, &buffer.right}) {
    const std::vector<float>& x = *ch;
    for (size_t n = 0; n < frames; ++n) {
      float peak = std::fabs(x[n]);
      // The filter reads frames n - 5 to n + 6. Closer to either end, only the sample's own
      // magnitude counts.
      if (n + 1 >= static_cast<size_t>(half) && n + half < frames) {
        const float* base = x.data() + n + 1 - half;
        for (const auto& phase : os.taps) {
          float acc = 0.0f;
          for (int k = 0; k < Oversampler::kTaps; ++k) acc += phase[k] * base[k];
          peak = std::max(peak, std::fabs(acc));
        }
      }
      // A peak between n and n + 1 is governed by the gain of both frames.
      peaks[n] = std::max(peaks[n], peak);
      if (n + 1 < frames) peaks[n + 1] = std::max(peaks[n + 1], peak);
    }
  }
  return peaks;
}

// The level is smoothed in decibels, quickly upwards by the attack and back down by the release.
// No make-up gain is added.
void Compress(StereoBuffer& buffer, float thresholdDb, float ratio, double attackSeconds, double releaseSeconds,
              float detectorHighPassHz) {
  Svf detectorL, detectorR;
  detectorL.Set(detectorHighPassHz, 0.707f);
  detectorR.Set(detectorHighPassHz, 0.707f);
  const float attack = 1.0f - std::exp(-1.0f / static_cast<float>(attackSeconds * kSampleRate));
  const float release = 1.0f - std::exp(-1.0f / static_cast<float>(releaseSeconds * kSampleRate));
  const float knee = 6.0f;
  // Matches the 1e-6 floor on the peak below, so leading silence leaves the envelope where it
  // starts.
  float envelopeDb = -120.0f;
  for (size_t n = 0; n < buffer.Frames(); ++n) {
    float l = buffer.left[n], r = buffer.right[n];
    // The high-pass only steers the detector, so deep bass triggers less reduction; the audio
    // itself is not filtered. A cutoff of zero bypasses it.
    if (detectorHighPassHz > 0.0f) {
      l = detectorL.High(l);
      r = detectorR.High(r);
    }
    float peak = std::max(std::fabs(l), std::fabs(r));
    float levelDb = 20.0f * std::log10(std::max(peak, 1e-6f));
    envelopeDb += (levelDb - envelopeDb) * (levelDb > envelopeDb ? attack : release);
    float over = envelopeDb - thresholdDb;
    float reductionDb = 0.0f;
    if (over > knee * 0.5f) {
      // At ratio 4, a level 6 dB over the threshold is turned down by 4.5 dB.
      reductionDb = over * (1.0f - 1.0f / ratio);
    } else if (over > -knee * 0.5f) {
      // A quadratic bend joins both sides without a step: at ratio 4 it gives 0 dB at 3 dB under,
      // 0.56 dB at the threshold and 2.25 dB at 3 dB over, where the straight line takes on the
      // same value.
      float x = over + knee * 0.5f;
      reductionDb = (1.0f - 1.0f / ratio) * x * x / (2.0f * knee);
    }
    float gain = DbToGain(-reductionDb);
    buffer.left[n] *= gain;
    buffer.right[n] *= gain;
  }
}

// Samples up to the knee pass unchanged; above it tanh starts with slope 1 and flattens towards
// the ceiling. With knee 0.8 and ceiling 1.0, a sample of 1.0 becomes about 0.95. The ceiling must
// lie above the knee.
void ClipPeaks(StereoBuffer& buffer, float knee, float ceiling) {
  const float room = ceiling - knee;
  for (std::vector<float>* ch : {&buffer.left, &buffer.right})
    for (float& v : *ch) {
      float a = std::fabs(v);
      if (a > knee) v = std::copysign(knee + room * std::tanh((a - knee) / room), v);
    }
}

// The gain starts falling before a peak arrives, yet the audio is not delayed, because the whole
// buffer is there to look ahead in.
void Limit(StereoBuffer& buffer, float ceiling, double lookAheadSeconds, double releaseSeconds) {
  const size_t frames = buffer.Frames();
  const size_t window = std::max<size_t>(1, FrameAt(lookAheadSeconds));
  // Gain each frame needs on its own, counting the peaks between samples.
  std::vector<float> peaks = InterSamplePeaks(buffer);
  std::vector<float> need(frames);
  for (size_t n = 0; n < frames; ++n) need[n] = peaks[n] > ceiling ? ceiling / peaks[n] : 1.0f;
  // Minimum over the next `window` frames (monotonic queue)...
  std::vector<float> ahead(frames);
  // Holds frame indices with the smallest need at the front. Walking backwards, a later frame that
  // needs no less reduction than... is dropped, as it can no longer be the minimum.
  std::deque<size_t> queue;
  for (size_t i = frames; i-- > 0;) {
    while (!queue.empty() && need[queue.back()] >= need[i]) queue.pop_back();
    queue.push_back(i);
    while (queue.front() > i + window) queue.pop_front();
    ahead[i] = need[queue.front()];
  }
  // ...then averaged over the previous `window` frames: every frame of the
  // average saw the peak, so the smoothed gain never exceeds what it needs.
  const float release = 1.0f - std::exp(-1.0f / static_cast<float>(releaseSeconds * kSampleRate));
  double sum = 0.0;
  float gain = 1.0f;
  for (size_t n = 0; n < frames; ++n) {
    // With a window of 2 and a lone need of 0.4 at frame 10, `ahead` is 0.4 for frames 8 to 10,
    // and the average steps through 0.8 and 0.6 to reach 0.4 on the peak.
    sum += ahead[n];
    if (n >= window + 1) sum -= ahead[n - window - 1];
    size_t count = std::min(n + 1, window + 1);
    // Frames before the start count as needing no reduction.
    float smooth = static_cast<float>((sum + static_cast<double>(window + 1 - count)) / (window + 1));
    // Follows the average down at once but recovers only at the release rate.
    gain = std::min(smooth, gain + (1.0f - gain) * release);
    // Matters in the first frames, where the assumed unity gains pull the average up: with a
    // window of 2 and a need of 0.5 at frame 0, it is still 0.83.
    gain = std::min(gain, need[n]);
    buffer.left[n] *= gain;
    buffer.right[n] *= gain;
  }
}

Loudness MeasureLoudness(const StereoBuffer& buffer, bool truePeak) {
  Loudness result{-70.0, -120.0, 0.0};
  // True peaks can only be queried later if the mode is requested here.
  ebur128_state* st = ebur128_init(2, kSampleRate, EBUR128_MODE_I | (truePeak ? EBUR128_MODE_TRUE_PEAK : 0));
  if (!st) return result;
  const size_t chunk = 1 << 16;
  std::vector<float> interleaved(chunk * 2);
  for (size_t start = 0; start < buffer.Frames(); start += chunk) {
    size_t count = std::min(chunk, buffer.Frames() - start);
    for (size_t i = 0; i < count; ++i) {
      interleaved[2 * i] = buffer.left[start + i];
      interleaved[2 * i + 1] = buffer.right[start + i];
      result.samplePeak = std::max<double>(
          result.samplePeak, std::max(std::fabs(buffer.left[start + i]), std::fabs(buffer.right[start + i])));
    }
    ebur128_add_frames_float(st, interleaved.data(), count);
  }
  double lufs = 0.0;
  if (ebur128_loudness_global(st, &lufs) == EBUR128_SUCCESS) result.integratedLufs = lufs;
  // Starting from the sample peak makes it the reported value when true peak is off, and the lower
  // bound when it is on.
  double tp = result.samplePeak;
  for (unsigned ch = 0; ch < 2 && truePeak; ++ch) {
    double p = 0.0;
    if (ebur128_true_peak(st, ch, &p) == EBUR128_SUCCESS) tp = std::max(tp, p);
  }
  // The floor turns digital silence into -180 dB instead of minus infinity.
  result.truePeakDb = 20.0 * std::log10(std::max(tp, 1e-9));
  ebur128_destroy(&st);
  return result;
}

}  // namespace music
