// particletexture.jpg: the soft round glow every particle and two curve tracers
// are drawn with, additively. Neutral white so that the vertex colours tint it;
// a bright small core in a faint, narrow halo, reaching exact black before the
// square's edge so that no quad outline shows when thousands overlap. The halo
// is kept faint because the clouds and tracers stack thousands of these: a
// wide bright halo sums to a white blob in which no curve or box reads.
#include <cmath>

#include "tools/assetgen/pictures/Recipes.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawParticleGlow() {
  constexpr int kSize = 256;
  Image im(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float core = std::exp(-r * r * 80.0f) * 0.85f;
      float halo = std::exp(-r * r * 14.0f) * 0.12f;
      float window = 1.0f - SmoothStep(0.55f, 0.98f, r);
      float v = (core + halo) * window;
      // A touch warmer in the halo than in the core, the look of a hot point.
      im.at(x, y) = Opaque(Vec3{v, v * (0.93f + 0.14f * core), v * (0.86f + 0.28f * core)});
    }
  }
  return {{"particletexture.jpg", FileKind::Jpeg, std::move(im), {}}};
}

}  // namespace assetgen::pictures
