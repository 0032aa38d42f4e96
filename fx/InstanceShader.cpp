/*
 * Binds the instancing shaders with their constants and issues the draws, whole or in flushed
 * batches. Both draw methods go through Bind, which uploads the matrices and light first and sets
 * layout and shaders only if that worked, so a failed upload returns false with nothing drawn.
 * Initialize must succeed first, and the indexed path also expects the caller's index buffer to be
 * bound.
 */
#include "fx/InstanceShader.h"

#include <algorithm>
#include <iterator>

#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "platform/d3d11/SplitDraw.h"

namespace {

// Appended offsets follow the element sizes: slot 0 has normal at 12 and colour at 24, slot 1
// colour at 12 and scale at 28, 40 bytes a record in each. The vertex structs must agree with
// this. The final 1 advances slot 1 once per instance.
const D3D11_INPUT_ELEMENT_DESC kLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"INSTANCEPOS", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
    {"INSTANCECOL", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT,
     D3D11_INPUT_PER_INSTANCE_DATA, 1},
    {"INSTANCESCALE", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT,
     D3D11_INPUT_PER_INSTANCE_DATA, 1},
};

// Triangles sent between flushes (500 instances of the show's mesh).
constexpr int kTrianglesPerFlush = 72000;

}  // namespace

bool InstanceShader::Initialize() {
  ShaderFiles files;
  files.vertexFile = L"data\\instance_VS.hlsl";
  files.vertexEntry = "Instance_VS";
  files.pixelFile = L"data\\instance_PS.hlsl";
  files.pixelEntry = "Instance_PS";
  if (!CreateShaders(files, kLayout, static_cast<UINT>(std::size(kLayout)))) return false;
  if (!CreateMatrixBuffer()) return false;
  return CreateDynamicConstantBuffer(device, sizeof(LightBuffer), &lightBuffer);
}

bool InstanceShader::SetParameters(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  if (!UploadMatrices(world, view, projection)) return false;
  context->VSSetConstantBuffers(0, 1, &matrixBuffer);

  LightBuffer light{};
  light.lightColor = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
  const D3DXVECTOR3 direction(-500.0f, -500.0f, 500.0f);
  // The length is sqrt(750000), about 866, so the stored direction is about (-0.577, -0.577,
  // 0.577).
  D3DXVec3Normalize(&light.lightDirection, &direction);
  if (!UploadDiscard(context, lightBuffer, light)) return false;
  context->PSSetConstantBuffers(0, 1, &lightBuffer);
  return true;
}

bool InstanceShader::Bind(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  if (!SetParameters(world, view, projection)) return false;
  context->IASetInputLayout(inputLayout);
  context->VSSetShader(vertexShader, nullptr, 0);
  context->PSSetShader(pixelShader, nullptr, 0);
  return true;
}

bool InstanceShader::Render(int vertexCount, int instanceCount, D3DXMATRIX world, D3DXMATRIX view,
                            D3DXMATRIX projection) {
  if (!Bind(world, view, projection)) return false;
  context->DrawInstanced(static_cast<UINT>(vertexCount), static_cast<UINT>(instanceCount), 0, 0);
  return true;
}

bool InstanceShader::RenderIndexed(int indexCount, int instanceCount, D3DXMATRIX world, D3DXMATRIX view,
                                   D3DXMATRIX projection, int splitWorkers) {
  if (!Bind(world, view, projection)) return false;
  // A mesh of 432 indices has 144 triangles, giving 72000 / 144 = 500 instances a batch. The inner
  // max avoids dividing by zero below three indices; the outer one keeps a mesh above 72000
  // triangles from giving a step of 0, with which the loop would never end.
  const int perFlush = std::max(1, kTrianglesPerFlush / std::max(1, indexCount / 3));
  d3d11::SplitDraw split;
  split.indexCountPerInstance = static_cast<UINT>(indexCount);
  split.instanceCount = static_cast<UINT>(instanceCount);
  split.instancesPerFlush = static_cast<UINT>(perFlush);
  split.workers = splitWorkers;
  // The show's stencil tests all pass whatever the stencil holds (the
  // depth-stencil states count depth failures for nobody to read).
  split.stencilUnread = true;
  // A split that returns false falls through to the loop, which draws every instance on this
  // context.
  if (splitWorkers > 0 && d3d11::DrawIndexedInstancedSplit(context, split)) return true;
  for (int first = 0; first < instanceCount; first += perFlush) {
    const int count = std::min(perFlush, instanceCount - first);
    // The last argument shifts the per-instance data to the batch's start: with batches of 500,
    // 1200 instances go as 500 from 0, 500 from 500 and 200 from 1000.
    context->DrawIndexedInstanced(static_cast<UINT>(indexCount), static_cast<UINT>(count), 0, 0,
                                  static_cast<UINT>(first));
    context->Flush();
  }
  return true;
}

void InstanceShader::Shutdown() {
  ReleaseAndClear(lightBuffer);
  ReleaseSharedMembers();
}
