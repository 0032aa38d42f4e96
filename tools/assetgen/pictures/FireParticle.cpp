// fireparticle.png: one wisp of flame with alpha: a teardrop licked upward and
// torn by turbulence, white-yellow in its core, orange, then deep red at the
// ragged edges; fully transparent well inside the square.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Recipes.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawFireParticle() {
  constexpr int kSize = 256;
  const ColorRamp heat = {{0.0f, Rgb8(90, 8, 4)},
                          {0.35f, Rgb8(200, 40, 10)},
                          {0.6f, Rgb8(255, 120, 30)},
                          {0.85f, Rgb8(255, 210, 110)},
                          {1.0f, Rgb8(255, 250, 225)}};
  Image im(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float u = (float(x) + 0.5f) / kSize * 2 - 1, v = (float(y) + 0.5f) / kSize * 2 - 1;  // v down
      // Turbulence pushes the flame sideways more toward its tip.
      float lift = Clamp01((0.6f - v) / 1.4f);
      float wu = u + 0.28f * lift * Fbm({u * 2.2f, v * 2.6f + 3.0f, 0.5f}, 4, 301);
      float wv = v + 0.12f * Fbm({u * 2.5f + 7.0f, v * 2.0f, 1.5f}, 4, 302);
      // Teardrop: round at the bottom (v = 0.45), tapering to a tip (v = -0.85).
      float along = Clamp01((0.55f - wv) / 1.4f);
      // sin(π) rounds to a tiny negative number; pow of that would be NaN.
      float width = 0.42f * std::pow(std::max(0.0f, std::sin(kPi * std::pow(along, 0.7f))), 1.3f) + 1e-3f;
      float d = std::fabs(wu) / width;
      float body = std::exp(-d * d * 2.2f) * SmoothStep(0.0f, 0.12f, along) * (1 - SmoothStep(0.8f, 1.0f, along));
      float tongues = 0.65f + 0.35f * Fbm({wu * 5.0f, wv * 3.0f - 1.0f, 2.0f}, 3, 303);
      float density = Clamp01(body * tongues * 1.25f);
      float edge = std::sqrt(u * u + v * v);
      density *= 1 - SmoothStep(0.85f, 0.98f, edge);
      float hot = Clamp01(density * 1.15f - along * 0.35f);
      im.at(x, y) = Covering(heat(hot), SmoothStep(0.02f, 0.55f, density));
    }
  }
  return {{"fireparticle.png", FileKind::PngRgba, std::move(im), {}}};
}

}  // namespace assetgen::pictures
