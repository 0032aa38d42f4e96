// floor.jpg with its normal and height maps: the floor under the blob (tiles).
// Large worn stone tiles in a warm mid grey, light enough that the blob's
// shadow reads on them, with bevelled edges, dark grout and a few cracks.
#include <cmath>

#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SurfaceMaps.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawFloor() {
  constexpr int kSize = 512, kTiles = 4;
  Field height(kSize, kSize);
  Image color(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      float tu = u * kTiles, tv = v * kTiles;
      int tile = int(tu) + int(tv) * kTiles;
      float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
      float edge = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv)) * (kSize / kTiles);  // pixels to the grout
      float bevel = SmoothStep(1.5f, 7.0f, edge);
      float stone = TileFbm(u, v, 8, 5, 401);
      float crack = SmoothStep(0.014f, 0.0f, std::fabs(TileFbm(u, v, 6, 4, 402 + uint32_t(tile)))) *
                    SmoothStep(0.5f, 0.75f, 0.5f + 0.5f * TileFbm(u, v, 2, 2, 403 + uint32_t(tile)));
      height.at(x, y) = Clamp01(0.2f + 0.6f * bevel + 0.08f * stone - 0.25f * crack);
      float tint = float(Hash(uint32_t(tile) * 7u + 3u) & 255) / 255.0f;
      Vec3 base = Mix(Vec3{0.50f, 0.45f, 0.40f}, Vec3{0.42f, 0.36f, 0.32f}, tint);
      float mottling = 0.5f + 0.5f * TileFbm(u, v, 16, 4, 404);
      Vec3 c = base * (0.85f + 0.25f * mottling) * (0.9f + 0.1f * stone);
      c = Mix(Vec3{0.12f, 0.10f, 0.09f}, c, bevel * (1 - 0.7f * crack));
      color.at(x, y) = Opaque(c);
    }
  return SurfaceFiles(textures::kFloor, textures::kFloorNormal, textures::kFloorHeight, std::move(color), height, 6.0f);
}

}  // namespace assetgen::pictures
