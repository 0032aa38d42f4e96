// The boxes of a sprite picture outside which its levels sample exact black.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fx/SpriteFootprint.h"

namespace {

struct Picture {
  int width, height;
  std::vector<std::uint8_t> texels;
  Picture(int w, int h) : width(w), height(h), texels(static_cast<std::size_t>(w) * h * 4, 0) {
    for (std::size_t i = 3; i < texels.size(); i += 4) texels[i] = 255;  // opaque black, as a JPEG is
  }
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* t = &texels[(static_cast<std::size_t>(y) * width + x) * 4];
    t[0] = r;
    t[1] = g;
    t[2] = b;
  }
  PictureLevel Level() const { return {width, height, width * 4, texels.data()}; }
};

TEST(SpriteFootprint, ABoxReachesTheBilinearTapsOfTheNonBlackTexelsAndGrowsWithTheLevel) {
  Picture fine(16, 16), coarse(8, 8), last(1, 1);
  fine.Set(5, 9, 0, 0, 1);  // one faint blue texel; alpha alone would not count
  coarse.Set(2, 4, 1, 0, 0);
  last.Set(0, 0, 7, 7, 7);
  const PictureLevel levels[3] = {fine.Level(), coarse.Level(), last.Level()};
  const SpriteFootprint f = MeasureFootprint(levels, 3);
  EXPECT_EQ(f.levels.x, 2.0f);
  EXPECT_EQ(f.sizes.x, 16.0f);
  EXPECT_EQ(f.sizes.y, 16.0f);
  EXPECT_FLOAT_EQ(f.box[0].x, 3.5f / 16);
  EXPECT_FLOAT_EQ(f.box[0].z, 7.5f / 16);
  EXPECT_FLOAT_EQ(f.box[0].y, 7.5f / 16);
  EXPECT_FLOAT_EQ(f.box[0].w, 11.5f / 16);
  // Level 1 reaches (2 - 1.5) / 8 to (2 + 2.5) / 8 across, and holds level 0.
  EXPECT_FLOAT_EQ(f.box[1].x, 0.5f / 8);
  EXPECT_FLOAT_EQ(f.box[1].z, 4.5f / 8);
  EXPECT_FLOAT_EQ(f.box[1].y, 2.5f / 8);
  EXPECT_FLOAT_EQ(f.box[1].w, 6.5f / 8);
  // The 1 x 1 level is the whole quad, and so is every level past the last.
  for (int k = 2; k < kFootprintLevels; ++k) EXPECT_EQ(f.box[k], D3DXVECTOR4(0, 0, 1, 1)) << k;
}

TEST(SpriteFootprint, EdgesAndEmptyLevels) {
  Picture black(4, 4), corner(4, 4);
  corner.Set(0, 3, 255, 255, 255);
  struct Case {
    const Picture* picture;
    D3DXVECTOR4 box;
    const char* what;
  };
  const Case cases[] = {
      {&black, {0.5f, 0.5f, 0.5f, 0.5f}, "all black: a point, nothing drawn"},
      {&corner, {0.0f, 1.5f / 4, 2.5f / 4, 1.0f}, "a corner texel: clamped to the quad"},
  };
  for (const Case& c : cases) {
    const PictureLevel level = c.picture->Level();
    EXPECT_EQ(MeasureFootprint(&level, 1).box[0], c.box) << c.what;
  }
  EXPECT_EQ(MeasureFootprint(nullptr, 0).box[0], D3DXVECTOR4(0, 0, 1, 1)) << "no levels: the whole quad";
  // Black fine levels with a lit coarse one: empty until the lit level.
  Picture lit(2, 2);
  lit.Set(1, 1, 9, 0, 0);
  const PictureLevel levels[2] = {black.Level(), lit.Level()};
  const SpriteFootprint f = MeasureFootprint(levels, 2);
  EXPECT_EQ(f.box[0], D3DXVECTOR4(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(f.box[1], D3DXVECTOR4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(SpriteFootprint, TheFullFootprintIsTheWholeQuadAtEveryLevel) {
  const SpriteFootprint f = FullFootprint();
  for (const D3DXVECTOR4& box : f.box) EXPECT_EQ(box, D3DXVECTOR4(0, 0, 1, 1));
  EXPECT_EQ(f.levels.x, static_cast<float>(kFootprintLevels - 1));
}

}  // namespace
