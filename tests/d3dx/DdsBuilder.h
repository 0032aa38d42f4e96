// Builds DDS files in memory for the reader's tests and the fuzz corpus.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ddstest {

struct DdsSpec {
  std::uint32_t width = 4, height = 4, mipCount = 1;  // mipCount 0: no mip flag
  bool cube = false;
  std::string fourCC;             // "DXT1", "DXT3", "DXT5", "DX10" or empty for RGB
  std::uint32_t rMask = 0x000000FF, gMask = 0x0000FF00, bMask = 0x00FF0000, aMask = 0xFF000000;
  std::uint32_t bitCount = 32;
  std::uint32_t dxgiFormat = 0;   // for "DX10"
  std::uint32_t caps2 = 0;        // extra caps2 bits
  std::uint32_t dx10Misc = 0, dx10ArraySize = 1, dx10Dimension = 3;
};

inline void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Header (and DX10 header) followed by `payload`.
inline std::vector<std::uint8_t> BuildDds(const DdsSpec& s, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> b(128, 0);
  PutU32(b, 0, 0x20534444);
  PutU32(b, 4, 124);
  PutU32(b, 8, 0x1007 | (s.mipCount ? 0x20000u : 0u));
  PutU32(b, 12, s.height);
  PutU32(b, 16, s.width);
  PutU32(b, 28, s.mipCount);
  PutU32(b, 76, 32);
  if (!s.fourCC.empty()) {
    PutU32(b, 80, 0x4);
    std::memcpy(&b[84], s.fourCC.data(), 4);
  } else {
    PutU32(b, 80, 0x40 | (s.aMask ? 0x1u : 0u));
    PutU32(b, 88, s.bitCount);
    PutU32(b, 92, s.rMask);
    PutU32(b, 96, s.gMask);
    PutU32(b, 100, s.bMask);
    PutU32(b, 104, s.aMask);
  }
  PutU32(b, 108, 0x1000 | (s.cube ? 0x8u : 0u));
  PutU32(b, 112, (s.cube ? 0xFE00u : 0u) | s.caps2);
  if (s.fourCC == "DX10") {
    std::vector<std::uint8_t> ext(20, 0);
    PutU32(ext, 0, s.dxgiFormat);
    PutU32(ext, 4, s.dx10Dimension);
    PutU32(ext, 8, s.dx10Misc);
    PutU32(ext, 12, s.dx10ArraySize);
    b.insert(b.end(), ext.begin(), ext.end());
  }
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

}  // namespace ddstest
