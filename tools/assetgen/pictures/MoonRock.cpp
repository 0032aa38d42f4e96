// moonrock.jpg with its normal and height maps: cratered regolith for the
// three moons (tiles). Craters of many sizes, bowls with raised rims and bright
// ejecta, over rolling ground; darker plains in the low places.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Random.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SurfaceMaps.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawMoonRock() {
  constexpr int kSize = 512;
  Field height(kSize, kSize), ejecta(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      height.at(x, y) = 0.5f + 0.16f * TileFbm(u, v, 3, 7, 201);
    }

  Random rng(0x300);
  for (int i = 0; i < 140; ++i) {
    // Many small craters, few large ones.
    float radius = 0.008f + 0.11f * std::pow(rng.Unit(), 4.0f);
    float cx = rng.Unit(), cy = rng.Unit(), depth = 0.5f * radius + 0.01f;
    int r = int(std::ceil(radius * 1.8f * kSize));
    int px = int(cx * kSize), py = int(cy * kSize);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        float d = std::hypot(float(dx), float(dy)) / (radius * kSize);
        if (d > 1.8f) continue;
        // Bowl inside, rim at the edge, joined continuously at d = 1.
        float h = d < 1 ? 0.9f * d * d - 0.7f : 0.2f * std::exp(-std::pow((d - 1) / 0.22f, 2.0f));
        int x = ((px + dx) % kSize + kSize) % kSize, y = ((py + dy) % kSize + kSize) % kSize;
        height.at(x, y) += h * depth;
        if (d > 0.9f) ejecta.at(x, y) += std::exp(-(d - 0.9f) * 3.0f) * 0.5f;
      }
  }

  Image color(kSize, kSize);
  float lo = 1e9f, hi = -1e9f;
  for (float h : height.values) lo = std::min(lo, h), hi = std::max(hi, h);
  for (float& h : height.values) h = (h - lo) / (hi - lo);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      float h = height.at(x, y);
      // A little relief baked in (light from the upper left), so the craters
      // still read on a small, far moon.
      float relief = (height.wrapped(x - 1, y - 1) - height.wrapped(x + 1, y + 1)) * 18.0f;
      float plains = SmoothStep(0.1f, -0.2f, TileFbm(u, v, 2, 4, 202));
      float grit = 0.5f + 0.5f * TileFbm(u, v, 32, 3, 203);
      Vec3 rock = Mix(Vec3{0.46f, 0.42f, 0.39f}, Vec3{0.27f, 0.25f, 0.25f}, plains * 0.8f);
      rock = rock * (0.8f + 0.3f * grit) * (0.88f + 0.18f * h);
      rock = Mix(rock, Vec3{0.66f, 0.63f, 0.6f}, Clamp01(ejecta.at(x, y)) * 0.2f * grit);
      color.at(x, y) = Opaque(rock * std::clamp(1.0f + relief, 0.6f, 1.4f));
    }
  return SurfaceFiles(textures::kMoonRock, textures::kMoonRockNormal, textures::kMoonRockHeight, std::move(color),
                      height, 10.0f);
}

}  // namespace assetgen::pictures
