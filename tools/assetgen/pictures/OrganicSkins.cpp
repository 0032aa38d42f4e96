// The living surfaces (all tile):
// - blobskin.jpg (+ normal, height): the morphing blob. Swellings of
//   orange-red flesh in soft folds, crossed by a net of purple veins.
// - alienskin.jpg (+ normal, height) and alienglow.jpg: the alien organism.
//   Overlapping rounded scales, dark plum with cold blue-white sheen at their
//   crowns; some scales carry a glowing spot (the luminance map).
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

// Worley cells whose lookup point is pushed around by noise: organic, not
// polygonal. Both the warp and the cells tile.
CellSample WarpedCells(float u, float v, int cells, float warp, uint32_t seed) {
  float wu = u + warp * TileFbm(u, v, 4, 3, seed + 1), wv = v + warp * TileFbm(u, v, 4, 3, seed + 2);
  return TileCells(wu - std::floor(wu), wv - std::floor(wv), cells, seed);
}

}  // namespace

std::vector<PictureFile> DrawBlobSkin() {
  const ColorRamp flesh = {{0.0f, Rgb8(70, 8, 16)}, {0.3f, Rgb8(140, 22, 24)}, {0.65f, Rgb8(205, 70, 40)},
                           {1.0f, Rgb8(250, 150, 90)}};
  Field height(kSize, kSize);
  Image color(kSize, kSize);
  ParallelRows(kSize, [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      CellSample c = WarpedCells(u, v, 7, 0.07f, 701);
      float crease = SmoothStep(0.0f, 0.3f, c.f2 - c.f1);  // soft folds between swellings
      float swell = std::sqrt(Clamp01(1 - c.f1 * c.f1 * 0.8f));
      // Veins: the thin zero lines of a tiling noise, branching over the cells.
      float veinNoise = std::fabs(TileFbm(u, v, 5, 4, 705));
      float vein = SmoothStep(0.035f, 0.0f, veinNoise) * (0.6f + 0.4f * crease);
      CellSample fine = TileCells(u, v, 37, 702);
      float pores = SmoothStep(0.2f, 0.04f, fine.f1) * 0.1f;
      float h = 0.15f + 0.55f * swell * crease + 0.08f * TileFbm(u, v, 16, 3, 703) + 0.06f * vein - 0.04f * pores;
      height.at(x, y) = Clamp01(h);
      float tone = Clamp01(0.15f + 0.5f * swell * crease + 0.25f * TileFbm(u, v, 6, 4, 704));
      Vec3 col = flesh(tone) * (1 - pores);
      col = Mix(col, Rgb8(60, 10, 50), vein * 0.8f);                              // bluish-purple veins
      col = Mix(Rgb8(50, 6, 16), col, 0.55f + 0.45f * crease);                   // deep folds
      color.at(x, y) = Opaque(col);
    }
  });
  return SurfaceFiles(textures::kBlobSkin, textures::kBlobSkinNormal, textures::kBlobSkinHeight, std::move(color),
                      height, 7.0f);
}

std::vector<PictureFile> DrawAlienSkin() {
  Field height(kSize, kSize);
  Image color(kSize, kSize), glow(kSize, kSize, {0, 0, 0, 1});
  ParallelRows(kSize, [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      CellSample c = WarpedCells(u, v, 14, 0.015f, 801);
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
      CellSample big = WarpedCells(u, v, 5, 0.05f, 901);
      CellSample small = WarpedCells(u, v, 13, 0.03f, 902);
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
