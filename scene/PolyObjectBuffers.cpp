// The GPU half of a polygon object: its vertex and index buffers, created once
// at load, and the per-frame upload of a vertex-animated object.
#include <algorithm>
#include <cstring>

#include "scene/PolyObject.h"

PolyObject::~PolyObject() { ReleaseBuffers(); }

void PolyObject::ReleaseBuffers() {
  if (indexBuffer) indexBuffer->Release();
  indexBuffer = nullptr;
  if (vertexBuffer) vertexBuffer->Release();
  vertexBuffer = nullptr;
}

bool PolyObject::BuildMesh(ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn) {
  device = deviceIn;
  context = contextIn;
  const std::vector<MeshGpuVertex> gpuVertices = PrepareMesh();
  if (device == nullptr || gpuVertices.empty()) return false;
  std::vector<std::uint32_t> indices(gpuVertices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);

  D3D11_BUFFER_DESC vertexDesc{};
  vertexDesc.ByteWidth = static_cast<UINT>(sizeof(MeshGpuVertex) * gpuVertices.size());
  vertexDesc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  // Only vertex-animated objects are rewritten after load.
  if (IsVertexAnimated()) {
    vertexDesc.Usage = D3D11_USAGE_DYNAMIC;
    vertexDesc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  } else {
    vertexDesc.Usage = D3D11_USAGE_DEFAULT;
    vertexDesc.CPUAccessFlags = 0;
  }
  D3D11_SUBRESOURCE_DATA vertexData{};
  vertexData.pSysMem = gpuVertices.data();
  if (FAILED(device->CreateBuffer(&vertexDesc, &vertexData, &vertexBuffer))) return false;

  D3D11_BUFFER_DESC indexDesc{};
  indexDesc.ByteWidth = static_cast<UINT>(sizeof(std::uint32_t) * indices.size());
  indexDesc.Usage = D3D11_USAGE_DEFAULT;
  indexDesc.BindFlags = D3D11_BIND_INDEX_BUFFER;
  D3D11_SUBRESOURCE_DATA indexData{};
  indexData.pSysMem = indices.data();
  if (FAILED(device->CreateBuffer(&indexDesc, &indexData, &indexBuffer))) return false;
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
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(context->Map(vertexBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return;
  std::memcpy(mapped.pData, stagingVertices.data(), sizeof(MeshGpuVertex) * stagingVertices.size());
  context->Unmap(vertexBuffer, 0);
}
