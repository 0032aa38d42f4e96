// The alien organism's surfaces (all tile):
// - alienskin.jpg (+ normal, height) and alienglow.jpg: overlapping rounded
//   scales, dark plum with a cold blue-white sheen at their crowns; some
//   scales carry a glowing spot (the luminance map).
// - alienmembrane.png: its translucent membranes, a thin reddish film (alpha
//   about a third) with a branching net of denser veins.
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Parallel.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SurfaceMaps.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {
namespace {

constexpr int kSize = 512;

}  // namespace

std::vector<PictureFile> DrawAlienSkin() {
  Field height(kSize, kSize);
  Image color(kSize, kSize), glow(kSize, kSize, {0, 0, 0, 1});
  ParallelRows(kSize, [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      CellSample c = WarpedTileCells(u, v, 14, 0.015f, 801);
      // A rounded scale, highest a little above its middle, sunk at its seams.
      float crown = Clamp01(1 - c.f1 * 1.2f);
      float seam = SmoothStep(0.0f, 0.12f, c.f2 - c.f1);
      float wrinkles = TileFbm(u, v, 32, 3, 802);
      float h = 0.2f + 0.6f * std::pow(crown, 0.7f) * seam + 0.04f * wrinkles;
      height.at(x, y) = Clamp01(h);
      float shade = float(c.id & 255) / 255.0f;
      Vec3 base = Mix(Rgb8(38, 10, 30), Rgb8(70, 20, 40), shade);
      Vec3 sheen = Mix(base, Rgb8(150, 185, 230), std::pow(crown, 3.0f) * 0.55f * seam);
      Vec3 col = Mix(Rgb8(12, 4, 10), sheen, seam) * (0.9f + 0.15f * wrinkles);
      color.at(x, y) = Opaque(col);
      // One scale in six carries a spot of cold light at its crown.
      if ((c.id >> 8) % 6 == 0) {
        float spot = std::exp(-c.f1 * c.f1 * 18.0f) * seam;
        Vec3 light = (c.id >> 12) % 3 == 0 ? Vec3{1.0f, 0.5f, 0.25f} : Vec3{0.55f, 0.85f, 1.0f};
        glow.at(x, y) = Opaque(light * spot);
      }
    }
  });
  auto files = SurfaceFiles(textures::kAlienSkin, textures::kAlienSkinNormal, textures::kAlienSkinHeight,
                            std::move(color), height, 6.0f);
  files.push_back({textures::kAlienGlow, FileKind::Jpeg, std::move(glow), {}});
  return files;
}

std::vector<PictureFile> DrawAlienMembrane() {
  Image im(kSize, kSize);
  ParallelRows(kSize, [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      CellSample big = WarpedTileCells(u, v, 5, 0.05f, 901);
      CellSample small = WarpedTileCells(u, v, 13, 0.03f, 902);
      float vein = std::max(SmoothStep(0.05f, 0.0f, big.f2 - big.f1), 0.6f * SmoothStep(0.04f, 0.0f, small.f2 - small.f1));
      float film = 0.5f + 0.5f * TileFbm(u, v, 6, 4, 903);
      float alpha = Clamp01(0.22f + 0.18f * film + 0.6f * vein);
      Vec3 col = Mix(Rgb8(190, 60, 70), Rgb8(120, 20, 40), vein);
      col = Mix(col, Rgb8(200, 220, 255), 0.25f * film * (1 - vein));  // a cold iridescent sheen
      im.at(x, y) = Covering(col, alpha);
    }
  });
  return {{textures::kAlienMembrane, FileKind::PngRgba, std::move(im), {}}};
}

}  // namespace assetgen::pictures
