#include "fx/InstanceField.h"

#include <algorithm>
#include <limits>
#include <new>

#include "app/Timer.h"
#include "fx/EffectBuffers.h"
#include "fx/InstanceShader.h"
#include "fx/MengerLayout.h"
#include "fx/MeshNormals.h"
#include "fx/SwarmModes.h"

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
  if (faces == 0 || faces > std::numeric_limits<int>::max() / 3 / sizeof(InstanceMeshVertex)) return false;
  vertexCount = static_cast<int>(3 * faces);
  std::unique_ptr<InstanceMeshVertex[]> meshVertices(new (std::nothrow) InstanceMeshVertex[vertexCount]());
  if (!meshVertices) return false;
  if (!BuildSmoothMeshVertices(mesh, meshVertices.get())) return false;

  std::unique_ptr<InstanceRecord[]> initial(new (std::nothrow) InstanceRecord[instanceCount]());
  basePositions.reset(new (std::nothrow) D3DXVECTOR3[instanceCount]());
  if (!initial || !basePositions) return false;
  for (int n = 0; n < instanceCount; ++n) {
    initial[n] = {MengerRestPosition(n), kSwarmColor, D3DXVECTOR3(1.0f, 1.0f, 1.0f)};
  }

  bool result = CreateVertexBuffer(device, meshVertices.get(),
                                   static_cast<std::size_t>(vertexCount) * sizeof(InstanceMeshVertex), false,
                                   &vertexBuffer);
  if (result) {
    result = CreateVertexBuffer(device, initial.get(), static_cast<std::size_t>(instanceCount) * sizeof(InstanceRecord),
                                true, &instanceBuffer);
  }
  std::copy(initial.get(), initial.get() + instanceCount, instances.get());
  for (int n = 0; n < instanceCount; ++n) basePositions[n] = initial[n].position;
  return result;
}

void InstanceField::Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  ApplySwarmMode(mode, timer->elapsedMs, basePositions.get(), instances.get(), instanceCount);
  UploadDiscard(context, instanceBuffer, instances.get(), static_cast<std::size_t>(instanceCount) * sizeof(InstanceRecord));

  ID3D11Buffer* const buffers[2] = {vertexBuffer, instanceBuffer};
  const UINT strides[2] = {kInstanceMeshVertexStride, kInstanceRecordStride};
  const UINT offsets[2] = {0, 0};
  context->IASetVertexBuffers(0, 2, buffers, strides, offsets);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  shader->Render(vertexCount, instanceCount, world, view, projection);
}

void InstanceField::Shutdown() {
  basePositions.reset();
  instances.reset();
  ReleaseAndClear(instanceBuffer);
  ReleaseAndClear(vertexBuffer);
}
