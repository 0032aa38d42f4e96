// Deterministic random numbers for placing stars, craters, hairs and panels.
// PCG32 (O'Neill): small, fast and identical on every platform, unlike the
// standard library's distributions.
#pragma once

#include <cstdint>

namespace assetgen::pictures {

class Random {
 public:
  explicit Random(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }
  // Uniform in [0, 1).
  float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int Below(int n) { return int(Next() % uint32_t(n)); }
  bool Chance(float p) { return Unit() < p; }

 private:
  uint64_t state_;
};

}  // namespace assetgen::pictures
