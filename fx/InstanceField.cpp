/*
 * Build turns the mesh into a fixed vertex and index buffer and lays the instances out at rest;
 * each Render then applies the mode, culls the instances and draws the survivors. Only visible
 * records are copied to the GPU buffer, while the full set stays in memory for the next frame. The
 * device must be set before Build, and Build must succeed before Render.
 */
#include "fx/InstanceField.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "base/Timer.h"
#include "fx/InstanceCulling.h"
#include "fx/InstanceShader.h"
#include "fx/MengerLayout.h"
#include "fx/MeshNormals.h"
#include "fx/SwarmModes.h"
#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"

namespace {

// The swarm's colour: a deep coral red.
const D3DXVECTOR4 kSwarmColor(210.0f / 255.0f, 54.0f / 255.0f, 65.0f / 255.0f, 0.0f);

}  // namespace

bool InstanceField::Build(PolyMesh& mesh) {
  instanceCount = kSwarmInstanceCount;
  instances.reset(new (std::nothrow) InstanceRecord[instanceCount]());
  if (!instances) return false;
  // Three vertices per face; a face list beyond what a vertex buffer can
  // address is refused rather than wrapped.
  const std::size_t faces = mesh.faces.size();
  // Dividing the limit instead of multiplying the face count keeps the test itself from
  // overflowing. It also makes 3 * faces fit an int, which the cast below relies on.
  if (faces == 0 || faces > std::numeric_limits<int>::max() / 3 / sizeof(InstanceMeshVertex)) return false;
  vertexCount = static_cast<int>(3 * faces);
  if (mesh.vertices.size() > std::numeric_limits<int>::max() / sizeof(InstanceMeshVertex)) return false;
  meshVertexCount = static_cast<int>(mesh.vertices.size());
  std::unique_ptr<InstanceMeshVertex[]> meshVertices(new (std::nothrow) InstanceMeshVertex[meshVertexCount]());
  std::unique_ptr<std::uint32_t[]> indices(new (std::nothrow) std::uint32_t[vertexCount]());
  if (!meshVertices || !indices) return false;
  if (!BuildSharedMeshVertices(mesh, meshVertices.get(), indices.get())) return false;
  meshRadius = MeshRadius(mesh);

  std::unique_ptr<InstanceRecord[]> initial(new (std::nothrow) InstanceRecord[instanceCount]());
  basePositions.reset(new (std::nothrow) D3DXVECTOR3[instanceCount]());
  if (!initial || !basePositions) return false;
  for (int n = 0; n < instanceCount; ++n) {
    initial[n] = {MengerRestPosition(n), kSwarmColor, D3DXVECTOR3(1.0f, 1.0f, 1.0f)};
  }

  // Each buffer is created only if the one before it succeeded. After a failure the buffers
  // already made stay in their members, where Shutdown releases them.
  bool result = CreateVertexBuffer(device, meshVertices.get(),
                                   static_cast<std::size_t>(meshVertexCount) * sizeof(InstanceMeshVertex), false,
                                   &vertexBuffer);
  if (result) {
    result = CreateIndexBuffer(device, indices.get(), static_cast<std::size_t>(vertexCount) * sizeof(std::uint32_t),
                               &indexBuffer);
  }
  if (result) {
    result = CreateVertexBuffer(device, initial.get(), static_cast<std::size_t>(instanceCount) * sizeof(InstanceRecord),
                                true, &instanceBuffer);
  }
  std::copy(initial.get(), initial.get() + instanceCount, instances.get());
  for (int n = 0; n < instanceCount; ++n) basePositions[n] = initial[n].position;
  // The instance buffer starts with every record, so this count is right even if the first map in
  // Render fails.
  drawnCount = instanceCount;
  return result;
}

void InstanceField::Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  ApplySwarmMode(mode, timer->elapsedMs, basePositions.get(), instances.get(), instanceCount);
  // The instances in view go straight into the buffer; a failed map keeps
  // last frame's instances and their count.
  D3DXMATRIX worldView, objectToClip;
  D3DXMatrixMultiply(&worldView, &world, &view);
  D3DXMatrixMultiply(&objectToClip, &worldView, &projection);
  WriteDiscard(context, instanceBuffer, [&](void* mapped) {
    // The count is set inside the callback so that it changes only together with the buffer's
    // contents. The buffer was sized for instanceCount records, so even a frame with nothing
    // culled fits.
    drawnCount = CopyVisibleInstances(ExtractSidePlanes(objectToClip), meshRadius, instances.get(), instanceCount,
                                      static_cast<InstanceRecord*>(mapped));
  });

  // The order here must match the input slots in InstanceShader's layout: 0 for the mesh, 1 for
  // the instances.
  ID3D11Buffer* const buffers[2] = {vertexBuffer, instanceBuffer};
  const UINT strides[2] = {kInstanceMeshVertexStride, kInstanceRecordStride};
  const UINT offsets[2] = {0, 0};
  context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
  context->IASetIndexBuffer(indexBuffer, DXGI_FORMAT_R32_UINT, 0);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  shader->RenderIndexed(vertexCount, drawnCount, world, view, projection, splitWorkers);
}

void InstanceField::Shutdown() {
  basePositions.reset();
  instances.reset();
  ReleaseAndClear(instanceBuffer);
  ReleaseAndClear(indexBuffer);
  ReleaseAndClear(vertexBuffer);
}
