// tessary-icon.png: the program's icon for desktop menus and launchers. A
// Menger carpet, the show's swarm seen face on, glowing cyan to magenta on a
// rounded night-blue tile; transparent outside the tile. Drawn at 256 pixels,
// four by four samples a pixel, so the edges stay clean when a desktop scales
// it down.
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Recipes.h"

namespace assetgen::pictures {
namespace {

constexpr int kSize = 256;
constexpr int kSamples = 4;

// Signed distance to a square of half side `half` with corners rounded by
// `radius`, centred at the origin.
float RoundedSquare(float x, float y, float half, float radius) {
  const float qx = std::fabs(x) - (half - radius), qy = std::fabs(y) - (half - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Whether (u, v) in [0, 1) lies on the carpet of `levels` levels (the holes are
// the middle ninths at every level).
bool OnCarpet(float u, float v, int levels) {
  for (int level = 0; level < levels; ++level) {
    u *= 3.0f;
    v *= 3.0f;
    const int cu = int(u), cv = int(v);
    if (cu == 1 && cv == 1) return false;
    u -= float(cu);
    v -= float(cv);
  }
  return true;
}

}  // namespace

std::vector<PictureFile> DrawAppIcon() {
  const ColorRamp neon = {{0.0f, Rgb8(40, 230, 255)}, {0.5f, Rgb8(150, 90, 255)}, {1.0f, Rgb8(255, 40, 170)}};
  Image im(kSize, kSize);
  for (int py = 0; py < kSize; ++py) {
    for (int px = 0; px < kSize; ++px) {
      Rgba sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // -1..1, y down.
          const float x = (float(px) + (float(sx) + 0.5f) / kSamples) / kSize * 2 - 1;
          const float y = (float(py) + (float(sy) + 0.5f) / kSamples) / kSize * 2 - 1;
          if (RoundedSquare(x, y, 0.94f, 0.22f) > 0) continue;
          // The tile: night blue, lighter towards the top.
          Vec3 c = Mix(Vec3{0.10f, 0.06f, 0.22f}, Vec3{0.02f, 0.02f, 0.07f}, Clamp01((y + 1) / 2));
          // The carpet fills the middle 70 % of the tile, coloured along the
          // diagonal, with a soft glow spilling round its squares.
          const float u = (x + 0.7f) / 1.4f, v = (y + 0.7f) / 1.4f;
          const Vec3 tint = neon(Clamp01((u + v) / 2));
          if (u >= 0 && u < 1 && v >= 0 && v < 1 && OnCarpet(u, v, 3)) {
            c = tint * 0.95f + Vec3{0.05f, 0.05f, 0.05f};
          } else {
            const float d = std::max(std::fabs(x), std::fabs(y)) - 0.7f;
            c += tint * (0.25f * std::exp(-std::max(d, 0.0f) * 14.0f));
          }
          sum = Plus(sum, Opaque(c));
        }
      }
      im.at(px, py) = Scaled(sum, 1.0f / (kSamples * kSamples));
    }
  }
  return {{"tessary-icon.png", FileKind::PngRgba, std::move(im), {}}};
}

}  // namespace assetgen::pictures
