// Measures of the decoded soundtrack as music: loudness as a listener hears
// it (K-weighted, short-term and per section), where the beats fall, and how
// the energy spreads over the spectrum.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/assetgen/music/Dsp.h"

namespace music_test {

// The track K-weighted (the loudness filter of EBU R128), kept as running
// sums of its power so any window's loudness is one subtraction.
class KWeighted {
 public:
  explicit KWeighted(const music::StereoBuffer& pcm);
  // Loudness in LUFS of [fromMs, toMs), ungated.
  double Lufs(double fromMs, double toMs) const;
  // The loudest window of `lengthMs` starting anywhere in [fromMs, toMs)
  // (10 ms steps).
  double LoudestLufs(double fromMs, double toMs, double lengthMs) const;

 private:
  std::vector<double> power_;  // prefix sums of both channels' weighted power
};

// Integrated (gated) loudness of [fromMs, toMs) through libebur128.
double SectionLufs(const music::StereoBuffer& pcm, double fromMs, double toMs);

// Share of the energy of `mono` in [fromMs, toMs) that lies below `hz`.
double EnergyShareBelow(const std::vector<float>& mono, double fromMs, double toMs, double hz);

// Kick strikes (ms) heard in [startMs, endMs) of a groove whose kick
// pattern repeats every `beatsApart` beats: from the attack at the downbeat
// `startMs`, each next strike 400-520 ms a beat on (the first) or within 6 %
// of the last interval.
std::vector<double> TrackStrikes(const std::vector<float>& mono, double startMs, double endMs, int beatsApart);

// Largest relative change between consecutive intervals of `beats`, and
// the strike where it happens.
struct TempoStep {
  double change;
  double atMs;
};
TempoStep LargestTempoStep(const std::vector<double>& beats);

}  // namespace music_test
