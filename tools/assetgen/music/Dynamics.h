// The master bus: glue compression, the brick-wall limiter, and loudness
// measurement (EBU R128 through libebur128).
#pragma once

#include <vector>

#include "tools/assetgen/music/Dsp.h"

namespace music {

// Feed-forward compressor on the louder channel, soft knee, in place. With
// `detectorHighPassHz` above 0 its detector hears the signal high-passed
// there, so the lows below do not drive it.
void Compress(StereoBuffer& buffer, float thresholdDb, float ratio, double attackSeconds, double releaseSeconds,
              float detectorHighPassHz = 0.0f);

// Soft clipper, in place: samples below `knee` (linear) pass untouched,
// louder ones bend smoothly towards `ceiling`. Shaves the few milliseconds
// where a hit's layers peak together, which a limiter would answer by
// pulling the whole hit down.
void ClipPeaks(StereoBuffer& buffer, float knee, float ceiling);

// Look-ahead peak limiter, in place: no sample leaves above `ceiling`
// (linear). Works on the whole track at once, so the look-ahead needs no
// delay: the gain starts falling `lookAheadSeconds` before a peak.
void Limit(StereoBuffer& buffer, float ceiling, double lookAheadSeconds, double releaseSeconds);

struct Loudness {
  double integratedLufs;
  double truePeakDb;  // dBTP, the larger channel
  double samplePeak;  // linear, the larger channel
};

// Integrated loudness, and the true peak when asked (slower); without it
// truePeakDb is the sample peak.
Loudness MeasureLoudness(const StereoBuffer& buffer, bool truePeak = true);

// Per frame, the largest magnitude of either channel at the frame and at the
// 4x-oversampled points beside it: what a D/A converter will swing to.
std::vector<float> InterSamplePeaks(const StereoBuffer& buffer);

}  // namespace music
