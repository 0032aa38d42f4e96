// Writes DDS files: RGBA8 cube maps with a full mip chain, in the classic
// header (no DX10 extension) with the masks of R8G8B8A8_UNORM, which every DDS
// reader understands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/pictures/CubeMap.h"

namespace assetgen::pictures {

// The bytes of a cube map DDS: header, then for each face in order +X, -X, +Y,
// -Y, +Z, -Z its mip levels from the largest down to 1×1.
std::vector<uint8_t> EncodeDdsCube(const CubeMap& cube);

// Writes EncodeDdsCube(cube) to `path`; false (after a message on standard
// error) when the file cannot be written.
bool WriteDdsCube(const std::string& path, const CubeMap& cube);

}  // namespace assetgen::pictures
