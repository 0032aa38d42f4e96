#include "tools/assetgen/pictures/PictureWriter.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdio>

#include "tools/assetgen/pictures/DdsWriter.h"
#include "tools/assetgen/pictures/PictureBytes.h"

namespace assetgen::pictures {

namespace {

// A NaN or an infinity is a fault of the recipe; the byte conversion would
// hide it as some arbitrary value.
bool AllFinite(const Image& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      if (!std::isfinite(p.r) || !std::isfinite(p.g) || !std::isfinite(p.b) || !std::isfinite(p.a)) return false;
    }
  return true;
}

}  // namespace

bool WritePicture(const std::string& dir, const PictureFile& file) {
  std::string path = dir + "/" + file.name;
  bool finite = file.kind == FileKind::DdsCube ? true : AllFinite(file.image);
  for (const Image& face : file.cube.faces) finite = finite && AllFinite(face);
  if (!finite) {
    std::fprintf(stderr, "pictures: %s has pixels that are not numbers\n", file.name.c_str());
    return false;
  }
  if (file.kind == FileKind::DdsCube) return WriteDdsCube(path, file.cube);

  const Image& im = file.image;
  int ok = 0;
  switch (file.kind) {
    case FileKind::Jpeg: {
      auto bytes = PictureBytes(im, 3, Dither::On);
      ok = stbi_write_jpg(path.c_str(), im.width(), im.height(), 3, bytes.data(), 95);
      break;
    }
    case FileKind::PngRgba: {
      auto bytes = PictureBytes(im, 4, Dither::On);
      ok = stbi_write_png(path.c_str(), im.width(), im.height(), 4, bytes.data(), im.width() * 4);
      break;
    }
    case FileKind::PngRgb: {
      auto bytes = PictureBytes(im, 3, Dither::Off);
      ok = stbi_write_png(path.c_str(), im.width(), im.height(), 3, bytes.data(), im.width() * 3);
      break;
    }
    case FileKind::PngGrey: {
      auto bytes = PictureBytes(im, 1, Dither::Off);
      ok = stbi_write_png(path.c_str(), im.width(), im.height(), 1, bytes.data(), im.width());
      break;
    }
    case FileKind::DdsCube:
      break;
  }
  if (!ok) std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
  return ok != 0;
}

}  // namespace assetgen::pictures
