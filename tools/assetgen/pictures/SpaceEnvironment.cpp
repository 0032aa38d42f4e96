// The space around the jupiter scene as an environment map and as the
// reflection cube map: the sky of milkyred.jpg, a little brighter, since a
// reflection takes light away.
#include "tools/assetgen/pictures/Recipes.h"
#include "tools/assetgen/pictures/SkyRender.h"
#include "tools/assetgen/pictures/TextureNames.h"

namespace assetgen::pictures {

std::vector<PictureFile> DrawSpaceEnvironment() {
  MilkyWaySky sky;
  std::vector<PictureFile> files;
  files.push_back({textures::kSpaceEnvironment, FileKind::Jpeg,
                   RenderSky(sky, LatitudeLongitude(1024, 512), 0.6f, 1.1f), {}});
  files.push_back({textures::kSpaceCubeFile, FileKind::DdsCube, {}, RenderSkyCube(sky, 512, 1.1f)});
  return files;
}

}  // namespace assetgen::pictures
