// Filters of the synthesizer, all in the topology-preserving (trapezoidal)
// form, which stays stable and in tune while the cutoff moves quickly.
#pragma once

#include <algorithm>
#include <cmath>

#include "tools/assetgen/music/Dsp.h"

namespace music {

// Warped integrator gain for a cutoff; the cutoff is kept below Nyquist.
inline float CutoffGain(float hz) {
  float limited = std::clamp(hz, 10.0f, 0.45f * kSampleRate);
  return static_cast<float>(std::tan(kPi * limited / kSampleRate));
}

// State-variable filter: low, band and high pass from one state.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };

  // q = 0.5 is critically damped, 0.707 Butterworth, larger values resonate.
  void Set(float cutoffHz, float q) {
    g_ = CutoffGain(cutoffHz);
    k_ = 1.0f / q;
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
  }
  Out Process(float v0) {
    float v3 = v0 - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, v0 - k_ * v1 - v2};
  }
  float Low(float v) { return Process(v).low; }
  float Band(float v) { return Process(v).band; }
  float High(float v) { return Process(v).high; }

 private:
  float g_ = 0.0f, k_ = 2.0f, a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// One-pole low pass (and high pass as its complement).
class OnePole {
 public:
  void Set(float cutoffHz) {
    float g = CutoffGain(cutoffHz);
    g_ = g / (1.0f + g);
  }
  float Low(float x) {
    float v = (x - s_) * g_;
    float y = v + s_;
    s_ = y + v;
    return y;
  }
  float High(float x) { return x - Low(x); }

 private:
  float g_ = 0.5f, s_ = 0.0f;
};

// Four-pole resonant ladder low pass with the feedback solved implicitly (no
// unit delay in the loop) and a saturating input: the squelch of the acid
// line. resonance 0..1 maps to feedback 0..4 (self-oscillation at 1).
class LadderFilter {
 public:
  void Set(float cutoffHz, float resonance) {
    float g = CutoffGain(cutoffHz);
    G_ = g / (1.0f + g);
    k_ = 4.0f * std::clamp(resonance, 0.0f, 0.98f);
  }
  float Process(float x) {
    float G2 = G_ * G_;
    float G3 = G2 * G_;
    float G4 = G3 * G_;
    float b1 = (1.0f - G_) * s_[0], b2 = (1.0f - G_) * s_[1];
    float b3 = (1.0f - G_) * s_[2], b4 = (1.0f - G_) * s_[3];
    float sigma = G3 * b1 + G2 * b2 + G_ * b3 + b4;
    // Bass loss at high resonance is part of the sound; give some back.
    float u = SoftClip((x * (1.0f + 0.5f * k_) - k_ * sigma) / (1.0f + k_ * G4));
    float in = u;
    for (float& s : s_) {
      float v = (in - s) * G_;
      float y = v + s;
      s = y + v;
      in = y;
    }
    return in;
  }

 private:
  float G_ = 0.5f, k_ = 0.0f;
  float s_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace music
