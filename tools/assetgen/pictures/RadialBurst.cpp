// radial.png: the beat flash. A white-hot centre bursting into rays of warm
// light, its alpha falling off outward so the scene shows through at the edges.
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
      float alpha = Clamp01(core + bloom * 0.55f + rays * reach * 0.8f);
      // White at the centre, warming to ember along the rays.
      Vec3 color = Mix(Vec3{1.0f, 0.55f, 0.25f}, Vec3{1.0f, 0.97f, 0.92f}, Clamp01(core + bloom * 0.7f));
      im.at(x, y) = Covering(color, alpha);
    }
  });
  return {{"radial.png", FileKind::PngRgba, std::move(im), {}}};
}

}  // namespace assetgen::pictures
