// blobskin.jpg with its normal and height maps: the morphing blob's skin as a
// cube-sphere atlas (SkinAtlas.h), drawn on the sphere itself so that it has
// no seams and no pole. Swellings of orange-red flesh in soft folds, crossed by
// a net of purple veins, with fine pores; sizes in the blob's own units (it is
// about three across the middle of its radius).
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Parallel.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SkinAtlas.h"
#include "tools/assetgen/pictures/SurfaceMaps.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {
namespace {

constexpr float kBlobRadius = 3.0f;

struct Skin {
  Vec3 color;
  float height;
};

Skin SkinAt(Vec3 direction) {
  static const ColorRamp flesh = {{0.0f, Rgb8(70, 8, 16)}, {0.3f, Rgb8(140, 22, 24)}, {0.65f, Rgb8(205, 70, 40)},
                                  {1.0f, Rgb8(250, 150, 90)}};
  const Vec3 p = direction * kBlobRadius;  // on the surface, in scene units
  // Swellings about 1.35 across, their cells pushed around by noise.
  const Vec3 warp{Fbm(p * 0.45f, 3, 706), Fbm(p * 0.45f + Vec3{5, 1, 3}, 3, 707), Fbm(p * 0.45f + Vec3{2, 7, 1}, 3, 708)};
  const CellSample c = Cells(p * 0.74f + warp * 0.5f, 701);
  const float crease = SmoothStep(0.0f, 0.16f, c.f2 - c.f1);  // soft folds between swellings
  const float swell = std::sqrt(Clamp01(1 - c.f1 * c.f1 * 0.8f));
  // Veins: the thin zero lines of a noise, branching over the cells.
  const float veinNoise = std::fabs(Fbm(p * 0.53f, 4, 705));
  const float vein = SmoothStep(0.035f, 0.0f, veinNoise) * (0.6f + 0.4f * crease);
  const CellSample fine = Cells(p * 3.9f, 702);
  const float pores = SmoothStep(0.2f, 0.04f, fine.f1) * 0.1f;
  Skin skin;
  skin.height = Clamp01(0.15f + 0.55f * swell * crease + 0.08f * Fbm(p * 1.7f, 3, 703) + 0.06f * vein - 0.04f * pores);
  const float tone = Clamp01(0.15f + 0.5f * swell * crease + 0.25f * Fbm(p * 0.64f, 4, 704));
  Vec3 col = flesh(tone) * (1 - pores);
  col = Mix(col, Rgb8(60, 10, 50), vein * 0.8f);             // bluish-purple veins
  col = Mix(Rgb8(50, 6, 16), col, 0.55f + 0.45f * crease);  // deep folds
  skin.color = col;
  return skin;
}

}  // namespace

std::vector<PictureFile> DrawBlobSkin() {
  Field height(atlas::kWidth, atlas::kHeight);
  Image color(atlas::kWidth, atlas::kHeight);
  ParallelRows(atlas::kHeight, [&](int y) {
    for (int x = 0; x < atlas::kWidth; ++x) {
      int face = 0;
      double s = 0, t = 0;
      // The two spare cells repeat the first face; nothing samples them.
      if (!atlas::TexelFace(x, y, &face, &s, &t)) atlas::TexelFace(x % atlas::kCell, y % atlas::kCell, &face, &s, &t);
      double raw[3];
      atlas::FaceDirection(face, s, t, raw);
      const Skin skin = SkinAt(Normalize({float(raw[0]), float(raw[1]), float(raw[2])}));
      height.at(x, y) = skin.height;
      color.at(x, y) = Opaque(skin.color);
    }
  });
  // Slopes per texel: a face's texels are about as dense on the blob as the
  // old tiling picture's were, so the same strength.
  return SurfaceFiles(textures::kBlobSkin, textures::kBlobSkinNormal, textures::kBlobSkinHeight, std::move(color),
                      height, 7.0f);
}

}  // namespace assetgen::pictures
