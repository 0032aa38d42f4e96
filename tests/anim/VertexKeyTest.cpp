/*
 * Checks the vertex normals computed for mesh keys and the blending of two keys into caller-owned
 * arrays. The cases build keys of one small square, compute their normals, then interpolate at a
 * chosen time and look at single vertices. Normals must be computed before interpolating, because
 * the blend reads them from the keys and SquareKey leaves them unset. The return value tells
 * whether a blend or a held key was available.
 */
#include "anim/VertexKey.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim/InterpolationMode.h"

namespace {

// A square of two triangles in the z = 0 plane, facing -z (clockwise seen
// from -z, the left-handed front).
VertexKey SquareKey(std::int32_t frame, std::int32_t mode, float lift) {
  VertexKey key;
  key.frame = frame;
  key.time = KeyTimeFromFrame(frame);
  key.interpolation = mode;
  // Only vertex 2 is lifted. It belongs to both triangles, so a lift tilts both faces and folds
  // the square along the diagonal from 0 to 2.
  key.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, lift}, {1, 0, 0}};
  key.vertexCount = 4;
  return key;
}

const VertexKeyTriangle kSquare[2] = {{{0, 1, 2}}, {{0, 2, 3}}};

TEST(VertexKeyNormals, AreUnitAndAveragedOverTheFacesOfEachVertex) {
  VertexKey key = SquareKey(0, 1, 0.0f);
  ComputeVertexKeyNormals(key, kSquare, 2);
  ASSERT_EQ(key.normals.size(), 4u);
  for (const D3DXVECTOR3& n : key.normals) {
    EXPECT_NEAR(n.x, 0.0f, 1e-6f);
    EXPECT_NEAR(n.y, 0.0f, 1e-6f);
    // Either sign passes here; the folded square below checks the direction as well.
    EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-6f);
  }
  // Folded square: vertex 0 and 2 touch both faces, 1 and 3 one each.
  VertexKey folded = SquareKey(0, 1, 1.0f);
  ComputeVertexKeyNormals(folded, kSquare, 2);
  D3DXVECTOR3 f0, f1, e1 = folded.positions[1] - folded.positions[0], e2 = folded.positions[2] - folded.positions[0];
  // With a lift of 1 the cross products are (1, 0, -1) and (0, 1, -1), so the shared vertices get
  // about (0.41, 0.41, -0.82) after normalising.
  D3DXVec3Cross(&f0, &e1, &e2);
  D3DXVec3Normalize(&f0, &f0);
  e1 = folded.positions[2] - folded.positions[0];
  e2 = folded.positions[3] - folded.positions[0];
  D3DXVec3Cross(&f1, &e1, &e2);
  D3DXVec3Normalize(&f1, &f1);
  D3DXVECTOR3 both = f0 + f1;
  D3DXVec3Normalize(&both, &both);
  // The dot product of two unit vectors is 1 only when they point the same way, so a flipped
  // normal fails.
  EXPECT_NEAR(D3DXVec3Dot(&folded.normals[0], &both), 1.0f, 1e-5f);
  EXPECT_NEAR(D3DXVec3Dot(&folded.normals[1], &f0), 1.0f, 1e-5f);
  EXPECT_NEAR(D3DXVec3Dot(&folded.normals[3], &f1), 1.0f, 1e-5f);
}

TEST(VertexKeyInterpolation, BlendsPositionsAndNormalsByTheEarlierKeysMode) {
  std::vector<VertexKey> keys = {SquareKey(0, 2, 0.0f), SquareKey(10, 2, 2.0f)};
  for (VertexKey& key : keys) ComputeVertexKeyNormals(key, kSquare, 2);
  std::vector<D3DXVECTOR3> positions(4), normals(4);
  // Frame 10 lies at 400 ms, so 100 ms is a quarter of the segment.
  ASSERT_TRUE(InterpolateVertexKeys(keys, 100, positions.data(), normals.data(), 4));
  EXPECT_NEAR(positions[2].z, 0.5f, 1e-6f);  // linear quarter of 2
  EXPECT_EQ(positions[0], D3DXVECTOR3(0, 0, 0));
  // Blended normals are not renormalised.
  const D3DXVECTOR3 expected = keys[0].normals[1] + 0.25f * (keys[1].normals[1] - keys[0].normals[1]);
  // Vertex 1 goes from (0, 0, -1) towards about (0.89, 0, -0.45); a quarter of the way the blend
  // is only about 0.89 long.
  EXPECT_NEAR(normals[1].x, expected.x, 1e-6f);
  EXPECT_NEAR(normals[1].z, expected.z, 1e-6f);

  keys[0].interpolation = 1;
  ASSERT_TRUE(InterpolateVertexKeys(keys, 100, positions.data(), normals.data(), 4));
  // The smooth curve gives 3 * 0.25^2 - 2 * 0.25^3 = 0.15625, though the later key is still
  // linear.
  EXPECT_NEAR(positions[2].z, 2.0f * 0.15625f, 1e-6f);

  keys[0].interpolation = 3;
  // A step key holds up to the last millisecond before the next key at 400.
  ASSERT_TRUE(InterpolateVertexKeys(keys, 399, positions.data(), normals.data(), 4));
  EXPECT_EQ(positions[2].z, 0.0f);
}

TEST(VertexKeyInterpolation, UnknownCodeKeepsThePreviousContents) {
  std::vector<VertexKey> keys = {SquareKey(0, 0, 0.0f), SquareKey(10, 2, 2.0f)};
  for (VertexKey& key : keys) ComputeVertexKeyNormals(key, kSquare, 2);
  std::vector<D3DXVECTOR3> positions(4, D3DXVECTOR3(9, 9, 9)), normals(4);
  // False tells the caller that nothing was blended; the 9s show that the old positions stay.
  EXPECT_FALSE(InterpolateVertexKeys(keys, 100, positions.data(), normals.data(), 4));
  EXPECT_EQ(positions[2], D3DXVECTOR3(9, 9, 9));
}

TEST(VertexKeyInterpolation, HoldsTheLastKeyAfterItAndASingleKeyAlways) {
  std::vector<VertexKey> keys = {SquareKey(0, 1, 0.0f), SquareKey(10, 1, 2.0f)};
  for (VertexKey& key : keys) ComputeVertexKeyNormals(key, kSquare, 2);
  std::vector<D3DXVECTOR3> positions(4), normals(4);
  ASSERT_TRUE(InterpolateVertexKeys(keys, 5000, positions.data(), normals.data(), 4));
  EXPECT_EQ(positions[2].z, 2.0f);
  keys.pop_back();
  ASSERT_TRUE(InterpolateVertexKeys(keys, 5000, positions.data(), normals.data(), 4));
  // The array still held 2 from the call before, so 0 proves that the single key was written.
  EXPECT_EQ(positions[2].z, 0.0f);
  keys.clear();
  EXPECT_FALSE(InterpolateVertexKeys(keys, 0, positions.data(), normals.data(), 4));
}

TEST(VertexKeyInterpolation, NeverWritesBeyondTheGivenArrays) {
  std::vector<VertexKey> keys = {SquareKey(0, 2, 0.0f), SquareKey(10, 2, 2.0f)};
  for (VertexKey& key : keys) ComputeVertexKeyNormals(key, kSquare, 2);
  std::vector<D3DXVECTOR3> positions(2), normals(2);  // the sanitizer build catches an overrun
  // The last argument limits the output: the keys have four vertices, yet two are written and the
  // call still succeeds.
  EXPECT_TRUE(InterpolateVertexKeys(keys, 100, positions.data(), normals.data(), 2));
}

}  // namespace
