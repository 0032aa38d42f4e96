#include "tools/assetgen/pictures/PictureWriter.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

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

bool MoveIntoPlace(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  std::fprintf(stderr, "pictures: cannot move %s to %s\n", from.c_str(), to.c_str());
  std::remove(from.c_str());
  return false;
}

}  // namespace

bool WritePicture(const std::string& dir, const PictureFile& file) {
  // Written under a temporary name and renamed into place, so that a program
  // or test reading data/ while the build regenerates it never sees half a
  // file.
  std::string final = dir + "/" + file.name;
  std::string path = final + ".part" + std::to_string(::getpid());
  bool finite = file.kind == FileKind::DdsCube ? true : AllFinite(file.image);
  for (const Image& face : file.cube.faces) finite = finite && AllFinite(face);
  if (!finite) {
    std::fprintf(stderr, "pictures: %s has pixels that are not numbers\n", file.name.c_str());
    return false;
  }
  if (file.kind == FileKind::DdsCube) return WriteDdsCube(path, file.cube) && MoveIntoPlace(path, final);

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
  if (!ok) {
    std::fprintf(stderr, "pictures: cannot write %s\n", final.c_str());
    std::remove(path.c_str());
    return false;
  }
  return MoveIntoPlace(path, final);
}

}  // namespace assetgen::pictures
