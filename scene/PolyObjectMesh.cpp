// The load-time preparation of a polygon object's geometry: per-face tangent
// frames and normals, smoothed vertex normals, and the expanded vertex list.
#include <algorithm>
#include <cmath>

#include "scene/PolyObject.h"

namespace {

bool IsFinite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Any frame perpendicular to the face normal, for faces whose texture
// coordinates span no area (the uv derivatives are undefined there).
void FrameFromNormal(const D3DXVECTOR3& normal, D3DXVECTOR3& tangent, D3DXVECTOR3& binormal) {
  // The helper must not be nearly parallel to the normal, or the cross product would shrink
  // towards zero. For normal (0, 1, 0) the x axis is taken, giving tangent (0, 0, 1) and binormal
  // (1, 0, 0).
  const D3DXVECTOR3 helper = std::fabs(normal.y) < 0.99f ? D3DXVECTOR3(0.0f, 1.0f, 0.0f) : D3DXVECTOR3(1.0f, 0.0f, 0.0f);
  D3DXVec3Cross(&tangent, &helper, &normal);
  D3DXVec3Normalize(&tangent, &tangent);
  D3DXVec3Cross(&binormal, &normal, &tangent);
  D3DXVec3Normalize(&binormal, &binormal);
}

D3DXVECTOR2 ScaledUv(const FaceUV& uv, int corner, float scaleU, float scaleV) {
  return D3DXVECTOR2(uv.u[corner] * scaleU, uv.v[corner] * scaleV);
}

}  // namespace

// Works in passes: face frames first, then vertex normals summed from them, then both copied into
// the expanded vertices. Face indices must be below the vertex count and faceUVs must hold one
// entry per face; neither is checked here.
std::vector<MeshGpuVertex> PolyObject::PrepareMesh() {
  const std::size_t faceTotal = faces.size();
  const D3DXVECTOR4 color = material ? D3DXVECTOR4(material->color.x, material->color.y, material->color.z, 0.0f)
                                     : D3DXVECTOR4();

  if (IsVertexAnimated()) {
    // The first key's vertex count sizes the animated arrays, while the loop below stops at the
    // shorter of the two lists.
    const std::size_t n = static_cast<std::size_t>(std::max(vertexKeys.front().vertexCount, 0));
    animatedPositions.assign(n, D3DXVECTOR3());
    animatedNormals.assign(n, D3DXVECTOR3());
    for (std::size_t j = 0; j < n && j < vertices.size(); ++j) animatedPositions[j] = vertices[j].position;
    stagingVertices.assign(3 * faceTotal, MeshGpuVertex{});
  }

  std::vector<MeshGpuVertex> out(3 * faceTotal);
  for (std::size_t i = 0; i < faceTotal; ++i) {
    MeshFace& face = faces[i];
    D3DXVECTOR3 p[3];
    D3DXVECTOR2 t[3];
    for (int c = 0; c < 3; ++c) {
      MeshGpuVertex& v = out[3 * i + static_cast<std::size_t>(c)];
      p[c] = vertices[static_cast<std::size_t>(face.index[c])].position;
      t[c] = ScaledUv(faceUVs[i], c, uvScaleU, uvScaleV);
      v.position = p[c];
      v.texcoord = t[c];
      v.color = color;
    }
    const D3DXVECTOR3 e1 = p[1] - p[0];
    const D3DXVECTOR3 e2 = p[2] - p[0];
    const D3DXVECTOR2 d1 = t[1] - t[0];
    const D3DXVECTOR2 d2 = t[2] - t[0];
    D3DXVec3Cross(&face.normal, &e1, &e2);
    D3DXVec3Normalize(&face.normal, &face.normal);
    // The inverse of the uv determinant. Corners (0,0), (1,0), (0,1) give r = 1, tangent along e1
    // and binormal along e2. A uv scale of 0 collapses all corners, the determinant is 0 and r is
    // not finite, so the frame comes from the normal instead.
    const float r = 1.0f / (d1.x * d2.y - d2.x * d1.y);
    bool framed = std::isfinite(r);
    if (framed) {
      face.tangent = r * (d2.y * e1 - d1.y * e2);
      face.binormal = r * (d1.x * e2 - d2.x * e1);
      D3DXVec3Normalize(&face.tangent, &face.tangent);
      D3DXVec3Normalize(&face.binormal, &face.binormal);
      // A finite r can still be large enough to overflow the products, so the results are tested
      // too.
      framed = IsFinite(face.tangent) && IsFinite(face.binormal);
    }
    if (!framed) FrameFromNormal(face.normal, face.tangent, face.binormal);
  }

  // Unit face normals are summed, so a face counts the same whatever its area: (0, 0, 1) and (1,
  // 0, 0) give about (0.707, 0, 0.707).
  if (smoothNormals) {
    for (MeshVertex& vertex : vertices) vertex.normal = D3DXVECTOR3();
    for (const MeshFace& face : faces) {
      // A face that names a vertex twice counts once for it.
      for (int c = 0; c < 3; ++c) {
        bool seen = false;
        for (int earlier = 0; earlier < c; ++earlier) seen = seen || face.index[earlier] == face.index[c];
        if (!seen) vertices[static_cast<std::size_t>(face.index[c])].normal += face.normal;
      }
    }
    for (MeshVertex& vertex : vertices) D3DXVec3Normalize(&vertex.normal, &vertex.normal);
  }

  // A separate pass, because a vertex normal is complete only once every face has been added and
  // the sum normalised.
  for (std::size_t i = 0; i < faceTotal; ++i) {
    const MeshFace& face = faces[i];
    for (int c = 0; c < 3; ++c) {
      MeshGpuVertex& v = out[3 * i + static_cast<std::size_t>(c)];
      v.tangent = face.tangent;
      v.binormal = face.binormal;
      v.normal = smoothNormals ? vertices[static_cast<std::size_t>(face.index[c])].normal : face.normal;
    }
  }

  if (IsVertexAnimated()) {
    std::vector<VertexKeyTriangle> triangles(faceTotal);
    for (std::size_t i = 0; i < faceTotal; ++i)
      for (int c = 0; c < 3; ++c) triangles[i].index[c] = faces[i].index[c];
    // Normals are computed for each key up front, so the per-frame step can interpolate them
    // instead of deriving them from the faces.
    for (VertexKey& key : vertexKeys) ComputeVertexKeyNormals(key, triangles.data(), triangles.size());
    const std::size_t n = std::min(animatedNormals.size(), vertexKeys.front().normals.size());
    std::copy_n(vertexKeys.front().normals.begin(), n, animatedNormals.begin());
  }
  return out;
}

// Expects animatedPositions and animatedNormals to be filled for the current time, as
// UpdateVertexAnimation does before the call. Tangents and binormals remain those PrepareMesh
// computed from the loaded vertices.
void PolyObject::RebuildStagingVertices() {
  const D3DXVECTOR4 color = material ? D3DXVECTOR4(material->color.x, material->color.y, material->color.z, 0.0f)
                                     : D3DXVECTOR4();
  // Bounded by the staging size too, so an object whose staging list is empty does nothing here.
  const std::size_t faceTotal = std::min(faces.size(), stagingVertices.size() / 3);
  for (std::size_t i = 0; i < faceTotal; ++i) {
    const MeshFace& face = faces[i];
    D3DXVECTOR3 flat;
    if (!smoothNormals) {
      // The flat normal is the normalised sum of the three interpolated corner normals, not a
      // cross product of the moved edges.
      flat = animatedNormals[static_cast<std::size_t>(face.index[0])] +
             animatedNormals[static_cast<std::size_t>(face.index[1])] +
             animatedNormals[static_cast<std::size_t>(face.index[2])];
      D3DXVec3Normalize(&flat, &flat);
    }
    for (int c = 0; c < 3; ++c) {
      const auto k = static_cast<std::size_t>(face.index[c]);
      MeshGpuVertex& v = stagingVertices[3 * i + static_cast<std::size_t>(c)];
      v.position = animatedPositions[k];
      v.normal = smoothNormals ? animatedNormals[k] : flat;
      v.color = color;
      v.texcoord = ScaledUv(faceUVs[i], c, uvScaleU, uvScaleV);
      v.tangent = face.tangent;
      v.binormal = face.binormal;
    }
  }
}
