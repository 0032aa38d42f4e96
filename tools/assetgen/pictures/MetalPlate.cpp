// metalplate.jpg with its normal and height maps: small-scale plating for the
// greeble's pipes, boxes and antennae (tiles). A regular grid of brushed plates
// with rows of rivets, one plate in a few of a warmer alloy.
#include <cmath>

#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SurfaceMaps.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawMetalPlate() {
  constexpr int kSize = 512, kPlate = 128;
  Field height(kSize, kSize);
  Image color(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      int lx = x % kPlate, ly = y % kPlate;
      uint32_t plate = Hash(uint32_t(x / kPlate), uint32_t(y / kPlate), 2, 0x91a7e);
      float edge = float(std::min(std::min(lx, kPlate - 1 - lx), std::min(ly, kPlate - 1 - ly)));
      float h = 0.3f + 0.4f * SmoothStep(0.5f, 3.0f, edge);
      // Rivets every 16 pixels along the plate's edges, 6 pixels in.
      for (int axis = 0; axis < 2; ++axis) {
        int along = axis ? lx : ly, across = axis ? ly : lx;
        int nearEdge = across < kPlate / 2 ? 6 : kPlate - 7;
        float d = std::hypot(float(across - nearEdge), float((along % 16) - 8));
        if (d < 2.4f) h += 0.15f * std::sqrt(1 - d / 2.4f);
      }
      // Brushing runs along u on one plate and along v on the next.
      bool turned = (plate & 1) != 0;
      float brush = turned ? TileNoise(u * 4.0f, v * 256.0f, 4, 256, 601 + plate % 7)
                           : TileNoise(u * 256.0f, v * 4.0f, 256, 4, 601 + plate % 7);
      float wear = 0.5f + 0.5f * TileFbm(u, v, 4, 5, 602);
      Vec3 alloy = (plate >> 8) % 5 == 0 ? Vec3{0.42f, 0.36f, 0.32f} : Vec3{0.40f, 0.41f, 0.44f};
      Vec3 c = alloy * (0.82f + 0.07f * brush + 0.2f * wear) * (0.6f + 0.4f * SmoothStep(0.5f, 2.5f, edge));
      height.at(x, y) = Clamp01(h + 0.01f * brush);
      color.at(x, y) = Opaque(c);
    }
  return SurfaceFiles(textures::kMetalPlate, textures::kMetalPlateNormal, textures::kMetalPlateHeight,
                      std::move(color), height, 5.0f);
}

}  // namespace assetgen::pictures
