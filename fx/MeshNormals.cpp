#include "fx/MeshNormals.h"

#include <bit>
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

bool BuildSmoothMeshVertices(PolyMesh& mesh, InstanceMeshVertex* vertices) {
  if (!IndicesValid(mesh)) return false;

  // Face normals; the corners go out in face order, three per face.
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    PolyMeshFace& face = mesh.faces[f];
    const D3DXVECTOR3 p0 = Position(mesh.vertices[face.index[0]]);
    const D3DXVECTOR3 p1 = Position(mesh.vertices[face.index[1]]);
    const D3DXVECTOR3 p2 = Position(mesh.vertices[face.index[2]]);
    vertices[3 * f].position = p0;
    vertices[3 * f + 1].position = p1;
    vertices[3 * f + 2].position = p2;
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

  // Smooth shading: each corner takes its vertex's normal.
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    for (int k = 0; k < 3; ++k) {
      const PolyMeshVertex& v = mesh.vertices[mesh.faces[f].index[k]];
      InstanceMeshVertex& out = vertices[3 * f + k];
      out.normal = D3DXVECTOR3(v.nx, v.ny, v.nz);
      out.color = D3DXVECTOR4(1.0f, 1.0f, 1.0f, 0.0f);
    }
  }
  return true;
}
