/*
 * Builds two fixed-size buffers from 24 points and draws them as 12 separate segments. Initialize
 * fills arrays on the stack and hands them to the creation helpers; Render binds the buffers and
 * states, then leaves the matrices and the draw to the line shader. Device, context, render states
 * and shader are borrowed: they must be set before use, and Shutdown releases the two buffers
 * alone.
 */
#include "fx/LineObject.h"

#include <cstdint>

#include "gfx/BufferCreation.h"
#include "gfx/ReleaseAndClear.h"
#include "fx/LineShader.h"
#include "fx/LineVertex.h"
#include "gfx/RenderStateManager.h"

bool LineObject::Initialize(const D3DXVECTOR3* points, D3DXVECTOR4 newColor) {
  color = newColor;
  vertexCount = kPointCount;
  indexCount = kPointCount;

  LineVertex lineVertices[kPointCount]{};
  std::uint32_t indices[kPointCount];
  for (int k = 0; k < kPointCount; ++k) {
    lineVertices[k] = {points[k], color};
    indices[k] = static_cast<std::uint32_t>(k);
  }

  // The && stops at the first failure, so no index buffer is attempted without a vertex buffer.
  return CreateVertexBuffer(device, lineVertices, sizeof(lineVertices), false, &vertexBuffer) &&
         CreateIndexBuffer(device, indices, sizeof(indices), &indexBuffer);
}

void LineObject::Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  const UINT stride = kLineVertexStride;
  const UINT offset = 0;
  context->IASetVertexBuffers(0, 1, &vertexBuffer, &stride, &offset);
  // The format has to match the std::uint32_t indices written in Initialize.
  context->IASetIndexBuffer(indexBuffer, DXGI_FORMAT_R32_UINT, 0);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_LINELIST);

  context->RSSetState(renderStates->rasterCullNone);
  context->OMSetDepthStencilState(renderStates->depthOff, 1);
  const FLOAT blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  context->OMSetBlendState(renderStates->blendAdditive, blendFactor, 0xffffffffu);

  shader->Render(indexCount, world, view, projection);
}

void LineObject::Shutdown() {
  ReleaseAndClear(indexBuffer);
  ReleaseAndClear(vertexBuffer);
}
