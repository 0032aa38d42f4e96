// milkyred.jpg: the full-screen sky behind the jupiter scene.
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SkyRender.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawMilkyRed() {
  MilkyWaySky sky;
  Image image = RenderSky(sky, CameraView(1920, 1080, {0, 0, 1}, 1.05f), 0.7f, 0.85f);
  return {{"milkyred.jpg", FileKind::Jpeg, std::move(image), {}}};
}

}  // namespace assetgen::pictures
