/*
 * Sets up the pipeline for a batch of point sprites and draws it through the billboard shader, and
 * resolves texture names through the cache. The bound states are not restored afterwards, so later
 * draws must set their own.
 */
#include "fx/PointSpriteDraw.h"

#include "fx/BillboardShader.h"
#include "fx/BillboardVertex.h"
#include "gfx/RenderStateManager.h"
#include "gfx/TextureCache.h"

void DrawPointSprites(const PointSpriteBatch& batch, int pointCount, const D3DXMATRIX& world,
                      const D3DXMATRIX& view, const D3DXMATRIX& projection) {
  ID3D11DeviceContext* context = batch.context;
  const UINT stride = kBillboardVertexStride;
  const UINT offset = 0;
  context->IASetVertexBuffers(0, 1, &batch.vertexBuffer, &stride, &offset);
  // Each vertex is one whole sprite, so the point count is passed to the draw unchanged.
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);

  context->RSSetState(batch.renderStates->rasterCullNone);
  context->OMSetDepthStencilState(batch.renderStates->depthOff, 1);
  const FLOAT blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (batch.blendMode == kBlendModeAlpha) {
    context->OMSetBlendState(batch.renderStates->blendAlpha, blendFactor, 0xffffffffu);
  } else if (batch.blendMode == kBlendModeAdditive) {
    context->OMSetBlendState(batch.renderStates->blendAdditive, blendFactor, 0xffffffffu);
  }

  // Nothing is drawn when the parameters cannot be set.
  if (batch.shader->SetParameters(world, view, projection, batch.texture)) batch.shader->Render(pointCount);
}

ID3D11ShaderResourceView* LookUpEffectTexture(TextureCache* cache, const std::wstring& name) {
  const int index = cache->LoadTexture(name);
  // Tested before the cast, because -1 as an unsigned int would become 4294967295.
  if (index < 0) return nullptr;
  return cache->GetTexture(static_cast<unsigned int>(index));
}
