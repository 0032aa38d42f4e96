// Shared basics of the soundtrack synthesizer: the sample rate, the stereo
// buffer every part renders into, a deterministic noise source and the small
// maths helpers the instruments share. Everything is float at 44.1 kHz.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace music {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Two channels of float samples of equal length.
struct StereoBuffer {
  std::vector<float> left;
  std::vector<float> right;

  StereoBuffer() = default;
  explicit StereoBuffer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t Frames() const { return left.size(); }
  void Add(size_t frame, float l, float r) {
    if (frame < left.size()) {
      left[frame] += l;
      right[frame] += r;
    }
  }
};

// Seconds to the nearest frame; times before 0 clamp to frame 0.
inline size_t FrameAt(double seconds) {
  double f = std::floor(seconds * kSampleRate + 0.5);
  return f <= 0.0 ? 0 : static_cast<size_t>(f);
}

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Soft saturation: a rational tanh approximation, exact enough for colour and
// much cheaper than std::tanh in the inner loops.
inline float SoftClip(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Equal-power pan: -1 left, 0 centre, +1 right.
inline void PanGains(float pan, float& l, float& r) {
  double a = (pan + 1.0) * 0.25 * kPi;
  l = static_cast<float>(std::cos(a) * std::sqrt(2.0));
  r = static_cast<float>(std::sin(a) * std::sqrt(2.0));
}

// xorshift32 white noise: the same seed gives the same sequence on every run,
// so each drum hit seeds its own generator and the parts can render on any
// thread in any order.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t NextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  float Next() { return static_cast<float>(static_cast<int32_t>(NextBits())) * (1.0f / 2147483648.0f); }

 private:
  uint32_t state_;
};

// A stable hash for per-event variation (humanised velocities, seeds).
inline uint32_t Hash(uint32_t a, uint32_t b = 0) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

}  // namespace music
