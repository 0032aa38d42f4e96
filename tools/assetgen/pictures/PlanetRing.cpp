// The giant's ring, u from the inner edge (0) to the outer edge (1), v once
// around it (a = 2 pi v in the system's xz plane, as the scene lays it out):
// - ring.png: the ring's colour, with the optical depth as alpha, so the
//   planet and the stars show through; dark where the planet's shadow
//   falls across it.
// - ringglow.jpg: its luminance, the sunlight that the ring's dust scatters
//   through it, which lights its underside: strongest where the ring is half
//   clear, faint in the dense ring and the gaps, none in the planet's shadow.
#include <cmath>

#include "tools/assetgen/pictures/JupiterSystem.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Parallel.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawPlanetRing() {
  constexpr int kW = 1024, kH = 512;
  const Vec3 sunlight{1.0f, 0.9f, 0.76f};
  Image color(kW, kH), glow(kW, kH);
  ParallelRows(kH, [&](int y) {
    const float v = (float(y) + 0.5f) / kH, a = 2 * kPi * v;
    for (int x = 0; x < kW; ++x) {
      const float u = (float(x) + 0.5f) / kW;
      const float r = float(jupiter::kRingInner + (jupiter::kRingOuter - jupiter::kRingInner) * u);
      Vec3 tint = Mix(Vec3{0.55f, 0.45f, 0.38f}, Vec3{0.93f, 0.85f, 0.72f}, SmoothStep(0.1f, 0.5f, u));
      tint = Mix(tint, Vec3{0.75f, 0.74f, 0.76f}, SmoothStep(0.6f, 0.95f, u) * 0.5f);
      // Faint clumping around the ring, periodic once around.
      const float clump = 1.0f + 0.06f * TileNoise(u * 40.0f, v * 48.0f, 1000, 48, 73);
      const float depth = Clamp01(jupiter::RingDepth(u) * clump);
      const float lit = jupiter::PlanetShadowOnRing(r * std::cos(a), r * std::sin(a));
      color.at(x, y) = Covering(tint * (clump * (0.1f + 0.9f * lit)), depth);
      // What gets through a layer of this depth and is scattered towards the
      // viewer: the blend multiplies it by the depth again.
      glow.at(x, y) = Opaque(sunlight * (0.7f * std::pow(1.0f - depth, 0.8f) * lit * clump));
    }
  });
  std::vector<PictureFile> files;
  files.push_back({textures::kRing, FileKind::PngRgba, std::move(color), {}});
  files.push_back({textures::kRingGlow, FileKind::Jpeg, std::move(glow), {}});
  return files;
}

}  // namespace assetgen::pictures
