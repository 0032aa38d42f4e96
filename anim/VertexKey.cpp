/*
 * Prepares normals for the frames of a morph animation and blends two frames into the caller's
 * arrays. ComputeVertexKeyNormals has to run on each key first: InterpolateVertexKeys writes no
 * more entries than the shortest array involved, so a key without normals would yield none.
 */
#include "anim/VertexKey.h"

#include <algorithm>

#include "anim/KeyBlend.h"
#include "anim/KeySegment.h"

void ComputeVertexKeyNormals(VertexKey& key, const VertexKeyTriangle* faces, std::size_t faceCount) {
  const std::size_t vertexCount = key.positions.size();
  key.normals.assign(vertexCount, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
  for (std::size_t f = 0; f < faceCount; ++f) {
    const std::int32_t* index = faces[f].index;
    const D3DXVECTOR3& p0 = key.positions[static_cast<std::size_t>(index[0])];
    const D3DXVECTOR3 e1 = key.positions[static_cast<std::size_t>(index[1])] - p0;
    const D3DXVECTOR3 e2 = key.positions[static_cast<std::size_t>(index[2])] - p0;
    D3DXVECTOR3 normal;
    D3DXVec3Cross(&normal, &e1, &e2);
    // Unit length makes a large face weigh no more than a small one; a face without area adds
    // zero.
    D3DXVec3Normalize(&normal, &normal);
    // A face that names one vertex twice still counts once for it.
    for (int c = 0; c < 3; ++c) {
      bool seen = false;
      for (int earlier = 0; earlier < c; ++earlier) seen = seen || index[earlier] == index[c];
      if (!seen) key.normals[static_cast<std::size_t>(index[c])] += normal;
    }
  }
  for (D3DXVECTOR3& normal : key.normals) D3DXVec3Normalize(&normal, &normal);
}

bool InterpolateVertexKeys(const std::vector<VertexKey>& keys, std::int64_t t, D3DXVECTOR3* positions,
                           D3DXVECTOR3* normals, std::size_t count) {
  const KeySegment segment = FindKeySegment(keys.size(), t, [&keys](std::size_t i) { return keys[i].time; });
  if (segment.kind == KeySegment::Kind::Nothing) return false;
  const VertexKey& k0 = keys[segment.k0];
  const VertexKey& k1 = keys[segment.k1];
  // The smallest of the five sizes keeps every access in bounds; output entries from n on keep
  // their contents.
  const std::size_t n = std::min({count, k0.positions.size(), k0.normals.size(), k1.positions.size(),
                                  k1.normals.size()});
  if (segment.kind == KeySegment::Kind::Hold) {
    std::copy_n(k0.positions.begin(), n, positions);
    std::copy_n(k0.normals.begin(), n, normals);
    return true;
  }
  // Tested once here because the loop ignores BlendKeyValue's result. A held key has already been
  // copied above, whatever its code.
  if (k0.interpolation < 1 || k0.interpolation > 3) return false;
  for (std::size_t j = 0; j < n; ++j) {
    BlendKeyValue(k0.interpolation, k0.positions[j], k1.positions[j], segment.s, positions[j]);
    BlendKeyValue(k0.interpolation, k0.normals[j], k1.normals[j], segment.s, normals[j]);
  }
  return true;
}
