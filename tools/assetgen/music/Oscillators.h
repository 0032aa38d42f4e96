// Band-limited oscillators. Saw and pulse use PolyBLEP: a two-sample
// polynomial correction around each discontinuity, which removes most of the
// aliasing a naive ramp folds back into the audible band.
#pragma once

#include <cmath>

#include "tools/assetgen/music/Dsp.h"

namespace music {

// The PolyBLEP residual for phase t in [0, 1) and phase increment dt.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Phase accumulator in double so long notes do not drift.
class SawOsc {
 public:
  explicit SawOsc(double phase = 0.0) : phase_(phase) {}
  // inc = frequency / sample rate, below 0.5.
  float Next(double inc) {
    double v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, inc);
    Advance(inc);
    return static_cast<float>(v);
  }

 private:
  void Advance(double inc) {
    phase_ += inc;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
  double phase_;
};

// Pulse with variable width: two BLEP corrections, one per edge; zero mean.
class PulseOsc {
 public:
  explicit PulseOsc(double phase = 0.0) : phase_(phase) {}
  float Next(double inc, double width = 0.5) {
    double v = phase_ < width ? 1.0 : -1.0;
    v += PolyBlep(phase_, inc);
    double shifted = phase_ - width;
    if (shifted < 0.0) shifted += 1.0;
    v -= PolyBlep(shifted, inc);
    phase_ += inc;
    if (phase_ >= 1.0) phase_ -= 1.0;
    // Remove the DC a narrow pulse carries, or every note would thump.
    return static_cast<float>(v - (2.0 * width - 1.0));
  }

 private:
  double phase_;
};

class SineOsc {
 public:
  explicit SineOsc(double phase = 0.0) : phase_(phase) {}
  float Next(double inc) {
    float v = static_cast<float>(std::sin(2.0 * kPi * phase_));
    phase_ += inc;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return v;
  }

 private:
  double phase_;
};

}  // namespace music
