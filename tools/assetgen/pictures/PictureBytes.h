// Conversion of a working picture into 8-bit file samples.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/pictures/Image.h"

namespace assetgen::pictures {

// Dither::On adds a fixed, position-hashed offset below one step before
// rounding, which hides banding in dark gradients (skies, glows). Data that is
// read back as numbers (normal and height maps, cube maps) is not dithered.
enum class Dither { Off, On };

// Straight-alpha samples, row by row: 4 channels RGBA, 3 RGB (alpha dropped)
// or 1 (the red channel, for grey maps).
std::vector<uint8_t> PictureBytes(const Image& image, int channels, Dither dither);

}  // namespace assetgen::pictures
