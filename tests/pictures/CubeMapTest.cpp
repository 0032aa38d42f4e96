// The reflection cube maps, read back through the program's DDS reader: faces
// in the right order and orientation (the studio's smooth light meets itself
// across every edge checked) and mip levels that are reductions of the level
// above, not garbage.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/pictures/PictureLoad.h"

namespace picture_tests {
namespace {

enum Face { kPosX, kNegX, kPosY, kNegY, kPosZ, kNegZ };

int Texel(const dds::DdsLevel& l, uint32_t x, uint32_t y, int c) { return l.rgba[(size_t(y) * l.width + x) * 4 + c]; }

// Mean channel difference between two edges of faces, texel by texel.
// `edgeA`/`edgeB`: 0 left column, 1 right column, 2 top row, 3 bottom row.
double EdgeDifference(const dds::DdsImage& cube, int faceA, int edgeA, int faceB, int edgeB) {
  const dds::DdsLevel& a = cube.Level(faceA, 0);
  const dds::DdsLevel& b = cube.Level(faceB, 0);
  uint32_t n = a.width;
  auto at = [&](const dds::DdsLevel& l, int edge, uint32_t i, int c) {
    switch (edge) {
      case 0: return Texel(l, 0, i, c);
      case 1: return Texel(l, n - 1, i, c);
      case 2: return Texel(l, i, 0, c);
      default: return Texel(l, i, n - 1, c);
    }
  };
  double sum = 0;
  for (uint32_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) sum += std::abs(at(a, edgeA, i, c) - at(b, edgeB, i, c));
  return sum / (3.0 * n);
}

TEST(CubeMapTest, StudioFacesMeetAtTheirEdges) {
  dds::DdsImage cube;
  std::string error;
  ASSERT_TRUE(DecodeDds(DataPath("studiocube.dds"), cube, &error)) << error;
  ASSERT_EQ(cube.faceCount, 6u);
  // Around the horizon: -Z | -X | +Z | +X | -Z, each face's right edge on the
  // next one's left. Above: +Z's top row on +Y's bottom row.
  EXPECT_LT(EdgeDifference(cube, kPosZ, 1, kPosX, 0), 4.0);
  EXPECT_LT(EdgeDifference(cube, kPosX, 1, kNegZ, 0), 4.0);
  EXPECT_LT(EdgeDifference(cube, kNegZ, 1, kNegX, 0), 4.0);
  EXPECT_LT(EdgeDifference(cube, kNegX, 1, kPosZ, 0), 4.0);
  EXPECT_LT(EdgeDifference(cube, kPosZ, 2, kPosY, 3), 4.0);
  EXPECT_LT(EdgeDifference(cube, kPosZ, 3, kNegY, 2), 4.0);
}

TEST(CubeMapTest, MipLevelsAreReductionsOfTheLevelAbove) {
  for (const char* name : {"spacecube.dds", "studiocube.dds", "stagecube.dds"}) {
    dds::DdsImage cube;
    std::string error;
    ASSERT_TRUE(DecodeDds(DataPath(name), cube, &error)) << name << ": " << error;
    for (uint32_t f = 0; f < cube.faceCount; ++f)
      for (uint32_t m = 1; m < cube.mipLevels; ++m) {
        const dds::DdsLevel& up = cube.Level(f, m - 1);
        const dds::DdsLevel& down = cube.Level(f, m);
        double worst = 0;
        for (uint32_t y = 0; y < down.height; ++y)
          for (uint32_t x = 0; x < down.width; ++x)
            for (int c = 0; c < 3; ++c) {
              double avg = (Texel(up, 2 * x, 2 * y, c) + Texel(up, 2 * x + 1, 2 * y, c) + Texel(up, 2 * x, 2 * y + 1, c) +
                            Texel(up, 2 * x + 1, 2 * y + 1, c)) / 4.0;
              worst = std::max(worst, std::fabs(avg - Texel(down, x, y, c)));
            }
        // Each level is filtered from the exact one above, then rounded, so
        // it may differ from the rounded level above by a little.
        EXPECT_LE(worst, 2.5) << name << " face " << f << " mip " << m;
      }
  }
}

}  // namespace
}  // namespace picture_tests
