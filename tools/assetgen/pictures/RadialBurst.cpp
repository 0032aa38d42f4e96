// radial.png: the beat flash. A white-hot centre bursting into rays of warm
// light, its alpha falling off outward so the scene shows through at the edges.
// It is alpha-blended, so over a bright picture white adds nothing: an opaque
// core, saturated ember rays and a thin dark shock ring around the core keep
// the burst readable over any content.
#include <cmath>

#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Parallel.h"
#include "tools/assetgen/pictures/Recipes.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawRadialBurst() {
  constexpr int kW = 1280, kH = 720;
  Image im(kW, kH);
  ParallelRows(kH, [&](int y) {
    for (int x = 0; x < kW; ++x) {
      // Radius in half-heights, so the burst is round on a wide screen.
      float dx = (float(x) + 0.5f - kW / 2.0f) / (kH / 2.0f), dy = (float(y) + 0.5f - kH / 2.0f) / (kH / 2.0f);
      float r = std::sqrt(dx * dx + dy * dy);
      float turn = std::atan2(dy, dx) / (2 * kPi) + 0.5f;  // [0, 1], wraps
      float broad = Clamp01(0.5f + 0.5f * TileNoise(turn * 24, 0.5f, 24, 1, 901));
      float fine = Clamp01(0.5f + 0.5f * TileNoise(turn * 90, r * 0.6f, 90, 4, 902));
      float rays = std::pow(broad, 2.5f) * 0.8f + std::pow(fine, 7.0f) * 1.4f;
      float core = std::exp(-r * r * 12.0f);
      float bloom = std::exp(-r * 3.2f);
      float reach = std::exp(-r * 1.6f) * (1 - SmoothStep(1.2f, 1.9f, r));
      float ring = std::exp(-std::pow((r - 0.34f) / 0.05f, 2.0f));
      float alpha = Clamp01(core * 1.4f + bloom * 0.55f + rays * reach * 0.85f + ring * 0.5f);
      // White at the centre, warming to a saturated ember along the rays, the
      // shock ring a dark burnt orange.
      Vec3 color = Mix(Vec3{1.0f, 0.45f, 0.12f}, Vec3{1.0f, 0.97f, 0.92f}, Clamp01(core * 1.2f + bloom * 0.6f));
      color = Mix(color, Vec3{0.3f, 0.07f, 0.01f}, ring * 0.85f * (1 - Clamp01(core * 2.0f)));
      im.at(x, y) = Covering(color, alpha);
    }
  });
  return {{"radial.png", FileKind::PngRgba, std::move(im), {}}};
}

}  // namespace assetgen::pictures
