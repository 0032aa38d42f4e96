/*
 * Serialises a cube map in memory, then writes it to disk in one call. The encoder builds all six
 * mip chains first, because the header states the level count ahead of the pixels. No offsets are
 * stored, so a reader finds each level only by its size and place in the order.
 */
#include "tools/assetgen/pictures/DdsWriter.h"

#include <cstdio>

#include "tools/assetgen/pictures/MipChain.h"
#include "tools/assetgen/pictures/PictureBytes.h"

namespace assetgen::pictures {
namespace {

// Header flags and capabilities (DDSD_*, DDPF_*, DDSCAPS_*, DDSCAPS2_*).
constexpr uint32_t kMagic = 0x20534444;  // "DDS "
constexpr uint32_t kHeaderCaps = 0x1, kHeaderHeight = 0x2, kHeaderWidth = 0x4, kHeaderPitch = 0x8;
constexpr uint32_t kHeaderPixelFormat = 0x1000, kHeaderMipCount = 0x20000;
constexpr uint32_t kPixelRgb = 0x40, kPixelAlpha = 0x1;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipmap = 0x400000;
constexpr uint32_t kCaps2Cube = 0x200, kCaps2AllFaces = 0xFC00;

// Lowest byte first on any host, so kMagic comes out as the characters D, D, S and a space.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeDdsCube(const CubeMap& cube) {
  std::vector<std::vector<Image>> chains;
  for (const Image& face : cube.faces) chains.push_back(MipChain(face));
  // One count serves all six faces, so they must share a size; 256-pixel faces give 9 levels, 256
  // down to 1.
  uint32_t mips = uint32_t(chains[0].size());
  uint32_t size = uint32_t(cube.size);

  std::vector<uint8_t> out;
  Put32(out, kMagic);
  // The magic is not counted: from this field to the last reserved one there are 31 values, and 31
  // * 4 = 124.
  Put32(out, 124);  // header size
  Put32(out, kHeaderCaps | kHeaderHeight | kHeaderWidth | kHeaderPitch | kHeaderPixelFormat | kHeaderMipCount);
  Put32(out, size);      // height
  Put32(out, size);      // width
  Put32(out, size * 4);  // pitch of the top level
  Put32(out, 0);         // depth
  Put32(out, mips);
  for (int i = 0; i < 11; ++i) Put32(out, 0);  // reserved
  // Pixel format: 32-bit RGBA, red in the lowest byte.
  Put32(out, 32);
  Put32(out, kPixelRgb | kPixelAlpha);
  Put32(out, 0);  // no FourCC
  Put32(out, 32);
  Put32(out, 0x000000FF);
  Put32(out, 0x0000FF00);
  Put32(out, 0x00FF0000);
  Put32(out, 0xFF000000);
  Put32(out, kCapsComplex | kCapsTexture | kCapsMipmap);
  Put32(out, kCaps2Cube | kCaps2AllFaces);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);  // reserved

  for (const auto& chain : chains) {
    for (const Image& level : chain) {
      std::vector<uint8_t> bytes = PictureBytes(level, 4, Dither::Off);
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  }
  return out;
}

bool WriteDdsCube(const std::string& path, const CubeMap& cube) {
  std::vector<uint8_t> bytes = EncodeDdsCube(cube);
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at the close, so a failure here also counts as a failed
  // write.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace assetgen::pictures
