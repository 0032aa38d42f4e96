/*
 * Keeps one CPU vertex per point and draws each as a four-corner quad from a dynamic vertex buffer
 * and a fixed index list. CreatePoints comes first and sizes everything; after the vertices
 * change, UploadVertices spreads them into the buffer, and DrawPoints binds the states and draws.
 * The footprint is measured only when an additive draw meets a new picture. ReleasePoints ends the
 * cycle and forgets the borrowed texture.
 */
#include "fx/PointSpriteEffect.h"

#include <cstdint>
#include <new>

#include "fx/BillboardShader.h"
#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "gfx/RenderStateManager.h"
#include "gfx/TextureCache.h"

namespace {

// Each point's four corners (top left, top right, bottom left, bottom right)
// as the two triangles a strip of them makes.
constexpr std::size_t kCorners = 4;
constexpr std::size_t kIndicesPerPoint = 6;
constexpr std::uint32_t kQuadCorners[kIndicesPerPoint] = {0, 1, 2, 2, 1, 3};
// Corner records and indices of this many points still fit a buffer.
constexpr int kMaxPoints = 16 << 20;

}  // namespace

// The return value covers the count and the memory only; a buffer that cannot be created still
// returns true with bufferCreated false, so callers must look at both.
bool PointSpriteEffect::CreatePoints(const std::wstring& textureName, int count, bool& bufferCreated) {
  bufferCreated = false;
  const int index = textureCache->LoadTexture(textureName);
  texture = index >= 0 ? textureCache->GetTexture(static_cast<unsigned int>(index)) : nullptr;

  pointCount = count;
  if (count <= 0 || count > kMaxPoints) return false;
  const auto points = static_cast<std::size_t>(count);
  std::unique_ptr<BillboardVertex[]> initial(new (std::nothrow) BillboardVertex[kCorners * points]());
  std::unique_ptr<std::uint32_t[]> indices(new (std::nothrow) std::uint32_t[kIndicesPerPoint * points]);
  vertices.reset(new (std::nothrow) BillboardVertex[points]());
  if (!initial || !indices || !vertices) return false;
  for (std::size_t p = 0; p < points; ++p) {
    // Point 2 starts at record 8, so its indices are 8, 9, 10, 10, 9, 11.
    const auto first = static_cast<std::uint32_t>(kCorners * p);
    for (std::size_t k = 0; k < kIndicesPerPoint; ++k) indices[kIndicesPerPoint * p + k] = first + kQuadCorners[k];
  }
  bufferCreated =
      CreateVertexBuffer(device, initial.get(), kCorners * points * sizeof(BillboardVertex), true, &vertexBuffer) &&
      CreateIndexBuffer(device, indices.get(), kIndicesPerPoint * points * sizeof(std::uint32_t), &indexBuffer);
  return true;
}

void PointSpriteEffect::UploadVertices() {
  if (!vertexBuffer) return;
  // A failed map keeps last frame's corners.
  WriteDiscard(context, vertexBuffer, [&](void* mapped) {
    auto* out = static_cast<BillboardVertex*>(mapped);
    // Discarding gives undefined memory, so all pointCount points are rewritten, even when fewer
    // will be drawn.
    for (int p = 0; p < pointCount; ++p) {
      const BillboardVertex& v = vertices[p];
      out[0] = v;
      out[1] = v;
      out[2] = v;
      out[3] = v;
      out += kCorners;
    }
  });
}

const SpriteFootprint& PointSpriteEffect::Footprint() {
  // A null texture fails the cache test every time, which costs little: ReadFootprint returns the
  // full footprint at once.
  if (texture != measuredTexture || !measuredTexture) {
    measured = ReadFootprint(device, context, texture);
    measuredTexture = texture;
  }
  return measured;
}

void PointSpriteEffect::DrawPoints(int blendMode, int count, const D3DXMATRIX& world, const D3DXMATRIX& view,
                                   const D3DXMATRIX& projection) {
  const UINT stride = kBillboardVertexStride;
  const UINT offset = 0;
  context->IASetVertexBuffers(0, 1, &vertexBuffer, &stride, &offset);
  context->IASetIndexBuffer(indexBuffer, DXGI_FORMAT_R32_UINT, 0);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);

  context->RSSetState(renderStates->rasterCullNone);
  context->OMSetDepthStencilState(renderStates->depthOff, 1);
  const FLOAT blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (blendMode == kBlendModeAlpha) {
    context->OMSetBlendState(renderStates->blendAlpha, blendFactor, 0xffffffffu);
  } else if (blendMode == kBlendModeAdditive) {
    context->OMSetBlendState(renderStates->blendAdditive, blendFactor, 0xffffffffu);
  }

  // Black adds nothing only under additive blending; any other blending
  // draws the whole quad.
  static const SpriteFootprint kWhole = FullFootprint();
  const SpriteFootprint& footprint = blendMode == kBlendModeAdditive ? Footprint() : kWhole;
  // When SetParameters returns false nothing is drawn, but the buffers and states bound above stay
  // bound.
  if (billboardShader->SetParameters(world, view, projection, texture, footprint)) billboardShader->Render(count);
}

void PointSpriteEffect::ReleasePoints() {
  vertices.reset();
  ReleaseAndClear(indexBuffer);
  ReleaseAndClear(vertexBuffer);
  texture = nullptr;
  // Clearing this forces a new measurement, since a later picture could be given the same address
  // as the old one.
  measuredTexture = nullptr;
}
