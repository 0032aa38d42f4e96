// blobskin.jpg with its normal and height maps: the morphing blob (tiles).
// Swellings of orange-red flesh in soft folds, crossed by a net of purple
// veins, with fine pores.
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

std::vector<PictureFile> DrawBlobSkin() {
  const ColorRamp flesh = {{0.0f, Rgb8(70, 8, 16)}, {0.3f, Rgb8(140, 22, 24)}, {0.65f, Rgb8(205, 70, 40)},
                           {1.0f, Rgb8(250, 150, 90)}};
  Field height(kSize, kSize);
  Image color(kSize, kSize);
  ParallelRows(kSize, [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      CellSample c = WarpedTileCells(u, v, 7, 0.07f, 701);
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

}  // namespace assetgen::pictures
