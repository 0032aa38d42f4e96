// Smooth normals of the swarm's mesh.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fx/MeshNormals.h"

namespace {

PolyMesh Mesh(const std::vector<D3DXVECTOR3>& points, const std::vector<std::array<int, 3>>& faces) {
  PolyMesh mesh;
  for (const D3DXVECTOR3& p : points) mesh.vertices.push_back({p.x, p.y, p.z});
  for (const auto& f : faces) mesh.faces.push_back({{f[0], f[1], f[2]}});
  mesh.vertexCount = static_cast<int>(points.size());
  mesh.faceCount = static_cast<int>(faces.size());
  return mesh;
}

D3DXVECTOR3 VertexNormal(const PolyMesh& mesh, int v) {
  return D3DXVECTOR3(mesh.vertices[v].nx, mesh.vertices[v].ny, mesh.vertices[v].nz);
}

TEST(MeshNormals, FaceNormalsFollowTheWindingAndCornersShareVertexNormals) {
  // Two triangles folded along the edge 0-1: one in the z = 0 plane, one in y = 0.
  PolyMesh mesh = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 3, 1}});
  std::vector<InstanceMeshVertex> out(6);
  ASSERT_TRUE(BuildSmoothMeshVertices(mesh, out.data()));
  EXPECT_EQ(FaceNormal(mesh.faces[0]), D3DXVECTOR3(0, 0, 1));
  EXPECT_EQ(FaceNormal(mesh.faces[1]), D3DXVECTOR3(0, 1, 0));
  // The shared edge averages both faces; the lone corners keep their face's.
  const float h = 1.0f / std::sqrt(2.0f);
  EXPECT_NEAR(VertexNormal(mesh, 0).y, h, 1e-6f);
  EXPECT_NEAR(VertexNormal(mesh, 0).z, h, 1e-6f);
  EXPECT_EQ(VertexNormal(mesh, 2), D3DXVECTOR3(0, 0, 1));
  EXPECT_EQ(VertexNormal(mesh, 3), D3DXVECTOR3(0, 1, 0));
  // The triangle list: corners in face order, smooth normals, white.
  EXPECT_EQ(out[4].position, D3DXVECTOR3(0, 0, 1));
  EXPECT_EQ(out[4].normal, VertexNormal(mesh, 3));
  EXPECT_EQ(out[0].normal, VertexNormal(mesh, 0));
  EXPECT_EQ(out[5].normal, VertexNormal(mesh, 1));
  for (const InstanceMeshVertex& v : out) EXPECT_EQ(v.color, D3DXVECTOR4(1, 1, 1, 0));
}

TEST(MeshNormals, DegenerateFacesAndUnusedVerticesGetZeroNormals) {
  // Face 1 is a line (two corners on one vertex); vertex 4 is in no face.
  PolyMesh mesh = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}, {9, 9, 9}}, {{0, 1, 2}, {3, 3, 1}});
  std::vector<InstanceMeshVertex> out(6);
  ASSERT_TRUE(BuildSmoothMeshVertices(mesh, out.data()));
  EXPECT_EQ(FaceNormal(mesh.faces[1]), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(VertexNormal(mesh, 3), D3DXVECTOR3(0, 0, 0)) << "only a degenerate face touches it";
  EXPECT_EQ(VertexNormal(mesh, 4), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(VertexNormal(mesh, 1), D3DXVECTOR3(0, 0, 1)) << "a zero face normal adds nothing";
  for (const InstanceMeshVertex& v : out)
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(std::isnan(v.normal[k]));
}

TEST(MeshNormals, EveryFaceAroundAVertexCountsEvenARepeatedOne) {
  // Faces 0 and 1 are the same triangle: the sum weighs its normal twice.
  PolyMesh mesh = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 1, 2}, {0, 3, 1}});
  std::vector<InstanceMeshVertex> out(9);
  ASSERT_TRUE(BuildSmoothMeshVertices(mesh, out.data()));
  // Two faces of normal z and one of normal y: (0, 1, 2) / sqrt(5).
  EXPECT_NEAR(VertexNormal(mesh, 0).y, 1.0f / std::sqrt(5.0f), 1e-6f);
  EXPECT_NEAR(VertexNormal(mesh, 0).z, 2.0f / std::sqrt(5.0f), 1e-6f);
}

TEST(MeshNormals, IndicesOutsideTheVertexListAreRejectedUntouched) {
  for (int bad : {-1, 3, 1000000}) {
    PolyMesh mesh = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, bad, 2}});
    std::vector<InstanceMeshVertex> out(6);
    EXPECT_FALSE(BuildSmoothMeshVertices(mesh, out.data())) << bad;
    EXPECT_EQ(FaceNormal(mesh.faces[0]), D3DXVECTOR3(0, 0, 0));
  }
}

TEST(MeshNormals, AnEmptyMeshBuildsNothing) {
  PolyMesh mesh;
  EXPECT_TRUE(BuildSmoothMeshVertices(mesh, nullptr));
}

}  // namespace
