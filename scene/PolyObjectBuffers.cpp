// The GPU half of a polygon object: its vertex and index buffers, created once
// at load, and the per-frame upload of a vertex-animated object.
#include <algorithm>

#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "scene/PolyObject.h"

PolyObject::~PolyObject() { ReleaseBuffers(); }

void PolyObject::ReleaseBuffers() {
  ReleaseAndClear(indexBuffer);
  ReleaseAndClear(vertexBuffer);
}

bool PolyObject::BuildMesh(ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn) {
  device = deviceIn;
  context = contextIn;
  const std::vector<MeshGpuVertex> gpuVertices = PrepareMesh();
  if (device == nullptr || gpuVertices.empty()) return false;
  std::vector<std::uint32_t> indices(gpuVertices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);

  // Only vertex-animated objects are rewritten after load. A mesh too large
  // for one buffer is refused, not cut to what its size wraps to.
  if (!CreateVertexBuffer(device, gpuVertices.data(), sizeof(MeshGpuVertex) * gpuVertices.size(), IsVertexAnimated(),
                          &vertexBuffer))
    return false;
  if (!CreateIndexBuffer(device, indices.data(), sizeof(std::uint32_t) * indices.size(), &indexBuffer)) return false;
  // The buffers hold a static object's geometry from now on: its copy on the
  // CPU side is not read again.
  if (!IsVertexAnimated()) {
    std::vector<MeshVertex>().swap(vertices);
    std::vector<MeshFace>().swap(faces);
    std::vector<FaceUV>().swap(faceUVs);
  }
  return true;
}

void PolyObject::UpdateVertexAnimation(std::int64_t t) {
  if (!IsVertexAnimated()) return;
  InterpolateVertexKeys(vertexKeys, t, animatedPositions.data(), animatedNormals.data(),
                        std::min(animatedPositions.size(), animatedNormals.size()));
  RebuildStagingVertices();
  if (context == nullptr || vertexBuffer == nullptr) return;
  // A failed map keeps the previous frame's vertices.
  UploadDiscard(context, vertexBuffer, stagingVertices.data(), sizeof(MeshGpuVertex) * stagingVertices.size());
}
