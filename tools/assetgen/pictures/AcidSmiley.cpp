// acid.jpg: the acid tracer's sprite. A glowing smiley: a small, dim yellow
// face with neon rims around its eyes and grin and one faint ring of shifting
// colour, inside a wide black margin (it is drawn additively). Three thousand
// are summed along the tracer's curve: a small, dim core keeps the sum below
// white, so the curve's shape reads instead of a yellow cloud.
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Recipes.h"

namespace assetgen::pictures {
namespace {

float EllipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

// Distance to the grin: an arc of the circle around (0, -0.12), radius 0.34,
// between 25 and 155 degrees below the centre.
float GrinDistance(float x, float y) {
  float dx = x, dy = y + 0.12f;
  float a = std::atan2(dy, dx);
  float lo = 0.45f, hi = kPi - 0.45f;
  if (a >= lo && a <= hi) return std::fabs(std::sqrt(dx * dx + dy * dy) - 0.34f);
  float ex1 = 0.34f * std::cos(lo), ey1 = 0.34f * std::sin(lo) - 0.12f;
  float ex2 = 0.34f * std::cos(hi), ey2 = 0.34f * std::sin(hi) - 0.12f;
  return std::min(std::hypot(x - ex1, y - ey1), std::hypot(x - ex2, y - ey2));
}

}  // namespace

std::vector<PictureFile> DrawAcidSmiley() {
  constexpr int kSize = 256;
  const ColorRamp acid = {{0.0f, Rgb8(255, 40, 140)}, {0.25f, Rgb8(255, 150, 20)}, {0.5f, Rgb8(200, 255, 40)},
                          {0.75f, Rgb8(40, 230, 255)}, {1.0f, Rgb8(255, 40, 140)}};
  Image im(kSize, kSize);
  for (int py = 0; py < kSize; ++py) {
    for (int px = 0; px < kSize; ++px) {
      // The design below fills its unit square; it is drawn at 62 % of the
      // sprite, so everything beyond sinks into the black margin.
      constexpr float kShrink = 0.62f;
      float x = ((float(px) + 0.5f) / kSize * 2 - 1) / kShrink, y = ((float(py) + 0.5f) / kSize * 2 - 1) / kShrink;
      float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
      float face = r - 0.5f;
      float eyes = std::min(EllipseDistance(x, y, -0.17f, -0.14f, 0.065f, 0.11f),
                            EllipseDistance(x, y, 0.17f, -0.14f, 0.065f, 0.11f));
      float grin = GrinDistance(x, y) - 0.035f;
      float features = std::min(eyes, grin);

      Vec3 c{0, 0, 0};
      // Rings outside the face, wobbling with the angle, colour turning with radius.
      float wobble = 0.03f * std::sin(a * 5.0f) + 0.02f * Fbm({x * 3, y * 3, 0.7f}, 3, 55);
      float ringPhase = (r + wobble) * 9.0f;
      float rings = std::pow(0.5f + 0.5f * std::cos(ringPhase * 2 * kPi), 3.0f);
      float outside = std::exp(-std::max(face, 0.0f) * 7.0f) * (face > 0 ? 1.0f : 0.0f);
      c += acid(std::fmod(ringPhase * 0.25f + 10.0f, 1.0f)) * (rings * outside * 0.35f);
      // The face: a dim yellow, lighter in the middle, with a hot rim. Dim,
      // because the acid tracer stacks thousands of these additively and a
      // bright disc sums to a flat yellow blob; the rims and features carry it.
      if (face <= 0) {
        float shade = 0.75f + 0.25f * (1 - r / 0.5f);
        c = Vec3{1.0f, 0.82f, 0.08f} * (shade * 0.16f);
      }
      c += Vec3{1.0f, 0.95f, 0.6f} * (0.8f * std::exp(-std::fabs(face) * 70.0f));
      // Eyes and grin: dark cut-outs with neon magenta-to-lime rims.
      if (face < 0.02f) {
        float cut = SmoothStep(0.008f, -0.008f, features);
        c = Mix(c, Vec3{0.05f, 0.0f, 0.08f}, cut);
        c += acid(0.05f + 0.4f * (y + 0.5f)) * std::exp(-std::fabs(features) * 70.0f) * 0.75f;
      }
      c = c * (1 - SmoothStep(0.78f, 0.97f, r));
      im.at(px, py) = Opaque({Clamp01(c.x), Clamp01(c.y), Clamp01(c.z)});
    }
  }
  return {{"acid.jpg", FileKind::Jpeg, std::move(im), {}}};
}

}  // namespace assetgen::pictures
