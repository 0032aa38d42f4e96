#include "tools/assetgen/pictures/MilkyWaySky.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Random.h"

namespace assetgen::pictures {
namespace {

constexpr uint32_t kSeed = 0x6a1a;

// Band brightness to colour: black, deep red, red-orange, orange, pale gold.
const ColorRamp kBandColors = {{0.00f, {0, 0, 0}},
                               {0.12f, Rgb8(40, 4, 5)},
                               {0.35f, Rgb8(120, 18, 10)},
                               {0.62f, Rgb8(205, 70, 25)},
                               {0.85f, Rgb8(250, 150, 70)},
                               {1.10f, Rgb8(255, 225, 170)}};

// Star colours by temperature, cold to warm.
const ColorRamp kStarColors = {{0.0f, Rgb8(170, 200, 255)},
                               {0.35f, Rgb8(225, 235, 255)},
                               {0.6f, Rgb8(255, 244, 225)},
                               {0.8f, Rgb8(255, 205, 150)},
                               {1.0f, Rgb8(255, 150, 110)}};

Vec3 RandomDirection(Random& rng) {
  float z = rng.Range(-1, 1), a = rng.Range(0, 2 * kPi);
  float r = std::sqrt(1 - z * z);
  return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

MilkyWaySky::MilkyWaySky() {
  // The band crosses the forward view tilted by some 25 degrees, its bulge a
  // little right of and below the centre.
  pole_ = Normalize({-0.42f, 1.0f, 0.12f});
  Vec3 c{0.38f, -0.12f, 1.0f};
  centre_ = Normalize(c - pole_ * Dot(c, pole_));
  side_ = Cross(pole_, centre_);

  Random rng(kSeed);
  // Emission nebulae, strung along the band.
  for (int i = 0; i < 14; ++i) {
    float l = rng.Range(-2.2f, 2.2f), b = rng.Range(-0.12f, 0.12f);
    nebulae_.push_back(Normalize(centre_ * std::cos(l) + side_ * std::sin(l) + pole_ * b));
  }

  // Stars: uniform over the sphere, thinned away from the band, so that the
  // band is a river of faint stars and the poles are sparse.
  stars_.reserve(200000);
  while (stars_.size() < 200000) {
    Vec3 d = RandomDirection(rng);
    float lat, lon;
    float profile = BandProfile(d, &lat, &lon);
    if (!rng.Chance(0.12f + 0.88f * profile)) continue;
    float pick = rng.Unit(), brightness;
    if (pick < 0.86f)
      brightness = rng.Range(0.012f, 0.08f);
    else if (pick < 0.985f)
      brightness = rng.Range(0.10f, 0.45f);
    else
      brightness = rng.Range(0.45f, 2.2f);
    // Bright stars are mostly the cold blue-white ones; faint ones any colour.
    float temperature = brightness > 0.45f ? rng.Range(0.0f, 0.55f) : rng.Unit();
    float transmission = DustTransmission(d, lat, 0.1f);
    stars_.push_back({d, kStarColors(temperature) * (brightness * std::pow(transmission, 0.8f))});
  }
}

float MilkyWaySky::BandProfile(Vec3 dir, float* latitude, float* longitude) const {
  float lat = std::asin(std::clamp(Dot(dir, pole_), -1.0f, 1.0f));
  float lon = std::atan2(Dot(dir, side_), Dot(dir, centre_));
  // The band is thicker toward the galactic centre.
  float width = 0.09f + 0.10f * (0.5f + 0.5f * std::cos(lon));
  *latitude = lat;
  *longitude = lon;
  float strength = 0.35f + 0.65f * std::pow(0.5f + 0.5f * std::cos(lon), 1.5f);
  return std::exp(-(lat * lat) / (width * width)) * strength;
}

float MilkyWaySky::DustTransmission(Vec3 dir, float latitude, float width) const {
  // Lanes follow the plane, slightly off centre, and break into filaments.
  float lane = std::exp(-std::pow((latitude + 0.015f) / (width * 0.55f), 2.0f));
  if (lane < 0.01f) return 1.0f;
  float ridges = RidgedFbm(dir * 5.0f, 5, kSeed + 11);
  float patches = 0.5f + 0.5f * Fbm(dir * 9.0f, 4, kSeed + 12);
  float depth = lane * (SmoothStep(0.35f, 0.85f, ridges) * 2.2f + patches * 0.6f);
  return std::exp(-depth * 1.6f);
}

Vec3 MilkyWaySky::Glow(Vec3 dir) const {
  // A gentle warp makes the band's edges wander.
  float warp = 0.035f * Fbm(dir * 3.0f, 3, kSeed + 1);
  Vec3 warped = Normalize(dir + pole_ * warp);
  float lat, lon;
  float profile = BandProfile(warped, &lat, &lon);
  float width = 0.09f + 0.10f * (0.5f + 0.5f * std::cos(lon));

  Vec3 color{0.004f, 0.0015f, 0.002f};  // the faint warm floor of deep space
  float bulgeAngle = std::acos(std::clamp(Dot(dir, centre_), -1.0f, 1.0f));
  float bulge = std::exp(-std::pow(bulgeAngle / 0.22f, 2.0f)) * 0.9f;

  float brightness = 0.0f;
  if (profile + bulge > 0.002f) {
    float clouds = 0.5f + 0.5f * Fbm(dir * 6.0f, 6, kSeed + 2);
    float clumps = 0.25f + 1.35f * clouds * clouds;
    brightness = (profile * 0.85f + bulge) * clumps * DustTransmission(warped, lat, width);
  }
  color += kBandColors(brightness);

  for (size_t i = 0; i < nebulae_.size(); ++i) {
    float a = std::acos(std::clamp(Dot(dir, nebulae_[i]), -1.0f, 1.0f));
    float size = 0.05f + 0.05f * float(i % 4);
    if (a > size * 3) continue;
    float shape = 0.5f + 0.5f * Fbm(dir * 14.0f, 4, kSeed + 40 + uint32_t(i));
    float n = std::exp(-std::pow(a / size, 2.0f)) * shape * shape * 0.55f;
    color += Vec3{0.85f, 0.10f, 0.16f} * n;
  }
  return color;
}

}  // namespace assetgen::pictures
