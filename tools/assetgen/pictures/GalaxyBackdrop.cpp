// backdrop.jpg: the red galaxy behind the balls in the greetings shot. The
// Milky Way crosses the left half, where the balls are, and the right half,
// under the greetings, falls off into dark space so the text keeps its
// contrast.
#include <cmath>

#include "tools/assetgen/pictures/GalaxyBackdrop.h"
#include "tools/assetgen/pictures/Parallel.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SkyRender.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawGalaxyBackdrop() {
  constexpr int kW = 2048, kH = 1024;
  const float fov = 2.0f * std::atan(float(backdrop::kHalfHeight / backdrop::kDistance));
  MilkyWaySky sky;
  Image image = RenderSky(sky, CameraView(kW, kH, {0.66f, 0.17f, 0.75f}, fov), 0.8f, 0.85f);
  ParallelRows(kH, [&](int y) {
    for (int x = 0; x < kW; ++x) {
      const float u = (float(x) + 0.5f) / kW;
      const float keep = Mix(1.0f, 0.28f, SmoothStep(0.44f, 0.66f, u));
      Rgba& p = image.at(x, y);
      p.r *= keep, p.g *= keep, p.b *= keep;
    }
  });
  return {{textures::kGalaxyBackdrop, FileKind::Jpeg, std::move(image), {}}};
}

}  // namespace assetgen::pictures
