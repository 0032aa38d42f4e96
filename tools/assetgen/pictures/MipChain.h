// Mip levels of a picture by 2×2 box filtering, down to one pixel.
#pragma once

#include <vector>

#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

// Level 0 is `image` itself; each next level halves both sides (never below
// 1), so a 512-pixel square gets 10 levels.
std::vector<Image> MipChain(const Image& image);

}  // namespace assetgen::pictures
