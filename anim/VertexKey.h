// Morph animation of a polygon object: one frame of vertex positions per key,
// with per-vertex normals prepared at load time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx/D3DXMath.h"

struct VertexKey {
  std::int32_t frame = 0;
  std::int32_t time = 0;           // frame x 40 ms
  std::int32_t interpolation = 0;  // InterpolationMode code
  std::int32_t vertexCount = 0;
  std::vector<D3DXVECTOR3> positions;  // vertexCount entries, from the file
  std::vector<D3DXVECTOR3> normals;    // vertexCount entries, from ComputeVertexKeyNormals
};

// One triangle of the object the keys belong to: three zero-based indices,
// each below the key's vertexCount (the loader rejects anything else).
struct VertexKeyTriangle {
  std::int32_t index[3];
};

// Averaged vertex normals of the key's positions: each vertex gets the
// normalised sum of the unit normals of the faces that name it, whatever the
// object's smoothing flag. A vertex no face names gets a zero normal.
void ComputeVertexKeyNormals(VertexKey& key, const VertexKeyTriangle* faces, std::size_t faceCount);

// Interpolates the keys at time t into `positions` and `normals` (`count`
// entries each; at most k0's vertexCount are written). Blended normals are not
// renormalised. Returns false when nothing was written: no keys, or an unknown
// interpolation code, which keeps the previous contents.
bool InterpolateVertexKeys(const std::vector<VertexKey>& keys, std::int64_t t, D3DXVECTOR3* positions,
                           D3DXVECTOR3* normals, std::size_t count);
