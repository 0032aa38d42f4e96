/*
 * Pins the order of the 24 points BoxOutlinePoints returns for half extents (5, 3, 2), where each
 * consecutive pair forms one edge: four along x, four along y, then four along z.
 */
#include <gtest/gtest.h>

#include "fx/BoxOutline.h"

namespace {

TEST(BoxOutline, TwentyFourPointsEdgeByEdgeInOrder) {
  const auto points = BoxOutlinePoints(D3DXVECTOR3(5, 3, 2));
  const D3DXVECTOR3 expected[24] = {
      {-5, 3, 2},  {5, 3, 2},   {-5, -3, 2}, {5, -3, 2},   {-5, 3, -2}, {5, 3, -2},  {-5, -3, -2}, {5, -3, -2},
      {-5, 3, 2},  {-5, -3, 2}, {5, 3, 2},   {5, -3, 2},   {-5, 3, -2}, {-5, -3, -2}, {5, 3, -2},  {5, -3, -2},
      {5, 3, 2},   {5, 3, -2},  {-5, 3, 2},  {-5, 3, -2},  {5, -3, 2},  {5, -3, -2}, {-5, -3, 2},  {-5, -3, -2}};
  for (int k = 0; k < 24; ++k) EXPECT_EQ(points[k], expected[k]) << "point " << k;
  // Every segment runs along exactly one axis, with the full box length.
  for (int k = 0; k < 24; k += 2) {
    const D3DXVECTOR3 d = points[k + 1] - points[k];
    // Comparing with exact zero works because both ends share identical ±5, ±3 or ±2 coordinates.
    const int axes = (d.x != 0) + (d.y != 0) + (d.z != 0);
    EXPECT_EQ(axes, 1) << "segment " << k / 2;
  }
}

}  // namespace
