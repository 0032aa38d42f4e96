// A bright photographic stage for the balls to mirror: a dark glossy floor meeting
// light grey walls at a hard horizon, large white soft boxes on the near and
// the far side, a warm and a cold strip light, black flags between them, and
// a white ceiling panel. Contrast is what makes a mirror read as chrome and
// glass as glass. As a latitude-longitude environment map and a reflection
// cube map, and the same stage in gold for the gold ball (a reflection takes
// no tint from its material, so the picture carries it).
#include <algorithm>
#include <cmath>

#include "tools/assetgen/pictures/CubeMap.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SoftBox.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {
namespace {

const SoftBox kLights[] = {
    {{-0.55f, 0.5f, -0.68f}, 0.55f, 0.36f, {1.6f, 1.58f, 1.55f}},  // near key, upper left of the near cameras
    {{0.62f, 0.45f, 0.66f}, 0.5f, 0.34f, {1.6f, 1.58f, 1.55f}},    // far key, upper left of the far camera
    {{1.0f, 0.42f, -0.12f}, 0.07f, 0.4f, {1.5f, 0.72f, 0.3f}},     // tall warm strip
    {{-1.0f, 0.42f, 0.25f}, 0.07f, 0.4f, {0.75f, 0.95f, 1.4f}},    // tall cold strip
};
// Black cards between the lights; they give the mirrors their dark shapes.
const SoftBox kFlags[] = {
    {{0.2f, 0.25f, -1.0f}, 0.22f, 0.5f, {0.012f, 0.012f, 0.014f}},
    {{-0.9f, 0.3f, -0.35f}, 0.16f, 0.45f, {0.012f, 0.012f, 0.014f}},
    {{-0.35f, 0.3f, 1.0f}, 0.2f, 0.5f, {0.012f, 0.012f, 0.014f}},
    {{0.9f, 0.3f, 0.45f}, 0.14f, 0.45f, {0.012f, 0.012f, 0.014f}},
};

Vec3 StageRadiance(Vec3 d) {
  Vec3 color;
  if (d.y < 0) {
    // A dark, glossy floor: grey at the horizon, a pool of light under the
    // balls, and the soft boxes mirrored in it, blurred.
    const float grain = 0.5f + 0.5f * Fbm(d * 30.0f, 3, 91);
    color = Mix(Vec3{0.09f, 0.085f, 0.085f}, Vec3{0.02f, 0.019f, 0.019f}, std::pow(-d.y, 0.3f)) *
            (0.9f + 0.1f * grain);
    color += Vec3{0.3f, 0.29f, 0.28f} * SmoothStep(-0.75f, -0.97f, d.y);
    const Vec3 mirrored{d.x, -d.y, d.z};
    for (const SoftBox& box : kLights) {
      SoftBox smeared = box;
      smeared.halfW *= 1.2f;
      smeared.halfH *= 1.8f;
      float falloff = 1;
      const float m = BoxMask(smeared, mirrored, 0.2f, &falloff);
      color += box.color * (m * falloff * 0.22f);
    }
  } else {
    // Light grey walls brightening to a white ceiling; the horizon is hard.
    color = Mix(Vec3{0.34f, 0.33f, 0.34f}, Vec3{0.66f, 0.67f, 0.7f}, SmoothStep(0.0f, 0.75f, d.y));
    color = Mix(color, Vec3{1.4f, 1.4f, 1.4f}, SmoothStep(0.975f, 0.985f, d.y));
    for (const SoftBox& flag : kFlags) {
      float falloff = 1;
      const float m = BoxMask(flag, d, 0.02f, &falloff);
      if (m > 0) color = Mix(color, flag.color, m);
    }
  }
  for (const SoftBox& box : kLights) {
    float falloff = 1;
    const float m = BoxMask(box, d, 0.012f, &falloff);
    if (m > 0) color = Mix(color, box.color * falloff, m);
  }
  return {std::min(color.x, 1.0f), std::min(color.y, 1.0f), std::min(color.z, 1.0f)};
}

Vec3 GoldStageRadiance(Vec3 d) {
  const Vec3 c = StageRadiance(d);
  // Gold keeps the reds of what it mirrors and loses the blues; its whites
  // stay a pale gold.
  return {std::min(c.x * 1.05f, 1.0f), std::min(c.y * 0.78f, 1.0f), std::min(c.z * 0.36f, 1.0f)};
}

}  // namespace

std::vector<PictureFile> DrawStageEnvironment() {
  std::vector<PictureFile> files;
  files.push_back({textures::kStageEnvironment, FileKind::Jpeg, RenderLatitudeLongitude(1024, 512, StageRadiance), {}});
  files.push_back({textures::kStageCubeFile, FileKind::DdsCube, {}, RenderCube(256, StageRadiance)});
  files.push_back(
      {textures::kStageGoldEnvironment, FileKind::Jpeg, RenderLatitudeLongitude(1024, 512, GoldStageRadiance), {}});
  return files;
}

}  // namespace assetgen::pictures
