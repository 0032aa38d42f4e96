// Picture files to RGBA8 levels, before any device is involved: PNG, BMP and
// TGA through stb_image, JPEG through libjpeg-turbo (each with a full mip
// chain, box-filtered, as D3DX builds by default) and DDS through our reader
// (its own levels and faces).
// Rows are top first. Sizes are checked before decoding, so a corrupt or
// absurd picture fails with a reason and never allocates beyond the limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3dx/DdsReader.h"

namespace d3dx {

// Picture files beyond this are refused before they are read.
constexpr std::uint64_t kMaxPictureFileBytes = 256ull << 20;

// Decodes a picture held in memory; the result uses the DDS reader's image
// type (one face for a 2D picture). False with a reason on failure.
bool DecodePicture(const std::uint8_t* data, std::size_t size, dds::DdsImage& out, std::string* error);

// Reads "data\\name" through the data path rule and decodes it. A refused or
// missing name, a file that is not a regular one or is over
// kMaxPictureFileBytes fails with the reason in words; nothing is thrown.
bool LoadPictureFile(const wchar_t* name, dds::DdsImage& out, std::string* error);

// Replaces the levels below level 0 of every face with a full chain down to
// 1 x 1, each texel the average of the 2 x 2 (fewer at odd edges) above it.
void BuildFullMipChain(dds::DdsImage& image);

}  // namespace d3dx
