#include "fx/PointSpriteEffect.h"

#include <new>

#include "fx/BillboardShader.h"
#include "fx/EffectBuffers.h"
#include "gfx/RenderStateManager.h"
#include "gfx/TextureCache.h"

bool PointSpriteEffect::CreatePoints(const std::wstring& textureName, int count, bool& bufferCreated) {
  bufferCreated = false;
  const int index = textureCache->LoadTexture(textureName);
  texture = index >= 0 ? textureCache->GetTexture(static_cast<unsigned int>(index)) : nullptr;

  pointCount = count;
  if (count <= 0) return false;
  const auto points = static_cast<std::size_t>(count);
  std::unique_ptr<BillboardVertex[]> initial(new (std::nothrow) BillboardVertex[points]());
  vertices.reset(new (std::nothrow) BillboardVertex[points]());
  if (!initial || !vertices) return false;
  bufferCreated = CreateVertexBuffer(device, initial.get(), points * sizeof(BillboardVertex), true, &vertexBuffer);
  return true;
}

void PointSpriteEffect::UploadVertices() {
  if (vertexBuffer) {
    UploadDiscard(context, vertexBuffer, vertices.get(), static_cast<std::size_t>(pointCount) * sizeof(BillboardVertex));
  }
}

void PointSpriteEffect::DrawPoints(int blendMode, int count, const D3DXMATRIX& world, const D3DXMATRIX& view,
                                   const D3DXMATRIX& projection) {
  const UINT stride = kBillboardVertexStride;
  const UINT offset = 0;
  context->IASetVertexBuffers(0, 1, &vertexBuffer, &stride, &offset);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);

  context->RSSetState(renderStates->rasterCullNone);
  context->OMSetDepthStencilState(renderStates->depthOff, 1);
  const FLOAT blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (blendMode == kBlendModeAlpha) {
    context->OMSetBlendState(renderStates->blendAlpha, blendFactor, 0xffffffffu);
  } else if (blendMode == kBlendModeAdditive) {
    context->OMSetBlendState(renderStates->blendAdditive, blendFactor, 0xffffffffu);
  }

  if (billboardShader->SetParameters(world, view, projection, texture)) billboardShader->Render(count);
}

void PointSpriteEffect::ReleasePoints() {
  vertices.reset();
  ReleaseAndClear(vertexBuffer);
  texture = nullptr;
}
