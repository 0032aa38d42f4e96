// The DDS reader: pixel order and channel order, mip chains, cube faces, BC1-3
// blocks worked out by hand, and damaged files that must fail cleanly.
#include "platform/d3dx/DdsReader.h"

#include <gtest/gtest.h>

#include "tests/d3dx/DdsBuilder.h"

namespace {

using ddstest::BuildDds;
using ddstest::DdsSpec;

// Feeds DDS files built in memory by BuildDds to dds::ReadDds, and single compressed blocks
// straight to the block decoders, then checks the RGBA bytes that come out. A file test fills in a
// DdsSpec, adds a payload whose bytes it knows and reads the result through Level(face, mip). The
// truncation and bad-header tests also require that a refusal gives a reason or an error text and
// leaves no levels in the image. Sequence supplies payload bytes of i * 7 + 3 modulo 256; these
// repeat only after 256 steps, so a shifted or swapped pixel is noticed.
std::vector<std::uint8_t> Sequence(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return v;
}

TEST(DdsReaderUncompressed, Rgba8IsCopiedTopRowFirst) {
  DdsSpec s;
  s.width = 3;
  s.height = 2;
  const auto pixels = Sequence(3 * 2 * 4);
  dds::DdsImage img;
  std::string err;
  // The temporary vectors live until the end of the full expression, so data() stays valid during
  // the call. Both builds give the same bytes and therefore the same size.
  ASSERT_TRUE(dds::ReadDds(BuildDds(s, pixels).data(), BuildDds(s, pixels).size(), img, &err)) << err;
  EXPECT_EQ(img.width, 3u);
  EXPECT_EQ(img.height, 2u);
  EXPECT_EQ(img.mipLevels, 1u);
  EXPECT_EQ(img.faceCount, 1u);
  EXPECT_FALSE(img.cube);
  EXPECT_EQ(img.sourceFormat, dds::DdsFormat::RGBA8);
  // The default masks put red in the lowest byte, which is already RGBA order, so the payload must
  // come through unchanged.
  EXPECT_EQ(img.Level(0, 0).rgba, pixels);
}

TEST(DdsReaderUncompressed, Bgra8AndX8AreConvertedToRgba) {
  struct Case {
    const char* name;
    std::uint32_t r, b, a;
    std::uint8_t expect[4];
  } cases[] = {
      {"BGRA8", 0x00FF0000, 0x000000FF, 0xFF000000, {30, 20, 10, 40}},
      {"BGRX8", 0x00FF0000, 0x000000FF, 0, {30, 20, 10, 255}},
      {"RGBX8", 0x000000FF, 0x00FF0000, 0, {10, 20, 30, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DdsSpec s;
    s.width = s.height = 1;
    // Green keeps its default mask in all three cases; only red, blue and alpha vary.
    s.rMask = c.r;
    s.bMask = c.b;
    s.aMask = c.a;
    // The masks apply to the pixel read as a little-endian word: bytes 10, 20, 30, 40 form
    // 0x281E140A, and mask 0x00FF0000 picks out 0x1E = 30. With an alpha mask of 0 the fourth byte
    // is ignored and alpha becomes 255, not 40.
    const auto file = BuildDds(s, {10, 20, 30, 40});
    dds::DdsImage img;
    ASSERT_TRUE(dds::ReadDds(file.data(), file.size(), img, nullptr));
    EXPECT_EQ(img.Level(0, 0).rgba, std::vector<std::uint8_t>(c.expect, c.expect + 4));
  }
}

TEST(DdsReaderUncompressed, MipChainLevelsHalveDownToOne) {
  DdsSpec s;
  s.width = 8;
  s.height = 2;
  s.mipCount = 4;  // 8x2, 4x1, 2x1, 1x1
  // 16 + 4 + 2 + 1 = 23 pixels of 4 bytes, 92 in all.
  const std::size_t bytes = (16 + 4 + 2 + 1) * 4;
  const auto pixels = Sequence(bytes);
  const auto file = BuildDds(s, pixels);
  dds::DdsImage img;
  std::string err;
  ASSERT_TRUE(dds::ReadDds(file.data(), file.size(), img, &err)) << err;
  ASSERT_EQ(img.mipLevels, 4u);
  // Each side halves on its own and stops at 1, so the height reaches 1 while the width is still
  // shrinking.
  const std::uint32_t w[] = {8, 4, 2, 1}, h[] = {2, 1, 1, 1};
  std::size_t at = 0;
  for (std::uint32_t m = 0; m < 4; ++m) {
    EXPECT_EQ(img.Level(0, m).width, w[m]);
    EXPECT_EQ(img.Level(0, m).height, h[m]);
    const std::size_t n = w[m] * h[m] * 4;
    // Levels lie back to back without padding, so at moves on by exactly the size of the level
    // just checked.
    EXPECT_EQ(img.Level(0, m).rgba, std::vector<std::uint8_t>(pixels.begin() + at, pixels.begin() + at + n));
    at += n;
  }
}

TEST(DdsReaderCube, SixFacesInFileOrderEachWithItsMips) {
  // A cube can be declared through the older header's caps bits or through the DX10 header; both
  // must give the same image.
  for (const char* header : {"legacy", "DX10"}) {
    SCOPED_TRACE(header);
    DdsSpec s;
    s.width = s.height = 2;
    s.mipCount = 2;
    if (std::string(header) == "DX10") {
      s.fourCC = "DX10";
      s.dxgiFormat = 28;
      s.dx10Misc = 0x4;
    } else {
      s.cube = true;
    }
    std::vector<std::uint8_t> payload;
    // Each face stores its 2x2 level and then its 1x1 level, five pixels, before the next face
    // starts. Red is the face number times 40, at most 200, so it fits in a byte.
    for (int f = 0; f < 6; ++f)
      for (int px = 0; px < 4 + 1; ++px) payload.insert(payload.end(), {std::uint8_t(f * 40), 0, 0, 255});
    const auto file = BuildDds(s, payload);
    dds::DdsImage img;
    std::string err;
    ASSERT_TRUE(dds::ReadDds(file.data(), file.size(), img, &err)) << err;
    EXPECT_TRUE(img.cube);
    ASSERT_EQ(img.faceCount, 6u);
    for (std::uint32_t f = 0; f < 6; ++f) {
      // Reading all the faces of one level before the next level would take face 1 from pixel 4,
      // which is still red 0, instead of from pixel 5, which is red 40.
      EXPECT_EQ(img.Level(f, 0).rgba[0], f * 40);
      EXPECT_EQ(img.Level(f, 1).width, 1u);
      EXPECT_EQ(img.Level(f, 1).rgba[0], f * 40);
    }
  }
}

// ---------------------------------------------------------------------------
// Block compression, worked by hand
// ---------------------------------------------------------------------------

TEST(DdsReaderBlocks, Bc1FourColourMode) {
  // colour0 = pure red (0xF800) > colour1 = pure blue (0x001F): four colours.
  // Indices of texels 0..3: 0, 1, 2, 3; the rest 0.
  const std::uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
  std::uint8_t rgba[64];
  // The index byte 0xE4 is 11 10 01 00 in binary and is read from the lowest pair up, giving 0, 1,
  // 2, 3. Index 2 is (2 * c0 + c1) / 3, so red is 510 / 3 = 170 and blue 255 / 3 = 85; index 3
  // swaps the weights.
  dds::DecodeBc1Block(block, rgba);
  const std::uint8_t expect[4][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(rgba[4 * i + c], expect[i][c]) << "texel " << i << " channel " << c;
  // The last texel is checked as well, to show that all 16 were written.
  EXPECT_EQ(rgba[4 * 15], 255);
}

TEST(DdsReaderBlocks, Bc1ThreeColourModeHasTransparentBlack) {
  // colour0 = blue <= colour1 = red: index 2 is the midpoint, index 3 transparent.
  const std::uint8_t block[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
  std::uint8_t rgba[64];
  // The mode follows from comparing the two stored 16-bit values, here 0x001F <= 0xF800, not from
  // a flag.
  dds::DecodeBc1Block(block, rgba);
  // The midpoint of 0 and 255 is 127.5, and the decoder is expected to round it up to 128.
  EXPECT_EQ(rgba[8], 128);
  EXPECT_EQ(rgba[10], 128);
  EXPECT_EQ(rgba[11], 255);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(rgba[12 + c], 0);
}

TEST(DdsReaderBlocks, Bc2ExplicitAlpha) {
  // Alpha takes the first eight bytes, four bits per texel with the low half first, and the colour
  // block starts at byte 8. A value of 15 widens to 15 * 17 = 255.
  std::uint8_t block[16] = {0x0F, 0xF0};  // texel 0: 15, texel 1: 0, texel 2: 0, texel 3: 15
  block[8] = 0xFF;
  block[9] = 0xFF;  // colour0 white, colour1 black; c0 > c1 anyway
  std::uint8_t rgba[64];
  dds::DecodeBc2Block(block, rgba);
  EXPECT_EQ(rgba[3], 255);
  EXPECT_EQ(rgba[7], 0);
  EXPECT_EQ(rgba[11], 0);
  EXPECT_EQ(rgba[15], 255);
  EXPECT_EQ(rgba[0], 255);
}

TEST(DdsReaderBlocks, Bc2NeverUsesTransparentMode) {
  // colour0 <= colour1 would mean three colours in BC1; in BC2 index 3 is a colour.
  std::uint8_t block[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0};
  std::uint8_t rgba[64];
  // Byte 12 is 0xFF, so the four texels of the first row take index 3. A plain BC1 decode of the
  // same colour bytes would make them transparent black.
  dds::DecodeBc2Block(block, rgba);
  // texel 0: index 3 = (c0 + 2 c1) / 3 = 170 grey, opaque.
  EXPECT_EQ(rgba[0], 170);
  EXPECT_EQ(rgba[3], 255);
}

TEST(DdsReaderBlocks, Bc3InterpolatedAlpha) {
  // The order of the endpoints picks the mode. With a0 > a1 the steps are sevenths: index 2 is (6
  // * 200 + 60) / 7 = 180. Otherwise they are fifths: index 2 is (4 * 60 + 200) / 5 = 88, and
  // indices 6 and 7 are the fixed values 0 and 255.
  struct Case {
    std::uint8_t a0, a1;
    std::uint8_t expect[8];
  } cases[] = {
      {200, 60, {200, 60, 180, 160, 140, 120, 100, 80}},  // eight values
      {60, 200, {60, 200, 88, 116, 144, 172, 0, 255}},    // six values, then 0 and 255
  };
  for (const Case& c : cases) {
    // Texel i takes alpha index i (i < 8): 3-bit indices 0..7 packed.
    std::uint64_t bits = 0;
    // Texel i has its index at bit 3 * i. Eight texels fill 24 of the 48 index bits, and the other
    // eight keep index 0.
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(i) << (3 * i);
    std::uint8_t block[16] = {c.a0, c.a1};
    // The indices follow the two endpoint bytes as six bytes, lowest first.
    for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    std::uint8_t rgba[64];
    dds::DecodeBc3Block(block, rgba);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rgba[4 * i + 3], c.expect[i]) << "a0 " << int(c.a0) << " index " << i;
  }
}

TEST(DdsReaderBlocks, LevelsNotAMultipleOfFourKeepOnlyTheirTexels) {
  // 5x3 BC1: 2x1 blocks; the left block red, the right block blue.
  DdsSpec s;
  s.width = 5;
  s.height = 3;
  s.fourCC = "DXT1";
  const std::vector<std::uint8_t> payload = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
  const auto file = BuildDds(s, payload);
  dds::DdsImage img;
  std::string err;
  ASSERT_TRUE(dds::ReadDds(file.data(), file.size(), img, &err)) << err;
  const auto& px = img.Level(0, 0).rgba;
  // Two blocks decode to 32 texels, but only the 5 * 3 = 15 inside the image are kept, packed
  // without gaps.
  ASSERT_EQ(px.size(), 5u * 3 * 4);
  for (std::uint32_t y = 0; y < 3; ++y) {
    // x = 3 is the last column of the left block and x = 4 the first of the right one, whose other
    // three columns are dropped.
    EXPECT_EQ(px[(y * 5 + 3) * 4 + 0], 255);  // x = 3: red block
    EXPECT_EQ(px[(y * 5 + 4) * 4 + 2], 255);  // x = 4: blue block
    EXPECT_EQ(px[(y * 5 + 4) * 4 + 0], 0);
  }
}

TEST(DdsReaderBlocks, Dx10HeaderNamesTheSameFormats) {
  // bytes is the payload for the default 4x4 image: one 8-byte BC1 block, one 16-byte BC2 or BC3
  // block, or 16 pixels of 4 bytes.
  const struct {
    std::uint32_t dxgi;
    dds::DdsFormat format;
    bool srgb;
    std::size_t bytes;
  } cases[] = {
      {71, dds::DdsFormat::BC1, false, 8},  {72, dds::DdsFormat::BC1, true, 8},
      {74, dds::DdsFormat::BC2, false, 16}, {77, dds::DdsFormat::BC3, false, 16},
      {87, dds::DdsFormat::BGRA8, false, 64}, {29, dds::DdsFormat::RGBA8, true, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dxgi);
    DdsSpec s;
    s.fourCC = "DX10";
    s.dxgiFormat = c.dxgi;
    const auto file = BuildDds(s, std::vector<std::uint8_t>(c.bytes, 0x55));
    dds::DdsImage img;
    std::string err;
    ASSERT_TRUE(dds::ReadDds(file.data(), file.size(), img, &err)) << err;
    EXPECT_EQ(img.sourceFormat, c.format);
    // The colour space is reported apart from the format: codes 71 and 72 both read as BC1 and
    // differ only in this flag.
    EXPECT_EQ(img.srgb, c.srgb);
  }
}

// ---------------------------------------------------------------------------
// Damaged files
// ---------------------------------------------------------------------------

TEST(DdsReaderDamaged, EveryTruncationFailsCleanly) {
  DdsSpec s;
  s.width = s.height = 8;
  s.mipCount = 4;
  s.fourCC = "DXT5";
  // The 8x8 level takes four blocks and the 4x4, 2x2 and 1x1 levels one each: 7 * 16 = 112 bytes
  // of payload.
  const auto file = BuildDds(s, std::vector<std::uint8_t>(16 * 4 + 16 * 3, 0xA5));
  dds::DdsImage img;
  // The whole file has to load first, so that the failures below can come only from the cut. It
  // also fills img, so the empty levels checked in the loop show that a failed read clears an
  // earlier result.
  ASSERT_TRUE(dds::ReadDds(file.data(), file.size(), img, nullptr));
  // Covers each length from 0 to one byte short, so cuts fall inside the header as well as inside
  // each level.
  for (std::size_t n = 0; n < file.size(); ++n) {
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    std::string err;
    EXPECT_FALSE(dds::ReadDds(cut.data(), cut.size(), img, &err)) << n;
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(img.levels.empty());
  }
}

TEST(DdsReaderDamaged, BadHeadersAreRefusedWithAReason) {
  struct Case {
    const char* name;
    DdsSpec spec;
    std::size_t payload;
    const char* reasonPart;
  };
  // Starts from a valid default and changes only the fields a case needs, so each case has one
  // cause for its refusal.
  auto spec = [](auto edit) {
    DdsSpec s;
    edit(s);
    return s;
  };
  // Apart from "huge claims", which promises 16384 * 16384 * 4 bytes (1 GiB) and delivers 64, the
  // payloads are large enough for what the headers describe, so missing data is not the cause. In
  // "too many mips" a 4x4 image has only the levels 4, 2 and 1, so a count of 4 is one too many.
  const Case cases[] = {
      {"zero width", spec([](DdsSpec& s) { s.width = 0; }), 64, "zero size"},
      {"too wide", spec([](DdsSpec& s) { s.width = 16385; s.height = 1; }), 16385 * 4, "larger"},
      {"huge claims", spec([](DdsSpec& s) { s.width = s.height = 16384; }), 64, ""},
      {"too many mips", spec([](DdsSpec& s) { s.mipCount = 4; }), 4096, "mip count"},
      {"partial cube", spec([](DdsSpec& s) { s.caps2 = 0x200 | 0x400; }), 4096, "six faces"},
      {"non-square cube", spec([](DdsSpec& s) { s.cube = true; s.width = 8; }), 4096, "square"},
      {"volume", spec([](DdsSpec& s) { s.caps2 = 0x200000; }), 4096, "volume"},
      {"unknown code", spec([](DdsSpec& s) { s.fourCC = "ATI2"; }), 4096, "compression"},
      {"24-bit", spec([](DdsSpec& s) { s.bitCount = 24; }), 4096, "32 bits"},
      {"odd masks", spec([](DdsSpec& s) { s.rMask = 0xF; }), 4096, "masks"},
      {"dx10 array", spec([](DdsSpec& s) { s.fourCC = "DX10"; s.dxgiFormat = 28; s.dx10ArraySize = 2; }), 4096,
       "arrays"},
      {"dx10 3d", spec([](DdsSpec& s) { s.fourCC = "DX10"; s.dxgiFormat = 28; s.dx10Dimension = 4; }), 4096,
       "2D"},
      {"dx10 float", spec([](DdsSpec& s) { s.fourCC = "DX10"; s.dxgiFormat = 2; }), 4096, "DXGI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = BuildDds(c.spec, std::vector<std::uint8_t>(c.payload, 0));
    dds::DdsImage img;
    std::string err;
    EXPECT_FALSE(dds::ReadDds(file.data(), file.size(), img, &err));
    // Looks for part of the message only, so its wording may change around the key word.
    EXPECT_NE(err.find(c.reasonPart), std::string::npos) << err;
    EXPECT_TRUE(img.levels.empty());
  }
}

TEST(DdsReaderDamaged, WrongMagicAndHeaderSize) {
  auto file = BuildDds(DdsSpec{}, std::vector<std::uint8_t>(64, 0));
  dds::DdsImage img;
  auto bad = file;
  bad[0] = 'X';
  EXPECT_FALSE(dds::ReadDds(bad.data(), bad.size(), img, nullptr));
  // Starts again from the good file, so the header size is the only thing wrong in the second
  // attempt.
  bad = file;
  bad[4] = 100;
  EXPECT_FALSE(dds::ReadDds(bad.data(), bad.size(), img, nullptr));
  // An empty input with a null pointer has to be refused, not read.
  EXPECT_FALSE(dds::ReadDds(nullptr, 0, img, nullptr));
}

}  // namespace
