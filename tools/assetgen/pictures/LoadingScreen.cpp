// loading.jpg: the title screen on display while everything loads. The name
// wide-tracked in extra-light capitals, cold white with an ember glow, over a
// dimmed view of the red Milky Way; a fading hairline and a quiet "loading".
#include <cmath>

#include "tools/assetgen/pictures/Canvas.h"
#include "tools/assetgen/pictures/LitInk.h"
#include "tools/assetgen/pictures/Palette.h"
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SkyRender.h"
#include "tools/assetgen/pictures/TitleText.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawLoadingScreen() {
  constexpr int kW = 1920, kH = 1080;
  MilkyWaySky sky;
  // Looking past the bulge, so the band sweeps under the name.
  Image image = RenderSky(sky, CameraView(kW, kH, {0.55f, -0.35f, 1.0f}, 0.9f), 0.7f, 0.42f);
  // Vignette: the corners fall to black and the eye goes to the middle.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float dx = (float(x) / kW - 0.5f) * 1.6f, dy = float(y) / kH - 0.5f;
      float v = 1.0f - SmoothStep(0.25f, 0.85f, std::sqrt(dx * dx + dy * dy));
      image.at(x, y) = Scaled(image.at(x, y), 0.25f + 0.75f * v);
    }

  Canvas ink(kW, kH);
  DrawCentredTitle(ink.cr(), kW / 2.0,
                   {"TESSARY", TitleFace(180, 0.32), 600, 760, 68, 1.6, "l o a d i n g", BodyFace(24), 62, 0.85f});

  InkLight light;
  light.glowRadius = 34;
  light.glowStrength = 2.6f;
  Composite(image, LightInk(ink.ToImage(), light));
  return {{"loading.jpg", FileKind::Jpeg, std::move(image), {}}};
}

}  // namespace assetgen::pictures
