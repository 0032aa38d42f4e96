// A warm, dark studio for chrome, glass and the alien's skin to reflect: a
// brown floor fading into black walls, a large warm key soft box, an orange
// fill strip, a cold blue-white rim strip behind, and small practical lights.
// As a latitude-longitude environment map and as a reflection cube map.
#include <cmath>

#include "tools/assetgen/pictures/CubeMap.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SoftBox.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {
namespace {

const SoftBox kLights[] = {
    {{-0.65f, 0.45f, 0.62f}, 0.42f, 0.28f, {3.2f, 2.5f, 1.8f}},   // key, front left, warm white
    {{0.95f, 0.10f, 0.15f}, 0.06f, 0.60f, {1.6f, 0.62f, 0.20f}},  // fill strip, right, orange
    {{0.10f, 0.35f, -1.0f}, 0.90f, 0.035f, {1.6f, 2.0f, 2.6f}},   // rim strip, behind, cold
    {{0.75f, 0.25f, -0.65f}, 0.16f, 0.24f, {1.3f, 0.75f, 0.40f}},  // small warm box, back right
};

Vec3 StudioRadiance(Vec3 d) {
  // Floor and walls: warm and dark, the floor lit in a pool under the key.
  Vec3 color;
  if (d.y < 0) {
    float pool = std::exp(-std::pow(Length(Vec3{d.x + 0.45f, 0, d.z - 0.4f}) / 0.7f, 2.0f));
    float grain = 0.5f + 0.5f * Fbm(d * 24.0f, 3, 77);
    color = Mix(Vec3{0.10f, 0.06f, 0.04f}, Vec3{0.05f, 0.03f, 0.022f}, std::pow(-d.y, 0.5f));
    color += Vec3{0.20f, 0.12f, 0.07f} * (pool * (0.8f + 0.2f * grain));
    // The satin floor mirrors the lights, blurred and dim.
    Vec3 mirrored{d.x, -d.y, d.z};
    for (const SoftBox& box : kLights) {
      SoftBox smeared = box;
      smeared.halfW *= 1.3f;
      smeared.halfH *= 2.2f;
      float falloff = 1;
      float m = BoxMask(smeared, mirrored, 0.25f, &falloff);
      color += box.color * (m * falloff * 0.08f * std::exp(d.y * 3.0f) * (0.85f + 0.15f * grain));
    }
  } else {
    color = Mix(Vec3{0.09f, 0.05f, 0.035f}, Vec3{0.008f, 0.006f, 0.006f}, std::pow(d.y, 0.6f));
  }
  // The seam of floor and wall catches a little light.
  color += Vec3{0.05f, 0.03f, 0.02f} * std::exp(-d.y * d.y * 600.0f);
  // A round, dim overhead light.
  float overhead = SmoothStep(0.978f, 0.99f, d.y);
  color = Mix(color, Vec3{0.32f, 0.24f, 0.18f}, overhead);
  for (const SoftBox& box : kLights) {
    float falloff = 1;
    float m = BoxMask(box, d, 0.015f, &falloff);
    if (m > 0) color = Mix(color, box.color * falloff, m);
  }
  // A soft shoulder maps the bright lights into range without flat clipping.
  auto shoulder = [](float v) { return v < 0.75f ? v : 0.75f + 0.25f * (1 - std::exp(-(v - 0.75f) * 2.5f)); };
  return {shoulder(color.x), shoulder(color.y), shoulder(color.z)};
}

}  // namespace

std::vector<PictureFile> DrawStudioEnvironment() {
  std::vector<PictureFile> files;
  files.push_back({textures::kStudioEnvironment, FileKind::Jpeg, RenderLatitudeLongitude(1024, 512, StudioRadiance), {}});
  files.push_back({textures::kStudioCubeFile, FileKind::DdsCube, {}, RenderCube(256, StudioRadiance)});
  return files;
}

}  // namespace assetgen::pictures
