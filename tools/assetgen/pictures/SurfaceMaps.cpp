/*
 * Derives a surface's picture files from one colour image and one height field. The height field
 * is read twice, once for slopes and once as grey, so the normal and height maps match.
 */
#include "tools/assetgen/pictures/SurfaceMaps.h"

namespace assetgen::pictures {

Image NormalsFromHeight(const Field& height, float strength) {
  Image out(height.width, height.height);
  for (int y = 0; y < height.height; ++y) {
    for (int x = 0; x < height.width; ++x) {
      // Central difference over two texels, hence the 0.5. Neighbours of 0.4 and 0.6 with strength
      // 4 give du = 0.4, tilting the normal towards -x. Wrapped reads keep the slope continuous
      // across the tile border.
      float du = (height.wrapped(x + 1, y) - height.wrapped(x - 1, y)) * 0.5f * strength;
      float dv = (height.wrapped(x, y + 1) - height.wrapped(x, y - 1)) * 0.5f * strength;
      Vec3 n = Normalize({-du, -dv, 1.0f});
      // Moves -1..1 into 0..1; flat ground becomes (0.5, 0.5, 1).
      out.at(x, y) = Opaque(n * 0.5f + Vec3{0.5f, 0.5f, 0.5f});
    }
  }
  return out;
}

Image GreyFromField(const Field& field) {
  Image out(field.width, field.height);
  for (int y = 0; y < field.height; ++y)
    for (int x = 0; x < field.width; ++x) {
      float v = Clamp01(field.at(x, y));
      out.at(x, y) = {v, v, v, 1};
    }
  return out;
}

std::vector<PictureFile> SurfaceFiles(const std::string& colorName, const std::string& normalName,
                                      const std::string& heightName, Image color, const Field& height,
                                      float strength) {
  std::vector<PictureFile> files;
  files.push_back({colorName, FileKind::Jpeg, std::move(color), {}});
  files.push_back({normalName, FileKind::PngRgb, NormalsFromHeight(height, strength), {}});
  files.push_back({heightName, FileKind::PngGrey, GreyFromField(height), {}});
  return files;
}

}  // namespace assetgen::pictures
