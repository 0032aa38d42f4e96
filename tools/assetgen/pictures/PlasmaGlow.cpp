// plasma.jpg: the luminance of the glowing balls (tiles). Filaments of hot
// plasma, ember orange brightening to white where they cross, with a few cold
// blue-white arcs; dark between them so the ball's own colour shows.
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Parallel.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawPlasmaGlow() {
  constexpr int kSize = 512;
  const ColorRamp heat = {{0.0f, Rgb8(0, 0, 0)}, {0.3f, Rgb8(90, 12, 4)}, {0.6f, Rgb8(230, 90, 25)},
                          {0.85f, Rgb8(255, 190, 110)}, {1.0f, Rgb8(255, 250, 235)}};
  Image im(kSize, kSize);
  ParallelRows(kSize, [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      // Filaments are the zero lines of two warped tiling noises.
      float wu = u + 0.06f * TileFbm(u, v, 3, 3, 1101), wv = v + 0.06f * TileFbm(u, v, 3, 3, 1102);
      wu -= std::floor(wu);
      wv -= std::floor(wv);
      float a = std::exp(-std::fabs(TileFbm(wu, wv, 3, 4, 1103)) * 22.0f);
      float b = std::exp(-std::fabs(TileFbm(wu, wv, 5, 4, 1104)) * 30.0f);
      float arcs = std::exp(-std::fabs(TileFbm(u, v, 2, 3, 1105)) * 60.0f);
      float haze = 0.5f + 0.5f * TileFbm(u, v, 4, 3, 1106);
      Vec3 c = heat(Clamp01(0.75f * a + 0.55f * b + 0.12f * haze));
      c += Vec3{0.55f, 0.75f, 1.0f} * (arcs * 0.8f);
      im.at(x, y) = Opaque({Clamp01(c.x), Clamp01(c.y), Clamp01(c.z)});
    }
  });
  return {{textures::kPlasma, FileKind::Jpeg, std::move(im), {}}};
}

}  // namespace assetgen::pictures
