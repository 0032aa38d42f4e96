// One generated file: its name in data/, the kind of file, and its content.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/pictures/CubeMap.h"
#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

enum class FileKind {
  Jpeg,     // opaque colour, quality 95
  PngRgba,  // colour with straight alpha
  PngRgb,   // opaque colour kept exact (normal maps)
  PngGrey,  // one channel (height maps)
  DdsCube,  // RGBA8 cube map with mips
};

struct PictureFile {
  std::string name;
  FileKind kind = FileKind::Jpeg;
  Image image;   // all kinds but DdsCube
  CubeMap cube;  // DdsCube
};

// A recipe draws one or more files that share their work (a colour map and the
// normal and height maps of the same surface, say).
using Recipe = std::function<std::vector<PictureFile>()>;

// Every recipe of the show, in a fixed order.
const std::vector<Recipe>& AllRecipes();

// Runs every recipe, several at a time, and hands each file to `each` (on a
// worker thread, with the index of its recipe) as soon as it is drawn. False
// when any call of `each` returned false.
bool DrawAll(const std::function<bool(size_t recipe, PictureFile& file)>& each);

}  // namespace assetgen::pictures
