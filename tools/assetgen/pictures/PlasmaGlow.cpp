// The glowing plasma pictures, luminance maps that tile:
// - plasma.jpg: filaments of hot plasma, ember orange brightening to white
//   where they cross, with a few cold blue-white arcs; dark between them so
//   the object's own colour shows (embers, greeble lights).
// - plasmaball.jpg: all the light of the balls scene's glowing spheres, which
//   take none from the scene: the same filaments over hot plasma boiling in
//   cells that never goes dark, so that a ball reads as a small star.
#include <cmath>
#include <functional>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Parallel.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {
namespace {

constexpr int kSize = 512;

struct Strands {
  float a, b;   // two sets of filaments, 1 on their lines
  float arcs;   // the cold arcs
  float haze;   // 0..1
};

// Filaments are the zero lines of two warped tiling noises; `sharpness`
// narrows them.
Strands StrandsAt(float u, float v, float sharpness) {
  float wu = u + 0.06f * TileFbm(u, v, 3, 3, 1101), wv = v + 0.06f * TileFbm(u, v, 3, 3, 1102);
  wu -= std::floor(wu);
  wv -= std::floor(wv);
  Strands s;
  s.a = std::exp(-std::fabs(TileFbm(wu, wv, 3, 4, 1103)) * 22.0f * sharpness);
  s.b = std::exp(-std::fabs(TileFbm(wu, wv, 5, 4, 1104)) * 30.0f * sharpness);
  s.arcs = std::exp(-std::fabs(TileFbm(u, v, 2, 3, 1105)) * 60.0f);
  s.haze = 0.5f + 0.5f * TileFbm(u, v, 4, 3, 1106);
  return s;
}

Image Draw(const std::function<Vec3(float u, float v)>& color) {
  Image im(kSize, kSize);
  ParallelRows(kSize, [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      const Vec3 c = color((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize);
      im.at(x, y) = Opaque({Clamp01(c.x), Clamp01(c.y), Clamp01(c.z)});
    }
  });
  return im;
}

}  // namespace

std::vector<PictureFile> DrawPlasmaGlow() {
  const ColorRamp heat = {{0.0f, Rgb8(0, 0, 0)}, {0.3f, Rgb8(90, 12, 4)}, {0.6f, Rgb8(230, 90, 25)},
                          {0.85f, Rgb8(255, 190, 110)}, {1.0f, Rgb8(255, 250, 235)}};
  const ColorRamp star = {{0.0f, Rgb8(150, 38, 8)}, {0.35f, Rgb8(215, 82, 18)}, {0.65f, Rgb8(250, 150, 50)},
                          {0.85f, Rgb8(255, 210, 130)}, {1.0f, Rgb8(255, 250, 235)}};
  std::vector<PictureFile> files;
  files.push_back({textures::kPlasma, FileKind::Jpeg, Draw([&](float u, float v) {
                     const Strands s = StrandsAt(u, v, 1.0f);
                     return heat(Clamp01(0.75f * s.a + 0.55f * s.b + 0.12f * s.haze)) +
                            Vec3{0.55f, 0.75f, 1.0f} * (s.arcs * 0.8f);
                   }),
                   {}});
  files.push_back({textures::kPlasmaBall, FileKind::Jpeg, Draw([&](float u, float v) {
                     const Strands s = StrandsAt(u, v, 0.8f);
                     const CellSample cell = WarpedTileCells(u, v, 9, 0.05f, 1107);
                     const float boil = Clamp01(1.0f - cell.f1 * 0.9f);
                     return star(Clamp01(0.3f * boil + 0.15f * s.haze + 0.45f * s.a + 0.35f * s.b)) +
                            Vec3{0.45f, 0.65f, 1.0f} * (s.arcs * 0.6f);
                   }),
                   {}});
  return files;
}

}  // namespace assetgen::pictures
