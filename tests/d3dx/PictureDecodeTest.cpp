// Picture decoding: every format the program loads comes out top row first
// with the full mip chain; damaged and absurd files fail with a reason.
#include "platform/d3dx/PictureDecode.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <fstream>

#include "tests/d3dx/DdsBuilder.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

// The size is odd and not square, so swapped dimensions or a wrong row stride show up in the
// comparisons. Halving rounds down: 5x3 gives 2x1, then 1x1.
constexpr int kW = 5, kH = 3;

// Rows of distinct colours: red, green, blue from top to bottom; alpha falls
// along x.
std::vector<std::uint8_t> TestPixels() {
  std::vector<std::uint8_t> p(kW * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* q = &p[(y * kW + x) * 4];
      q[0] = y == 0 ? 255 : 0;
      q[1] = y == 1 ? 255 : 0;
      q[2] = y == 2 ? 255 : 0;
      // Alpha runs 255, 215, 175, 135, 95 over the five columns, so a row read right to left shows
      // too.
      q[3] = static_cast<std::uint8_t>(255 - 40 * x);
    }
  return p;
}

// The stb writers may hand over a file in several pieces, so each call appends. The context must
// be the byte vector that Encode passes.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// Expects kW * kH RGBA pixels, whatever the channel count. A kind that matches none of the writers
// leaves the result empty.
std::vector<std::uint8_t> Encode(const std::string& kind, const std::vector<std::uint8_t>& rgba, int channels = 4) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> src = rgba;
  if (channels == 3) {
    src.clear();
    // Drops every fourth byte, so the 60 bytes of the test picture become 45.
    for (std::size_t i = 0; i < rgba.size(); i += 4) src.insert(src.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  }
  // Only the PNG writer takes a row stride in bytes; the last argument of the JPEG writer is its
  // quality.
  if (kind == "png") stbi_write_png_to_func(Append, &out, kW, kH, channels, src.data(), kW * channels);
  if (kind == "bmp") stbi_write_bmp_to_func(Append, &out, kW, kH, channels, src.data());
  if (kind == "tga") stbi_write_tga_to_func(Append, &out, kW, kH, channels, src.data());
  if (kind == "jpg") stbi_write_jpg_to_func(Append, &out, kW, kH, channels, src.data(), 100);
  return out;
}

TEST(PictureDecode, EveryFormatDecodesTopRowFirstWithAFullMipChain) {
  const auto pixels = TestPixels();
  const struct {
    const char* kind;
    int channels;
    // The lossless kinds must match exactly. JPEG blurs the hard edges between the coloured rows,
    // so its channels may be off by up to 60.
    int tolerance;
  } cases[] = {{"png", 4, 0}, {"tga", 4, 0}, {"bmp", 3, 0}, {"jpg", 3, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto file = Encode(c.kind, pixels, c.channels);
    ASSERT_FALSE(file.empty());
    dds::DdsImage img;
    std::string err;
    ASSERT_TRUE(d3dx::DecodePicture(file.data(), file.size(), img, &err)) << err;
    EXPECT_EQ(img.width, 5u);
    EXPECT_EQ(img.height, 3u);
    EXPECT_EQ(img.faceCount, 1u);
    // Stops the test on a wrong count, because the checks below index levels 1 and 2.
    ASSERT_EQ(img.mipLevels, 3u);  // 5x3, 2x1, 1x1
    EXPECT_EQ(img.Level(0, 1).width, 2u);
    EXPECT_EQ(img.Level(0, 1).height, 1u);
    EXPECT_EQ(img.Level(0, 2).width, 1u);
    const auto& top = img.Level(0, 0).rgba;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int ch = 0; ch < 4; ++ch) {
          int expect = pixels[(y * kW + x) * 4 + ch];
          // A file written with three channels carries no alpha, so the decoder has to fill in
          // opaque.
          if (ch == 3 && c.channels == 3) expect = 255;
          EXPECT_NEAR(top[(y * kW + x) * 4 + ch], expect, c.tolerance) << x << "," << y << " ch " << ch;
        }
  }
}

TEST(PictureDecode, MipLevelsAverageTheLevelAbove) {
  const auto file = Encode("png", TestPixels());
  dds::DdsImage img;
  ASSERT_TRUE(d3dx::DecodePicture(file.data(), file.size(), img, nullptr));
  // Level 1 texel 0 averages rows 0-1, columns 0-1: red 127.5, green 127.5.
  const auto& l1 = img.Level(0, 1).rgba;
  // Rounds to nearest: (255 + 255 + 0 + 0 + 2) / 4 = 128, where truncation would give 127.
  EXPECT_EQ(l1[0], 128);
  EXPECT_EQ(l1[1], 128);
  // Blue is only in row 2, which the single row of level 1 leaves out.
  EXPECT_EQ(l1[2], 0);
  EXPECT_EQ(l1[3], (255 + 215 + 255 + 215 + 2) / 4);
}

TEST(PictureDecode, DdsKeepsItsOwnLevelsAndFaces) {
  ddstest::DdsSpec s;
  s.cube = true;
  s.width = s.height = 2;
  // Six faces of 2x2 texels at 4 bytes each, 16 bytes a face. A 2x2 picture could have a second
  // level, so the count of 1 below shows that none is added.
  const auto file = ddstest::BuildDds(s, std::vector<std::uint8_t>(6 * 16, 7));
  dds::DdsImage img;
  std::string err;
  ASSERT_TRUE(d3dx::DecodePicture(file.data(), file.size(), img, &err)) << err;
  EXPECT_TRUE(img.cube);
  EXPECT_EQ(img.mipLevels, 1u);
  EXPECT_EQ(img.faceCount, 6u);
}

// Builds the PNG signature and an IHDR chunk with no pixel data after it, so a huge size can be
// claimed in a tiny file.
std::vector<std::uint8_t> PngHeaderClaiming(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  f.insert(f.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // depth 8, RGBA, CRC (unchecked)
  return f;
}

// A JPEG start whose DHT segment declares 16 x 255 codes (at most 256 exist).
std::vector<std::uint8_t> JpegWithOversizedHuffmanTable() {
  // The segment length 0x13 is 19: two length bytes, one table byte and the 16 counts filled in
  // below.
  std::vector<std::uint8_t> f = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
  for (int i = 0; i < 16; ++i) f.push_back(0xFF);
  f.insert(f.end(), 64, 0x11);
  f.insert(f.end(), {0xFF, 0xD9});
  return f;
}

std::vector<std::uint8_t> PngWithHugeChunk() {
  auto f = PngHeaderClaiming(4, 4);
  // The header before it is a plausible 4x4. The chunk claims 0x7FFFFFF0 bytes, but only three
  // follow its type.
  f.insert(f.end(), {0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T', 1, 2, 3});
  return f;
}

TEST(PictureDecode, DamagedAndAbsurdPicturesFailWithAReason) {
  const auto png = Encode("png", TestPixels());
  const auto jpg = Encode("jpg", TestPixels(), 3);
  std::vector<std::uint8_t> noise(500);
  // A fixed formula keeps the noise the same on every run; the cast wraps it, giving 7, 138, 13
  // and so on.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"noise", noise},
      {"png cut in half", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"jpeg header only", std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 20)},
      {"png claiming 100000 x 100000", PngHeaderClaiming(100000, 100000)},
      {"png claiming 16384 x 16384", PngHeaderClaiming(16384, 16384)},
      {"dds magic only", {'D', 'D', 'S', ' '}},
      {"gif, a format the loader does not read", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"png chunk longer than the file", PngWithHugeChunk()},
      {"jpeg with a Huffman table of 300 codes", JpegWithOversizedHuffmanTable()},
  };
  for (const auto& c : cases) {
    dds::DdsImage img;
    // Fresh for each case, so a reason left by an earlier one can't satisfy the check.
    std::string err;
    EXPECT_FALSE(d3dx::DecodePicture(c.bytes.data(), c.bytes.size(), img, &err)) << c.name;
    EXPECT_FALSE(err.empty()) << c.name;
    EXPECT_TRUE(img.levels.empty()) << c.name;
  }
}

TEST(PictureDecode, FilesAreReadThroughTheDataPathRule) {
  d3dxtest::ShaderFolder folder;
  const auto png = Encode("png", TestPixels());
  folder.Write("rows.png", std::string(png.begin(), png.end()));
  dds::DdsImage img;
  std::string err;
  EXPECT_TRUE(d3dx::LoadPictureFile(L"data\\rows.png", img, &err)) << err;
  EXPECT_EQ(img.width, 5u);
  // The second and third names point at no missing picture: rows.png exists, but a path with ".."
  // or without the data prefix is refused all the same.
  for (const wchar_t* name : {L"data\\missing.png", L"data\\..\\data\\rows.png", L"rows.png"}) {
    EXPECT_FALSE(d3dx::LoadPictureFile(name, img, &err));
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
