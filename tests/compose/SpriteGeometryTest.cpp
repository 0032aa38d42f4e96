// A sprite's corners in the target's orthographic space.
#include <gtest/gtest.h>

#include "fx/SpriteGeometry.h"

namespace {

TEST(SpriteGeometry, FullSpriteCornersAt1280x720) {
  const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  QuadVertex v[kSpriteVertexCount];
  BuildSpriteVertices(FullScreenCorners(), colour, 1280, 720, v);
  // P0-P3-P2 and P0-P1-P3: top-left, bottom-right, bottom-left, top-left, top-right, bottom-right.
  const float expected[kSpriteVertexCount][4] = {
      {-640, 360, 0, 0}, {640, -360, 1, 1}, {-640, -360, 0, 1},
      {-640, 360, 0, 0}, {640, 360, 1, 0},  {640, -360, 1, 1},
  };
  for (int i = 0; i < kSpriteVertexCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(v[i].position[0], expected[i][0]);
    EXPECT_FLOAT_EQ(v[i].position[1], expected[i][1]);
    EXPECT_FLOAT_EQ(v[i].position[2], 1.0f);
    EXPECT_FLOAT_EQ(v[i].texcoord[0], expected[i][2]);
    EXPECT_FLOAT_EQ(v[i].texcoord[1], expected[i][3]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[i].colour[k], colour[k]);
  }
}

TEST(SpriteGeometry, TrianglesAreClockwiseOnScreen) {
  // Clockwise on screen with y up means a negative signed area.
  SpriteCorners corners{{{10, 20}, {60, 20}, {10, 80}, {60, 80}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  const float colour[4] = {};
  QuadVertex v[kSpriteVertexCount];
  BuildSpriteVertices(corners, colour, 400, 200, v);
  EXPECT_FLOAT_EQ(v[0].position[0], -160.0f);  // 10 % of 400 from the left edge
  EXPECT_FLOAT_EQ(v[0].position[1], 60.0f);    // 20 % of 200 down from the top
  for (int t = 0; t < 2; ++t) {
    const QuadVertex& a = v[3 * t];
    const QuadVertex& b = v[3 * t + 1];
    const QuadVertex& c = v[3 * t + 2];
    const float area = (b.position[0] - a.position[0]) * (c.position[1] - a.position[1]) -
                       (c.position[0] - a.position[0]) * (b.position[1] - a.position[1]);
    EXPECT_LT(area, 0.0f) << t;
  }
}

}  // namespace
