// gasgiant.jpg: Jupiter for the opening scene, latitude-longitude (tiles in u).
// Pale zones and rust belts of uneven width, torn along their edges by
// turbulence and drawn out into streaks by the winds; a great oval storm in the
// south and a string of small white ovals. Noise is evaluated on the sphere, so
// there is no seam at u = 0 and no pinching at the poles. The ring's shadow
// lies across the southern day side, where the sun stands as the planet turns
// through the middle of the scene.
#include <cmath>

#include "tools/assetgen/pictures/ColorRamp.h"
#include "tools/assetgen/pictures/JupiterSystem.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Parallel.h"
#include "tools/assetgen/pictures/Random.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {
namespace {

struct Band {
  float top;  // sine of latitude where the band starts (going south)
  Vec3 color;
};

struct Storm {
  float lon, lat;      // centre, radians
  float width, height; // half extents, radians
  float spin;          // swirl angle at the centre, radians
  Vec3 color;
};

class GasGiantModel {
 public:
  GasGiantModel() {
    Random rng(0x109);
    const Vec3 zones[] = {Rgb8(236, 214, 178), Rgb8(226, 190, 140), Rgb8(240, 225, 200)};
    const Vec3 belts[] = {Rgb8(170, 88, 48), Rgb8(140, 60, 38), Rgb8(190, 116, 66), Rgb8(120, 52, 40)};
    float y = 1.0f;
    bool zone = true;
    while (y > -1.0f) {
      // Narrow bands near the poles, broad ones near the equator.
      float width = rng.Range(0.035f, 0.21f) * (0.45f + 0.55f * (1 - y * y));
      bands_.push_back({y, zone ? zones[rng.Below(3)] : belts[rng.Below(4)]});
      y -= width;
      zone = !zone;
    }
    storms_.push_back({0.9f, -0.36f, 0.30f, 0.13f, 1.4f, Rgb8(196, 80, 50)});
    for (int i = 0; i < 6; ++i)
      storms_.push_back({-2.6f + 0.75f * float(i), -0.66f, 0.045f, 0.028f, 2.0f, Rgb8(245, 238, 225)});
  }

  Vec3 Color(float lon, float lat) const {
    // Swirl the coordinates around each storm before reading the bands.
    Vec3 stormTint{0, 0, 0};
    float stormMix = 0;
    for (const Storm& s : storms_) {
      float dl = std::remainder(lon - s.lon, 2 * kPi), dp = lat - s.lat;
      float ex = dl / s.width, ey = dp / s.height;
      float e2 = ex * ex + ey * ey;
      if (e2 > 9) continue;
      float angle = s.spin * std::exp(-e2 * 0.8f);
      float c = std::cos(angle), sn = std::sin(angle);
      float rx = ex * c - ey * sn, ry = ex * sn + ey * c;
      lon = s.lon + rx * s.width;
      lat = s.lat + ry * s.height;
      float inside = std::exp(-e2 * e2 * 0.6f);
      stormTint = Mix(stormTint, s.color, inside);
      stormMix = std::max(stormMix, inside);
    }
    Vec3 p{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    // Turbulence along band edges, then streaks stretched east-west.
    Vec3 eddy{Fbm(p * 4.0f, 3, 15), 0, Fbm(p * 4.0f + Vec3{3, 1, 7}, 3, 16)};
    float y = std::sin(lat) + 0.05f * Fbm(p * 2.5f + eddy * 0.6f, 5, 11) + 0.018f * Fbm(p * 9.0f + eddy, 4, 12);
    Vec3 band = BandColor(y);
    float streak = Fbm(Vec3{p.x * 1.5f, p.y * 70.0f, p.z * 1.5f}, 4, 13);
    float billows = Fbm(Vec3{p.x * 8.0f, p.y * 20.0f, p.z * 8.0f} + eddy, 4, 17);
    band = band * (0.88f + 0.14f * streak + 0.1f * billows);
    float haze = 0.5f + 0.5f * Fbm(p * 6.0f, 4, 14);
    band = Mix(band, Rgb8(210, 170, 130), 0.12f * haze);
    // A rim of pale cloud around the big storm, its inside deeper in colour.
    Vec3 color = Mix(band, stormTint * (0.85f + 0.2f * haze), stormMix * 0.85f);
    // Polar regions are greyer and a touch cold.
    float polar = SmoothStep(0.75f, 0.98f, std::fabs(std::sin(lat)));
    return Mix(color, Rgb8(120, 110, 115), polar * 0.6f);
  }

 private:
  Vec3 BandColor(float y) const {
    for (size_t i = 1; i < bands_.size(); ++i) {
      if (y > bands_[i].top) {
        // Soft edge over the last part of the band.
        float span = bands_[i - 1].top - bands_[i].top;
        float t = SmoothStep(0.55f, 1.0f, (bands_[i - 1].top - y) / span);
        return Mix(bands_[i - 1].color, bands_[i].color, t);
      }
    }
    return bands_.back().color;
  }

  std::vector<Band> bands_;
  std::vector<Storm> storms_;
};

}  // namespace

std::vector<PictureFile> DrawGasGiant() {
  constexpr int kW = 1024, kH = 512;
  GasGiantModel model;
  Image im(kW, kH);
  // The planet's frame in the system's: turned by yaw = -rotation.x.
  const float yaw = float(-jupiter::kShadowTurn), cy = std::cos(yaw), sy = std::sin(yaw);
  ParallelRows(kH, [&](int y) {
    float lat = kPi / 2 - (float(y) + 0.5f) / kH * kPi;
    for (int x = 0; x < kW; ++x) {
      float lon = ((float(x) + 0.5f) / kW - 0.5f) * 2 * kPi;
      const Vec3 d{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
      const float shade = jupiter::RingShadowOnPlanet({d.x * cy + d.z * sy, d.y, -d.x * sy + d.z * cy});
      im.at(x, y) = Opaque(model.Color(lon, lat) * shade);
    }
  });
  return {{textures::kGasGiant, FileKind::Jpeg, std::move(im), {}}};
}

}  // namespace assetgen::pictures
