// Envelopes. The ADSR runs per sample: a linear attack, then exponential decay
// to the sustain level and exponential release once the note is let go.
#pragma once

#include <cmath>

#include "tools/assetgen/music/Dsp.h"

namespace music {

// Multiplier per sample that decays by 60 dB over `seconds`.
inline float DecayCoefficient(double seconds) {
  if (seconds <= 0.0) return 0.0f;
  return static_cast<float>(std::exp(-6.907755 / (seconds * kSampleRate)));
}

class Adsr {
 public:
  // Times in seconds; decay and release are 60 dB times.
  Adsr(double attack, double decay, float sustain, double release)
      : attackStep_(attack > 0.0 ? static_cast<float>(1.0 / (attack * kSampleRate)) : 1.0f),
        decayCoef_(DecayCoefficient(decay)),
        releaseCoef_(DecayCoefficient(release)),
        sustain_(sustain) {}

  void Release() { released_ = true; }
  bool Finished() const { return released_ && level_ < 1e-5f; }

  float Next() {
    if (released_) {
      level_ *= releaseCoef_;
    } else if (attacking_) {
      level_ += attackStep_;
      if (level_ >= 1.0f) {
        level_ = 1.0f;
        attacking_ = false;
      }
    } else {
      level_ = sustain_ + (level_ - sustain_) * decayCoef_;
    }
    return level_;
  }

 private:
  float attackStep_, decayCoef_, releaseCoef_, sustain_;
  float level_ = 0.0f;
  bool attacking_ = true;
  bool released_ = false;
};

// A plain exponential decay from 1, for percussion.
class Decay {
 public:
  explicit Decay(double seconds) : coef_(DecayCoefficient(seconds)) {}
  float Next() {
    float v = level_;
    level_ *= coef_;
    return v;
  }

 private:
  float coef_;
  float level_ = 1.0f;
};

}  // namespace music
