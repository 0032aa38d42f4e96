#include "fx/MeshNormals.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

D3DXVECTOR3 Position(const PolyMeshVertex& v) { return D3DXVECTOR3(v.x, v.y, v.z); }

bool IndicesValid(const PolyMesh& mesh) {
  const auto count = static_cast<std::int64_t>(mesh.vertices.size());
  for (const PolyMeshFace& face : mesh.faces) {
    for (std::int32_t index : face.index) {
      if (index < 0 || index >= count) return false;
    }
  }
  return true;
}

// The face record keeps its normal in three 32-bit slots, bit for bit.
void StoreFaceNormal(PolyMeshFace& face, const D3DXVECTOR3& n) {
  face.extra[0] = std::bit_cast<std::int32_t>(n.x);
  face.extra[1] = std::bit_cast<std::int32_t>(n.y);
  face.extra[2] = std::bit_cast<std::int32_t>(n.z);
}

}  // namespace

D3DXVECTOR3 FaceNormal(const PolyMeshFace& face) {
  return D3DXVECTOR3(std::bit_cast<float>(face.extra[0]), std::bit_cast<float>(face.extra[1]),
                     std::bit_cast<float>(face.extra[2]));
}

namespace {

// Face normals into the faces' trailing values, vertex normals into the
// vertices'; the indices have been checked.
void WriteNormals(PolyMesh& mesh) {
  for (PolyMeshFace& face : mesh.faces) {
    const D3DXVECTOR3 p0 = Position(mesh.vertices[face.index[0]]);
    const D3DXVECTOR3 p1 = Position(mesh.vertices[face.index[1]]);
    const D3DXVECTOR3 p2 = Position(mesh.vertices[face.index[2]]);
    const D3DXVECTOR3 e1 = p1 - p0, e2 = p2 - p0;
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);  // zero cross product: zero normal
    StoreFaceNormal(face, n);
  }

  // Vertex normals: every face around the vertex once, in face order, even
  // when a face names the vertex at two corners.
  std::vector<D3DXVECTOR3> sums(mesh.vertices.size());
  for (const PolyMeshFace& face : mesh.faces) {
    const D3DXVECTOR3 n = FaceNormal(face);
    const std::int32_t a = face.index[0], b = face.index[1], c = face.index[2];
    sums[a] += n;
    if (b != a) sums[b] += n;
    if (c != a && c != b) sums[c] += n;
  }
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &sums[v]);  // unused vertex: zero normal
    mesh.vertices[v].nx = n.x;
    mesh.vertices[v].ny = n.y;
    mesh.vertices[v].nz = n.z;
  }
}

InstanceMeshVertex SmoothVertex(const PolyMeshVertex& v) {
  return InstanceMeshVertex{Position(v), D3DXVECTOR3(v.nx, v.ny, v.nz), D3DXVECTOR4(1.0f, 1.0f, 1.0f, 0.0f)};
}

}  // namespace

bool BuildSmoothMeshVertices(PolyMesh& mesh, InstanceMeshVertex* vertices) {
  if (!IndicesValid(mesh)) return false;
  WriteNormals(mesh);
  // Smooth shading: each corner takes its vertex's normal.
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    for (int k = 0; k < 3; ++k) vertices[3 * f + k] = SmoothVertex(mesh.vertices[mesh.faces[f].index[k]]);
  }
  return true;
}

bool BuildSharedMeshVertices(PolyMesh& mesh, InstanceMeshVertex* vertices, std::uint32_t* indices) {
  if (!IndicesValid(mesh)) return false;
  WriteNormals(mesh);
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) vertices[v] = SmoothVertex(mesh.vertices[v]);
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    for (int k = 0; k < 3; ++k) indices[3 * f + k] = static_cast<std::uint32_t>(mesh.faces[f].index[k]);
  }
  return true;
}

float MeshRadius(const PolyMesh& mesh) {
  float largest = 0.0f;
  for (const PolyMeshFace& face : mesh.faces) {
    for (std::int32_t index : face.index) {
      const PolyMeshVertex& v = mesh.vertices[static_cast<std::size_t>(index)];
      largest = std::max(largest, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    }
  }
  return largest;
}
