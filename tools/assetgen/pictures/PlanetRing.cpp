// ring.png: the giant's ring. u runs from the inner edge (0) to the outer edge
// (1), v around the ring (tiles). A faint inner ring, a dense bright ring, a
// dark division, an outer ring with a narrow gap, all made of fine ringlets;
// alpha is the optical depth, so the planet and the stars show through.
#include <cmath>

#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawPlanetRing() {
  constexpr int kW = 1024, kH = 64;
  Image im(kW, kH);
  for (int x = 0; x < kW; ++x) {
    float u = (float(x) + 0.5f) / kW;
    float depth = 0.22f * SmoothStep(0.0f, 0.06f, u);                   // inner, faint
    depth = Mix(depth, 0.92f, SmoothStep(0.20f, 0.24f, u));             // the bright ring
    depth = Mix(depth, 0.06f, SmoothStep(0.545f, 0.56f, u));            // the division
    depth = Mix(depth, 0.62f, SmoothStep(0.60f, 0.62f, u));             // the outer ring
    depth *= 1 - 0.9f * std::exp(-std::pow((u - 0.86f) / 0.006f, 2.0f));  // narrow gap
    depth *= 1 - SmoothStep(0.93f, 0.995f, u);                           // outer edge
    float ringlets = 0.72f + 0.28f * GradientNoise({u * 260.0f, 0.5f, 0.5f}, 71) +
                     0.12f * GradientNoise({u * 900.0f, 0.5f, 0.5f}, 72);
    depth = Clamp01(depth * ringlets);
    Vec3 color = Mix(Vec3{0.55f, 0.45f, 0.38f}, Vec3{0.93f, 0.85f, 0.72f}, SmoothStep(0.1f, 0.5f, u));
    color = Mix(color, Vec3{0.75f, 0.74f, 0.76f}, SmoothStep(0.6f, 0.95f, u) * 0.5f);
    for (int y = 0; y < kH; ++y) {
      float v = (float(y) + 0.5f) / kH;
      // Faint clumping around the ring, periodic in v.
      float clump = 1.0f + 0.06f * TileNoise(u * 40.0f, v * 6.0f, 1000, 6, 73);
      im.at(x, y) = Covering(color * clump, Clamp01(depth * clump));
    }
  }
  return {{textures::kRing, FileKind::PngRgba, std::move(im), {}}};
}

}  // namespace assetgen::pictures
