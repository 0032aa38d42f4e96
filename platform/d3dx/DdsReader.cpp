/*
 * Turns the bytes of a DDS file held in memory into four-byte RGBA pixels for each cube face and
 * mip level. ReadDds checks the fixed header, fills a Layout from either the legacy pixel format
 * or the DX10 extension, and compares the sizes it implies with the data and the limits before it
 * allocates. DecodeLevel then copies plain pixels or walks 4x4 blocks, passing each block to the
 * BC1, BC2 or BC3 decoder, which share one colour routine. The low-level readers and decoders
 * check no bounds, so they rely on those earlier size checks. A rejected file yields false, an
 * optional reason and an empty image.
 */
#include "platform/d3dx/DdsReader.h"

#include <algorithm>
#include <cstring>

namespace dds {

namespace {

// ---------------------------------------------------------------------------
// File layout constants
// ---------------------------------------------------------------------------

constexpr std::uint32_t kMagic = 0x20534444;  // "DDS "
// Excludes the four magic bytes, so pixel data starts at 4 + 124 = 128, or at 148 when the 20-byte
// DX10 header follows.
constexpr std::uint32_t kHeaderSize = 124;
constexpr std::uint32_t kPixelFormatSize = 32;
constexpr std::size_t kDx10HeaderSize = 20;

constexpr std::uint32_t kFlagMipMapCount = 0x20000;
constexpr std::uint32_t kFlagDepth = 0x800000;

constexpr std::uint32_t kPfAlphaPixels = 0x1;
constexpr std::uint32_t kPfFourCC = 0x4;
constexpr std::uint32_t kPfRgb = 0x40;

constexpr std::uint32_t kCaps2Cubemap = 0x200;
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;  // +X -X +Y -Y +Z -Z
constexpr std::uint32_t kCaps2Volume = 0x200000;

// Puts the first character in the lowest byte, matching how ReadU32 reads the code from the file:
// D, X, T, 1 gives 0x31545844. The cast to an unsigned byte keeps a negative char from spreading
// its sign into the higher bytes.
constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24;
}

// DXGI format numbers and resource values of the DX10 extension header.
constexpr std::uint32_t kDxgiR8G8B8A8Unorm = 28, kDxgiR8G8B8A8UnormSrgb = 29;
constexpr std::uint32_t kDxgiBc1Unorm = 71, kDxgiBc1UnormSrgb = 72;
constexpr std::uint32_t kDxgiBc2Unorm = 74, kDxgiBc2UnormSrgb = 75;
constexpr std::uint32_t kDxgiBc3Unorm = 77, kDxgiBc3UnormSrgb = 78;
constexpr std::uint32_t kDxgiB8G8R8A8Unorm = 87, kDxgiB8G8R8X8Unorm = 88, kDxgiB8G8R8A8UnormSrgb = 91;
constexpr std::uint32_t kDimensionTexture2D = 3;
constexpr std::uint32_t kMiscTextureCube = 0x4;

// Builds the value byte by byte, lowest first, so it needs no alignment and does not depend on the
// host's byte order. The caller must ensure that four bytes are readable.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Always returns false, so a check can report and leave in one statement; callers that want no
// text pass a null error.
bool Fail(std::string* error, const char* reason) {
  if (error != nullptr) *error = reason;
  return false;
}

// What the header says, before any pixel is touched.
struct Layout {
  std::uint32_t width = 0, height = 0, mipLevels = 1, faces = 1;
  DdsFormat format = DdsFormat::RGBA8;
  bool opaque = false;  // the alpha byte is unused (X8): read as 255
  bool srgb = false;
  bool cube = false;
};

bool IsBlockCompressed(DdsFormat f) { return f == DdsFormat::BC1 || f == DdsFormat::BC2 || f == DdsFormat::BC3; }

// Bytes one level takes in the file.
std::uint64_t StoredLevelBytes(DdsFormat f, std::uint32_t w, std::uint32_t h) {
  if (!IsBlockCompressed(f)) return static_cast<std::uint64_t>(w) * h * 4;
  // Rounds each side up to whole 4x4 blocks, since a partial block is stored in full. A 5x5 level
  // takes 2 x 2 = 4 blocks, which is 32 bytes in BC1 and 64 in BC2 or BC3; a 1x1 level still takes
  // one block.
  const std::uint64_t blocks = static_cast<std::uint64_t>((w + 3) / 4) * ((h + 3) / 4);
  return blocks * (f == DdsFormat::BC1 ? 8 : 16);
}

// Counts the levels down to 1x1 by halving the longer side: 256x64 gives 9. A zero size would give
// 1, but ReadDds rejects that beforehand.
std::uint32_t FullMipCount(std::uint32_t w, std::uint32_t h) {
  std::uint32_t n = 1, m = std::max(w, h);
  while (m > 1) {
    m >>= 1;
    ++n;
  }
  return n;
}

// Fills in the format, and for uncompressed pixels the opaque flag, from the 32-byte pixel format
// block. The compression code takes priority over the RGB masks, and srgb stays false because
// nothing here sets it.
bool ReadLegacyFormat(const std::uint8_t* pf, Layout& layout, std::string* error) {
  if (ReadU32(pf) != kPixelFormatSize) return Fail(error, "DDS pixel format has a wrong size");
  const std::uint32_t flags = ReadU32(pf + 4);
  if (flags & kPfFourCC) {
    const std::uint32_t code = ReadU32(pf + 8);
    if (code == FourCC('D', 'X', 'T', '1'))
      layout.format = DdsFormat::BC1;
    else if (code == FourCC('D', 'X', 'T', '3'))
      layout.format = DdsFormat::BC2;
    else if (code == FourCC('D', 'X', 'T', '5'))
      layout.format = DdsFormat::BC3;
    else
      return Fail(error, "DDS compression code is not supported (only DXT1, DXT3, DXT5)");
    return true;
  }
  if (!(flags & kPfRgb)) return Fail(error, "DDS pixel format is neither RGB nor block-compressed");
  const std::uint32_t bits = ReadU32(pf + 12), r = ReadU32(pf + 16), g = ReadU32(pf + 20), b = ReadU32(pf + 24);
  // Without the alpha flag the mask field is ignored and counts as zero, which makes the picture
  // opaque below.
  const std::uint32_t a = (flags & kPfAlphaPixels) ? ReadU32(pf + 28) : 0;
  if (bits != 32) return Fail(error, "DDS uncompressed pixels must be 32 bits");
  if (a != 0 && a != 0xFF000000u) return Fail(error, "DDS alpha mask is not supported");
  if (g != 0x0000FF00u) return Fail(error, "DDS channel masks are not RGBA8 or BGRA8");
  // Masks apply to the pixel read as a little-endian number, so a red mask of 0x000000FF means
  // that red is the first byte in the file.
  if (r == 0x000000FFu && b == 0x00FF0000u)
    layout.format = DdsFormat::RGBA8;
  else if (r == 0x00FF0000u && b == 0x000000FFu)
    layout.format = DdsFormat::BGRA8;
  else
    return Fail(error, "DDS channel masks are not RGBA8 or BGRA8");
  layout.opaque = (a == 0);
  return true;
}

// Expects 20 readable bytes at ext, which ReadDds checks before calling.
bool ReadDx10Format(const std::uint8_t* ext, Layout& layout, std::string* error) {
  const std::uint32_t dxgi = ReadU32(ext), dimension = ReadU32(ext + 4), misc = ReadU32(ext + 8),
                      arraySize = ReadU32(ext + 12);
  switch (dxgi) {
    // The sRGB variants only add a flag and then share the plain format's case. Decoding does not
    // convert the values; the flag is passed on in the image.
    case kDxgiR8G8B8A8UnormSrgb: layout.srgb = true; [[fallthrough]];
    case kDxgiR8G8B8A8Unorm: layout.format = DdsFormat::RGBA8; break;
    case kDxgiB8G8R8A8UnormSrgb: layout.srgb = true; [[fallthrough]];
    case kDxgiB8G8R8A8Unorm: layout.format = DdsFormat::BGRA8; break;
    case kDxgiB8G8R8X8Unorm:
      layout.format = DdsFormat::BGRA8;
      layout.opaque = true;
      break;
    case kDxgiBc1UnormSrgb: layout.srgb = true; [[fallthrough]];
    case kDxgiBc1Unorm: layout.format = DdsFormat::BC1; break;
    case kDxgiBc2UnormSrgb: layout.srgb = true; [[fallthrough]];
    case kDxgiBc2Unorm: layout.format = DdsFormat::BC2; break;
    case kDxgiBc3UnormSrgb: layout.srgb = true; [[fallthrough]];
    case kDxgiBc3Unorm: layout.format = DdsFormat::BC3; break;
    default: return Fail(error, "DDS DXGI format is not supported");
  }
  if (dimension != kDimensionTexture2D) return Fail(error, "DDS resource is not a 2D texture");
  if (arraySize != 1) return Fail(error, "DDS texture arrays are not supported");
  // Only ever sets the flag; the cube bit in the main header can set it too, and either one is
  // enough.
  if (misc & kMiscTextureCube) layout.cube = true;
  return true;
}

// ---------------------------------------------------------------------------
// Block decoding
// ---------------------------------------------------------------------------

void Expand565(std::uint16_t c, std::uint8_t* rgb) {
  const std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // Repeats the top bits in the freed low bits so the full range is reached: 31 becomes 248 + 7 =
  // 255, and 16 becomes 128 + 4 = 132. A shift alone would stop at 248.
  rgb[0] = static_cast<std::uint8_t>(r << 3 | r >> 2);
  rgb[1] = static_cast<std::uint8_t>(g << 2 | g >> 4);
  rgb[2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
}

// The colour half of BC1-3. `allowTransparent`: BC1 uses the three-colour
// mode with transparent black when colour0 <= colour1; BC2/BC3 never do.
void DecodeColourBlock(const std::uint8_t* block, std::uint8_t* rgba, bool allowTransparent) {
  const std::uint16_t c0 = ReadU16(block), c1 = ReadU16(block + 2);
  std::uint8_t palette[4][4];
  Expand565(c0, palette[0]);
  Expand565(c1, palette[1]);
  palette[0][3] = palette[1][3] = 255;
  // The order of the two raw 16-bit colours selects the mode, so the comparison must use c0 and c1
  // and not the expanded channels. Equal colours select the three-colour mode in BC1.
  const bool fourColour = !allowTransparent || c0 > c1;
  for (int ch = 0; ch < 3; ++ch) {
    const int a = palette[0][ch], b = palette[1][ch];
    if (fourColour) {
      // Mixes at one third and two thirds, adding 1 to round to nearest: end points 255 and 0 give
      // 511 / 3 = 170 and 256 / 3 = 85.
      palette[2][ch] = static_cast<std::uint8_t>((2 * a + b + 1) / 3);
      palette[3][ch] = static_cast<std::uint8_t>((a + 2 * b + 1) / 3);
    } else {
      palette[2][ch] = static_cast<std::uint8_t>((a + b + 1) / 2);
      palette[3][ch] = 0;
    }
  }
  palette[2][3] = 255;
  palette[3][3] = fourColour ? 255 : 0;
  // Two bits per texel, lowest bits first, row by row from the top left: texel 5, the second in
  // the second row, uses bits 10 and 11.
  const std::uint32_t indices = ReadU32(block + 4);
  for (int i = 0; i < 16; ++i) std::memcpy(rgba + 4 * i, palette[(indices >> (2 * i)) & 3], 4);
}

}  // namespace

void DecodeBc1Block(const std::uint8_t* block, std::uint8_t* rgba) { DecodeColourBlock(block, rgba, true); }

void DecodeBc2Block(const std::uint8_t* block, std::uint8_t* rgba) {
  // The colour half is the second 8 bytes. It must be decoded first because it writes alpha 255 to
  // the texels, which the loop then replaces with the stored alpha.
  DecodeColourBlock(block + 8, rgba, false);
  for (int i = 0; i < 16; ++i) {
    // Each byte holds two texels, the low four bits first. Multiplying by 17 stretches 0..15 to
    // 0..255 exactly: 8 becomes 136 and 15 becomes 255.
    const std::uint32_t a4 = (block[i / 2] >> (4 * (i & 1))) & 15;
    rgba[4 * i + 3] = static_cast<std::uint8_t>(a4 * 17);
  }
}

void DecodeBc3Block(const std::uint8_t* block, std::uint8_t* rgba) {
  DecodeColourBlock(block + 8, rgba, false);
  const int a0 = block[0], a1 = block[1];
  int alpha[8] = {a0, a1};
  // The order of the end points selects the ramp. With a0 = 255 and a1 = 0, six steps lie between
  // them, from 1533 / 7 = 219 down to 258 / 7 = 36.
  if (a0 > a1) {
    for (int i = 1; i < 7; ++i) alpha[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  } else {
    // Otherwise, equal values included, four steps lie between the end points and the last two
    // entries are fixed at 0 and 255. With a0 = 0 and a1 = 255 the steps are 51, 102, 153 and 204.
    for (int i = 1; i < 5; ++i) alpha[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    alpha[6] = 0;
    alpha[7] = 255;
  }
  // Gathers the six index bytes into one 48-bit number, because the 3-bit indices cross byte
  // boundaries: texel 2 uses bits 6 to 8.
  std::uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) rgba[4 * i + 3] = static_cast<std::uint8_t>(alpha[(bits >> (3 * i)) & 7]);
}

namespace {

// Needs level.rgba already sized to width x height x 4, and src to hold StoredLevelBytes for this
// level. The output order is RGBA whatever the stored format.
void DecodeLevel(const std::uint8_t* src, const Layout& layout, DdsLevel& level) {
  const std::uint32_t w = level.width, h = level.height;
  std::uint8_t* dst = level.rgba.data();
  if (!IsBlockCompressed(layout.format)) {
    const bool swap = layout.format == DdsFormat::BGRA8;
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i, src += 4, dst += 4) {
      dst[0] = swap ? src[2] : src[0];
      dst[1] = src[1];
      dst[2] = swap ? src[0] : src[2];
      dst[3] = layout.opaque ? 255 : src[3];
    }
    return;
  }
  const std::size_t blockBytes = layout.format == DdsFormat::BC1 ? 8 : 16;
  std::uint8_t texels[64];
  for (std::uint32_t by = 0; by < (h + 3) / 4; ++by) {
    for (std::uint32_t bx = 0; bx < (w + 3) / 4; ++bx, src += blockBytes) {
      if (layout.format == DdsFormat::BC1)
        DecodeBc1Block(src, texels);
      else if (layout.format == DdsFormat::BC2)
        DecodeBc2Block(src, texels);
      else
        DecodeBc3Block(src, texels);
      // Blocks at the right and bottom edges hang over a level whose size is
      // not a multiple of 4: copy only the texels inside it.
      const std::uint32_t cols = std::min(4u, w - bx * 4), rows = std::min(4u, h - by * 4);
      for (std::uint32_t y = 0; y < rows; ++y)
        std::memcpy(dst + (static_cast<std::size_t>(by * 4 + y) * w + bx * 4) * 4, texels + y * 16, cols * 4);
    }
  }
}

}  // namespace

bool ReadDds(const std::uint8_t* data, std::size_t size, DdsImage& out, std::string* error) {
  // Clears the caller's image first, so no failure below leaves an earlier picture in it.
  out = DdsImage{};
  if (data == nullptr || size < 4 + kHeaderSize) return Fail(error, "DDS file is shorter than its header");
  if (ReadU32(data) != kMagic) return Fail(error, "not a DDS file (wrong magic)");
  // Field offsets below count from after the magic, as the header's own size does.
  const std::uint8_t* header = data + 4;
  if (ReadU32(header) != kHeaderSize) return Fail(error, "DDS header has a wrong size");

  Layout layout;
  const std::uint32_t flags = ReadU32(header + 4);
  layout.height = ReadU32(header + 8);
  layout.width = ReadU32(header + 12);
  const std::uint32_t mipCount = ReadU32(header + 24);
  const std::uint32_t caps2 = ReadU32(header + 108);
  std::size_t offset = 4 + kHeaderSize;

  const std::uint8_t* pf = header + 72;
  // The code field counts only when its flag is set. DX10 there is a marker that the real format
  // is in the extension header, not a compression code.
  const bool dx10 = (ReadU32(pf + 4) & kPfFourCC) && ReadU32(pf + 8) == FourCC('D', 'X', '1', '0');
  if (dx10) {
    // The first size check ensures that size is at least offset, so this unsigned subtraction
    // cannot wrap.
    if (size - offset < kDx10HeaderSize) return Fail(error, "DDS file is shorter than its DX10 header");
    if (!ReadDx10Format(data + offset, layout, error)) return false;
    offset += kDx10HeaderSize;
  } else if (!ReadLegacyFormat(pf, layout, error)) {
    return false;
  }

  if ((flags & kFlagDepth) || (caps2 & kCaps2Volume)) return Fail(error, "DDS volume textures are not supported");
  if (caps2 & kCaps2Cubemap) {
    if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) return Fail(error, "DDS cube map does not hold all six faces");
    layout.cube = true;
  }
  if (layout.width == 0 || layout.height == 0) return Fail(error, "DDS picture has a zero size");
  if (layout.width > kMaxDdsDimension || layout.height > kMaxDdsDimension)
    return Fail(error, "DDS picture is larger than 16384 pixels on a side");
  if (layout.cube && layout.width != layout.height) return Fail(error, "DDS cube map faces are not square");
  layout.faces = layout.cube ? 6 : 1;
  // A missing flag or a count of zero both mean a single level.
  layout.mipLevels = ((flags & kFlagMipMapCount) && mipCount > 0) ? mipCount : 1;
  // Besides rejecting impossible chains, this keeps the mip shifts below within the 32 bits of a
  // size.
  if (layout.mipLevels > FullMipCount(layout.width, layout.height))
    return Fail(error, "DDS mip count is more than the picture's size allows");

  // Check the whole file against the header before allocating anything.
  std::uint64_t stored = 0, decoded = 0;
  // Sums one face, with each side held at 1 or more. An 8x8 BC1 picture with 4 levels stores 32 +
  // 8 + 8 + 8 = 56 bytes and decodes to 256 + 64 + 16 + 4 = 340.
  for (std::uint32_t m = 0; m < layout.mipLevels; ++m) {
    const std::uint32_t w = std::max(1u, layout.width >> m), h = std::max(1u, layout.height >> m);
    stored += StoredLevelBytes(layout.format, w, h);
    decoded += static_cast<std::uint64_t>(w) * h * 4;
  }
  stored *= layout.faces;
  decoded *= layout.faces;
  // Only a shortage is an error; extra bytes after the last level are ignored.
  if (stored > size - offset)
    return Fail(error, "DDS file is truncated: the pixel data is shorter than the header says");
  if (decoded > kMaxDdsDecodedBytes) return Fail(error, "DDS picture is too large to load");

  DdsImage image;
  image.width = layout.width;
  image.height = layout.height;
  image.mipLevels = layout.mipLevels;
  image.faceCount = layout.faces;
  image.cube = layout.cube;
  image.srgb = layout.srgb;
  image.sourceFormat = layout.format;
  // Levels are grouped by face, as in the file: with 4 levels per face, face 2 mip 1 is at index 2
  // x 4 + 1 = 9.
  image.levels.resize(static_cast<std::size_t>(layout.faces) * layout.mipLevels);
  const std::uint8_t* src = data + offset;
  for (std::uint32_t f = 0; f < layout.faces; ++f) {
    for (std::uint32_t m = 0; m < layout.mipLevels; ++m) {
      DdsLevel& level = image.levels[f * layout.mipLevels + m];
      level.width = std::max(1u, layout.width >> m);
      level.height = std::max(1u, layout.height >> m);
      level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
      DecodeLevel(src, layout, level);
      // Advances by the stored size, not the decoded one. It is the same function the total was
      // summed with, so src stays within the checked range.
      src += StoredLevelBytes(layout.format, level.width, level.height);
    }
  }
  // The image is handed over only once every level is decoded, so the caller never sees a partly
  // filled one.
  out = std::move(image);
  return true;
}

}  // namespace dds
