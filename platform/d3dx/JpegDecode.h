// JPEG to RGBA8 through libjpeg-turbo. stb_image 2.27 (Debian 12) reads out of
// bounds on some damaged JPEG bit streams; libjpeg-turbo is hardened against
// them. Sizes are checked after the header and before any pixel buffer is
// made, and files with an absurd number of progressive scans are refused
// rather than decoded for minutes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

struct JpegLimits {
  std::uint32_t maxDimension = 16384;
  std::uint64_t maxDecodedBytes = 256ull << 20;  // width * height * 4
  std::uint32_t maxScans = 500;
};

// Decodes a whole JPEG file held in memory: `rgba` gets width * height * 4
// bytes, top row first, alpha 255. False with a reason on failure.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, const JpegLimits& limits, std::uint32_t& width,
                std::uint32_t& height, std::vector<std::uint8_t>& rgba, std::string* error);

}  // namespace d3dx
