// Every picture exists in data/, decodes through the loaders the program uses,
// and has its expected size, channels (alpha where it is an overlay) and, for
// cube maps, six faces with a full mip chain.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/pictures/PictureLoad.h"
#include "tests/pictures/PictureTable.h"

namespace picture_tests {
namespace {

// Subtracting one flips the lowest set bit and all below it, so the mask is zero only when a
// single bit is set: 512 & 511 is 0, but 1280 & 1279 is 1024. Zero would pass the mask, hence the
// v > 0 test.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

class PictureFileTest : public testing::TestWithParam<Expected> {};

TEST_P(PictureFileTest, ExistsDecodesAndHasItsShape) {
  const Expected& e = GetParam();
  std::string path = DataPath(e.name);
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing; the release build's content target writes it";
  if (e.texture) {
    EXPECT_TRUE(PowerOfTwo(e.width) && PowerOfTwo(e.height)) << "textures have power-of-two sides";
  }

  std::string error;
  if (e.kind == Kind::DdsCube) {
    dds::DdsImage cube;
    ASSERT_TRUE(DecodeDds(path, cube, &error)) << error;
    EXPECT_TRUE(cube.cube);
    EXPECT_EQ(cube.faceCount, 6u);
    EXPECT_EQ(cube.width, uint32_t(e.width));
    EXPECT_EQ(cube.height, uint32_t(e.height));
    // Counts the levels down to a side of 1: 256 >> 8 is 1 and 256 >> 9 is 0, so a 256 face needs
    // 9 levels. The width alone decides, as the cube faces in the table are square.
    uint32_t fullChain = 1;
    while ((uint32_t(e.width) >> fullChain) > 0) ++fullChain;
    EXPECT_EQ(cube.mipLevels, fullChain);
    EXPECT_EQ(cube.sourceFormat, dds::DdsFormat::RGBA8);
    for (uint32_t f = 0; f < cube.faceCount; ++f)
      for (uint32_t m = 0; m < cube.mipLevels; ++m) {
        const dds::DdsLevel& level = cube.Level(f, m);
        ASSERT_EQ(level.width, std::max(1u, uint32_t(e.width) >> m)) << "face " << f << " mip " << m;
        ASSERT_EQ(level.height, std::max(1u, uint32_t(e.height) >> m)) << "face " << f << " mip " << m;
        for (size_t i = 3; i < level.rgba.size(); i += 4) ASSERT_EQ(level.rgba[i], 255) << "reflections are opaque";
      }
    return;
  }

  Decoded pic;
  ASSERT_TRUE(DecodePicture(path, pic, &error)) << error;
  EXPECT_EQ(pic.width, e.width);
  EXPECT_EQ(pic.height, e.height);
  int channels = e.kind == Kind::PngAlpha ? 4 : e.kind == Kind::PngGrey ? 1 : 3;
  EXPECT_EQ(pic.channels, channels);
  // The channel count is tested again because EXPECT_EQ lets the test run on, and a stride of 4
  // over three-channel pixels would take colours for alpha.
  if (e.kind == Kind::PngAlpha && pic.channels == 4) {
    // The alpha channel is really used: it spans a wide range.
    int lo = 255, hi = 0;
    for (size_t i = 3; i < pic.pixels.size(); i += 4) lo = std::min<int>(lo, pic.pixels[i]), hi = std::max<int>(hi, pic.pixels[i]);
    EXPECT_LT(lo, 100);
    EXPECT_GT(hi, 180);
  }
}

// GoogleTest wants letters, digits and underscores in case names, so ring.png becomes ring_png.
// Names must stay distinct after that; the cast keeps std::isalnum defined for negative char
// values.
std::string CaseName(const testing::TestParamInfo<Expected>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Data, PictureFileTest, testing::ValuesIn(ExpectedPictures()), CaseName);

}  // namespace
}  // namespace picture_tests
