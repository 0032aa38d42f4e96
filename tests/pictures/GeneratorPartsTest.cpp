// The generator's building blocks on small inputs, where a fault shows
// plainly: tiling noise repeats, cube faces map directions both ways, normals
// have the documented signs, mip levels average, the byte conversion undoes
// premultiplication, and our DDS writer's files read back through the
// program's reader face by face and level by level.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx/DdsReader.h"
#include "tools/assetgen/pictures/CubeMap.h"
#include "tools/assetgen/pictures/DdsWriter.h"
#include "tools/assetgen/pictures/MipChain.h"
#include "tools/assetgen/pictures/Noise.h"
#include "tools/assetgen/pictures/PictureBytes.h"
#include "tools/assetgen/pictures/Random.h"
#include "tools/assetgen/pictures/SkyRender.h"
#include "tools/assetgen/pictures/SurfaceMaps.h"

namespace assetgen::pictures {
namespace {

TEST(TilingNoiseTest, RepeatsAfterOneTextureWidth) {
  Random rng(5);
  for (int i = 0; i < 200; ++i) {
    float u = rng.Unit(), v = rng.Unit();
    EXPECT_NEAR(TileFbm(u, v, 3, 5, 77), TileFbm(u + 1, v, 3, 5, 77), 1e-4f);
    EXPECT_NEAR(TileFbm(u, v, 3, 5, 77), TileFbm(u, v + 1, 3, 5, 77), 1e-4f);
    CellSample a = TileCells(u, v, 6, 9), b = TileCells(u + 1, v + 1, 6, 9);
    EXPECT_NEAR(a.f1, b.f1, 1e-4f);
    EXPECT_EQ(a.id, b.id);
  }
  // And it is not constant.
  EXPECT_GT(std::fabs(TileFbm(0.1f, 0.2f, 3, 5, 77) - TileFbm(0.6f, 0.7f, 3, 5, 77)), 1e-3f);
}

TEST(CubeFaceTest, DirectionsAndPixelsRoundTrip) {
  Random rng(6);
  for (int face = 0; face < 6; ++face) {
    SkyProjection p = CubeFace(64, face);
    for (int i = 0; i < 50; ++i) {
      float x = rng.Range(1, 63), y = rng.Range(1, 63);
      Vec3 d = p.direction(x, y);
      EXPECT_NEAR(Length(d - Normalize(CubeDirection(face, x / 32 - 1, y / 32 - 1))), 0, 1e-5f);
      float bx, by;
      ASSERT_TRUE(p.project(d, &bx, &by));
      EXPECT_NEAR(bx, x, 1e-3f);
      EXPECT_NEAR(by, y, 1e-3f);
    }
  }
  // Face centres look along the axes in Direct3D's face order.
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int face = 0; face < 6; ++face) EXPECT_NEAR(Length(CubeDirection(face, 0, 0) - axes[face]), 0, 1e-6f);
  // Row 0 of a side face is its top (+Y).
  EXPECT_GT(CubeDirection(4, 0, -1).y, 0);
}

TEST(NormalsFromHeightTest, SlopesGiveTheDocumentedSigns) {
  // Height rising to the right and downward: normals lean left (x < 0) and up
  // in the picture (y < 0), as n = normalize(-dh/du, -dh/dv, 1).
  Field h(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) h.at(x, y) = 0.5f + 0.2f * std::sin(2 * kPi * x / 16) + 0.1f * std::sin(2 * kPi * y / 16);
  Image n = NormalsFromHeight(h, 4.0f);
  Rgba atRise = n.at(0, 0);  // both sines rise at 0
  EXPECT_LT(atRise.r, 0.5f);
  EXPECT_LT(atRise.g, 0.5f);
  EXPECT_GT(atRise.b, 0.5f);
  Rgba atFall = n.at(8, 8);  // both fall at half a period
  EXPECT_GT(atFall.r, 0.5f);
  EXPECT_GT(atFall.g, 0.5f);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      Vec3 v = ColorOf(n.at(x, y)) * 2.0f - Vec3{1, 1, 1};
      EXPECT_NEAR(Length(v), 1.0f, 1e-5f);
    }
}

TEST(MipChainTest, EveryLevelAveragesTheOneAbove) {
  Image im(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) im.at(x, y) = Opaque({float(x) / 3, float(y) / 3, 0});
  std::vector<Image> levels = MipChain(im);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[1].width(), 2);
  EXPECT_EQ(levels[2].width(), 1);
  EXPECT_NEAR(levels[1].at(1, 0).r, (2.0f / 3 + 1.0f) / 2, 1e-6f);
  EXPECT_NEAR(levels[2].at(0, 0).r, 0.5f, 1e-6f);
  EXPECT_NEAR(levels[2].at(0, 0).g, 0.5f, 1e-6f);
}

TEST(PictureBytesTest, UndoesPremultiplicationAndRounds) {
  Image im(2, 1);
  im.at(0, 0) = Covering({1.0f, 0.5f, 0.0f}, 0.5f);
  im.at(1, 0) = {0, 0, 0, 0};
  std::vector<uint8_t> rgba = PictureBytes(im, 4, Dither::Off);
  ASSERT_EQ(rgba.size(), 8u);
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[1], 128);
  EXPECT_EQ(rgba[2], 0);
  EXPECT_EQ(rgba[3], 128);
  EXPECT_EQ(rgba[7], 0);
  EXPECT_EQ(PictureBytes(im, 1, Dither::Off).size(), 2u);
}

TEST(DdsWriterTest, CubeReadsBackThroughTheProgramsReader) {
  CubeMap cube;
  cube.size = 8;
  for (int f = 0; f < 6; ++f) {
    cube.faces[f] = Image(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) cube.faces[f].at(x, y) = Opaque({float(f) / 5, float(x) / 7, float(y) / 7});
  }
  std::vector<uint8_t> bytes = EncodeDdsCube(cube);
  dds::DdsImage image;
  std::string error;
  ASSERT_TRUE(dds::ReadDds(bytes.data(), bytes.size(), image, &error)) << error;
  EXPECT_TRUE(image.cube);
  EXPECT_EQ(image.faceCount, 6u);
  EXPECT_EQ(image.mipLevels, 4u);  // 8, 4, 2, 1
  EXPECT_EQ(image.sourceFormat, dds::DdsFormat::RGBA8);
  for (uint32_t f = 0; f < 6; ++f) {
    const dds::DdsLevel& top = image.Level(f, 0);
    ASSERT_EQ(top.width, 8u);
    // Red tells the face, green the column, blue the row, alpha opaque.
    EXPECT_EQ(top.rgba[0], uint8_t(std::lround(255.0f * float(f) / 5)));
    size_t lastTexel = (7 * 8 + 7) * 4;
    EXPECT_EQ(top.rgba[lastTexel + 1], 255);
    EXPECT_EQ(top.rgba[lastTexel + 2], 255);
    EXPECT_EQ(top.rgba[lastTexel + 3], 255);
    EXPECT_EQ(image.Level(f, 3).width, 1u);
  }
  // Every byte is accounted for: header plus 6 × (64 + 16 + 4 + 1) texels.
  EXPECT_EQ(bytes.size(), 128u + 6 * (64 + 16 + 4 + 1) * 4);
}

}  // namespace
}  // namespace assetgen::pictures
