// DDS reader for the pictures the program loads: 2D textures and cube maps,
// uncompressed RGBA8 / BGRA8 (also with an unused alpha byte) and BC1 to BC3
// (the legacy "DXT1", "DXT3", "DXT5" codes or a DX10 header), with or without a
// mip chain. Every level is decoded to tightly packed RGBA8, rows top first.
//
// The reader trusts nothing in the file: every size is checked against the
// bytes that are there before anything is allocated, so a damaged or hostile
// file fails with a message instead of crashing or allocating more than
// kMaxDdsDecodedBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dds {

enum class DdsFormat : std::uint8_t { RGBA8, BGRA8, BC1, BC2, BC3 };

// Largest width or height accepted (Direct3D 11's 2D texture limit).
constexpr std::uint32_t kMaxDdsDimension = 16384;
// Largest total of decoded RGBA8 bytes over all faces and levels.
constexpr std::uint64_t kMaxDdsDecodedBytes = 256ull << 20;

struct DdsLevel {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row 0 is the top
};

struct DdsImage {
  std::uint32_t width = 0;  // of level 0
  std::uint32_t height = 0;
  std::uint32_t mipLevels = 0;  // 1 .. full chain
  std::uint32_t faceCount = 0;  // 1, or 6 for a cube map
  bool cube = false;            // faces in the order +X, -X, +Y, -Y, +Z, -Z
  bool srgb = false;            // a DX10 header named an _SRGB format
  DdsFormat sourceFormat = DdsFormat::RGBA8;
  // Face-major, as Direct3D numbers subresources: levels[face * mipLevels + mip].
  std::vector<DdsLevel> levels;

  const DdsLevel& Level(std::uint32_t face, std::uint32_t mip) const { return levels[face * mipLevels + mip]; }
};

// Parses and decodes a whole DDS file held in memory. On failure returns false,
// leaves `out` empty and, when `error` is given, stores a one-line reason.
bool ReadDds(const std::uint8_t* data, std::size_t size, DdsImage& out, std::string* error);

// Decoders for one 4x4 block into 64 RGBA8 bytes (row-major, top row first).
void DecodeBc1Block(const std::uint8_t* block, std::uint8_t* rgba);  // 8 bytes
void DecodeBc2Block(const std::uint8_t* block, std::uint8_t* rgba);  // 16 bytes
void DecodeBc3Block(const std::uint8_t* block, std::uint8_t* rgba);  // 16 bytes

}  // namespace dds
