/*
 * Parses a mesh front to back: magic, tag, vertices, then faces. The vertex count has to be known
 * before the faces, because each index is checked against it as it is read.
 */
#include "scene/C4oReader.h"

#include <algorithm>

#include "scene/ByteReader.h"
#include "scene/C4eFormat.h"

using namespace c4o;

const wchar_t* ReadC4oMesh(const std::uint8_t* data, std::size_t size, PolyMesh& mesh) {
  ByteReader in(data, size);
  std::int32_t magic[3] = {};
  for (std::int32_t& word : magic)
    if (!in.ReadInt32(word)) return kMsgFileFormat;
  if (magic[0] != kMagic1 || magic[1] != kMagic2 || magic[2] != kMagic3) return kMsgFileFormat;

  std::int32_t tag = 0;
  if (!in.ReadInt32(tag) || tag != kTagPolyObject) return kMsgPolyObject;

  if (!in.ReadInt32(mesh.vertexCount)) return kMsgPolyObject;
  if (mesh.vertexCount < 0) return kMsgVertexCount;
  // Tested before the resize, so a huge count in a short file fails without a huge allocation. A
  // vertex is three float64 values: 1000 of them need 24000 bytes.
  if (!in.CanHold(mesh.vertexCount, 24)) return kMsgPolyObject;
  mesh.vertices.resize(static_cast<std::size_t>(std::max(mesh.vertexCount, 0)));
  for (PolyMeshVertex& v : mesh.vertices)
    if (!in.ReadFloat64(v.x) || !in.ReadFloat64(v.y) || !in.ReadFloat64(v.z)) return kMsgPolyObject;

  if (!in.ReadInt32(mesh.faceCount)) return kMsgPolyObject;
  if (mesh.faceCount < 0) return kMsgFaceCount;
  // Three int32 indices make 12 bytes a face.
  if (!in.CanHold(mesh.faceCount, 12)) return kMsgPolyObject;
  mesh.faces.resize(static_cast<std::size_t>(std::max(mesh.faceCount, 0)));
  for (PolyMeshFace& f : mesh.faces)
    for (std::int32_t& index : f.index)
      if (!in.ReadInt32(index) || index < 0 || index >= mesh.vertexCount) return kMsgPolyObject;
  return nullptr;
}
