/*
 * Derives gradients and feature points from hashed cell coordinates, so equal inputs give equal
 * values and no state is kept between calls. The gradient noises blend the corners of one lattice
 * cell, and the fractal sums stack them with a different seed for each octave. The cell functions
 * search the surrounding cells for the nearest points. The tiling variants wrap coordinates only
 * for hashing and measure distances with the unwrapped ones, which makes opposite edges meet.
 */
#include "tools/assetgen/pictures/Noise.h"

#include <cmath>

namespace assetgen::pictures {

uint32_t Hash(uint32_t x) {
  // "lowbias32" by Chris Wellons: good avalanche for two multiplies.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Hashing between the additions makes the order of the coordinates matter; a plain sum would give
// (1, 2) and (2, 1) the same value.
uint32_t Hash(int32_t i, int32_t j, int32_t k, uint32_t seed) {
  return Hash(uint32_t(i) + Hash(uint32_t(j) + Hash(uint32_t(k) + Hash(seed))));
}

namespace {

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Perlin's twelve edge gradients (with four repeated to make sixteen).
float Grad3(uint32_t h, float x, float y, float z) {
  switch (h & 15) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    case 11: return -y - z;
    case 12: return x + y;
    case 13: return -x + y;
    case 14: return -y + z;
    default: return -y - z;
  }
}

float Grad2(uint32_t h, float x, float y) {
  // Eight directions of equal length.
  constexpr float d = 0.70710678f;
  switch (h & 7) {
    case 0: return x;
    case 1: return -x;
    case 2: return y;
    case 3: return -y;
    case 4: return (x + y) * d;
    case 5: return (x - y) * d;
    case 6: return (-x + y) * d;
    default: return (-x - y) * d;
  }
}

int Wrap(int v, int n) {
  // The remainder keeps the sign of v, so -1 with n = 8 stays -1 here and becomes 7 below. n must
  // be positive.
  v %= n;
  return v < 0 ? v + n : v;
}

}  // namespace

float GradientNoise(Vec3 p, uint32_t seed) {
  // Floor rather than a cast, which would round towards zero: -0.3 belongs to cell -1 at offset
  // 0.7.
  float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  int ix = int(fx), iy = int(fy), iz = int(fz);
  float x = p.x - fx, y = p.y - fy, z = p.z - fz;
  float u = Fade(x), v = Fade(y), w = Fade(z);
  auto g = [&](int dx, int dy, int dz) {
    return Grad3(Hash(ix + dx, iy + dy, iz + dz, seed), x - dx, y - dy, z - dz);
  };
  float x00 = Mix(g(0, 0, 0), g(1, 0, 0), u), x10 = Mix(g(0, 1, 0), g(1, 1, 0), u);
  float x01 = Mix(g(0, 0, 1), g(1, 0, 1), u), x11 = Mix(g(0, 1, 1), g(1, 1, 1), u);
  return Mix(Mix(x00, x10, v), Mix(x01, x11, v), w);
}

float Fbm(Vec3 p, int octaves, uint32_t seed, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * GradientNoise(p, seed + uint32_t(o) * 101u);
    norm += amp;
    amp *= gain;
    // A slight rotation between octaves keeps lattice artefacts from lining up.
    p = Vec3{p.x * 1.6f + p.z * 1.2f, p.y * 2.0f, -p.x * 1.2f + p.z * 1.6f} + Vec3{5.3f, 1.7f, 9.1f};
  }
  // Dividing by the summed amplitudes keeps the range independent of the octave count: three
  // octaves at gain 0.5 divide by 1.75. At least one octave is needed, or this is 0/0.
  return sum / norm;
}

float RidgedFbm(Vec3 p, int octaves, uint32_t seed, float gain) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Zero crossings of the noise become crests of height 1, and squaring narrows them: 0.5 drops
    // to 0.25.
    float n = 1.0f - std::fabs(GradientNoise(p, seed + uint32_t(o) * 131u));
    sum += amp * n * n;
    norm += amp;
    amp *= gain;
    // Turns about y and doubles every axis, since 1.6² + 1.2² = 2²; the shift moves the octaves'
    // common lattice point away from the origin.
    p = Vec3{p.x * 1.6f + p.z * 1.2f, p.y * 2.0f, -p.x * 1.2f + p.z * 1.6f} + Vec3{2.1f, 7.3f, 3.9f};
  }
  return sum / norm;
}

float TileNoise(float u, float v, int periodU, int periodV, uint32_t seed) {
  float fu = std::floor(u), fv = std::floor(v);
  int iu = int(fu), iv = int(fv);
  float x = u - fu, y = v - fv;
  float a = Fade(x), b = Fade(y);
  auto g = [&](int du, int dv) {
    return Grad2(Hash(Wrap(iu + du, periodU), Wrap(iv + dv, periodV), 0, seed), x - du, y - dv);
  };
  // Scaled so that the range is close to [-1, 1], as for the 3D noise.
  return 1.4f * Mix(Mix(g(0, 0), g(1, 0), a), Mix(g(0, 1), g(1, 1), a), b);
}

float TileFbm(float u, float v, int cells, int octaves, uint32_t seed, float gain) {
  float sum = 0, amp = 1, norm = 0;
  int period = cells;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * TileNoise(u * float(period), v * float(period), period, period, seed + uint32_t(o) * 97u);
    norm += amp;
    amp *= gain;
    // The period grows with the frequency, so every octave fits a whole number of cells and still
    // tiles: 4, 8, 16.
    period *= 2;
  }
  return sum / norm;
}

CellSample TileCells(float u, float v, int cells, uint32_t seed) {
  float x = u * float(cells), y = v * float(cells);
  int cx = int(std::floor(x)), cy = int(std::floor(y));
  CellSample s;
  s.f1 = s.f2 = 1e9f;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int gx = cx + dx, gy = cy + dy;
      uint32_t h = Hash(Wrap(gx, cells), Wrap(gy, cells), 7, seed);
      // The low and high halves of the hash place the point within its cell, each as a fraction in
      // [0, 1).
      float px = float(gx) + float(h & 0xFFFF) / 65536.0f;
      float py = float(gy) + float(h >> 16) / 65536.0f;
      float d = std::hypot(px - x, py - y);
      if (d < s.f1) {
        // The old nearest point becomes the second nearest, so it must be saved before f1 is
        // overwritten.
        s.f2 = s.f1;
        s.f1 = d;
        s.id = h;
        // Left unwrapped, so it can fall outside [0, 1): with 8 cells, a point halfway into column
        // -1 gives -0.0625.
        s.px = px / float(cells);
        s.py = py / float(cells);
      } else if (d < s.f2) {
        s.f2 = d;
      }
    }
  }
  return s;
}

CellSample WarpedTileCells(float u, float v, int cells, float warp, uint32_t seed) {
  float wu = u + warp * TileFbm(u, v, 4, 3, seed + 1), wv = v + warp * TileFbm(u, v, 4, 3, seed + 2);
  // The warp can push the point off the texture; taking the fraction brings it back, -0.02 to
  // 0.98.
  return TileCells(wu - std::floor(wu), wv - std::floor(wv), cells, seed);
}

CellSample Cells(Vec3 p, uint32_t seed) {
  const int cx = int(std::floor(p.x)), cy = int(std::floor(p.y)), cz = int(std::floor(p.z));
  CellSample s;
  s.f1 = s.f2 = 1e9f;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int gx = cx + dx, gy = cy + dy, gz = cz + dz;
        const uint32_t h = Hash(gx, gy, gz, seed);
        // One hash holds only two 16-bit fractions, so the third axis draws on a second.
        const uint32_t h2 = Hash(h);
        const Vec3 feature{float(gx) + float(h & 0xFFFF) / 65536.0f, float(gy) + float(h >> 16) / 65536.0f,
                           float(gz) + float(h2 & 0xFFFF) / 65536.0f};
        const float d = Length(feature - p);
        if (d < s.f1) {
          s.f2 = s.f1;
          s.f1 = d;
        } else if (d < s.f2) {
          s.f2 = d;
        }
      }
  return s;
}

}  // namespace assetgen::pictures
