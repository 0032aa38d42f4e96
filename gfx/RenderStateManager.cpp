#include "gfx/RenderStateManager.h"

namespace {

template <class T>
void ReleaseAndClear(T*& p) {
  if (p != nullptr) {
    p->Release();
    p = nullptr;
  }
}

D3D11_RASTERIZER_DESC RasterizerDesc(D3D11_CULL_MODE cull) {
  D3D11_RASTERIZER_DESC d{};
  d.FillMode = D3D11_FILL_SOLID;
  d.CullMode = cull;
  d.FrontCounterClockwise = FALSE;
  d.DepthBias = 0;
  d.DepthBiasClamp = 0.0f;
  d.SlopeScaledDepthBias = 0.0f;
  d.DepthClipEnable = TRUE;
  d.ScissorEnable = FALSE;
  d.MultisampleEnable = FALSE;
  d.AntialiasedLineEnable = TRUE;
  return d;
}

// Only target 0 is described; alpha always one / zero / add.
D3D11_BLEND_DESC BlendDesc(BOOL enable, D3D11_BLEND source, D3D11_BLEND destination) {
  D3D11_BLEND_DESC d{};
  d.AlphaToCoverageEnable = FALSE;
  d.IndependentBlendEnable = FALSE;
  d.RenderTarget[0] = {enable,          source,           destination,        D3D11_BLEND_OP_ADD,
                       D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, 0x0F};
  return d;
}

// The shared stencil part counts depth failures: front faces up, back faces
// down, both wrapping; the test itself always passes.
D3D11_DEPTH_STENCIL_DESC DepthDesc(BOOL depthEnable, D3D11_DEPTH_WRITE_MASK writeMask) {
  D3D11_DEPTH_STENCIL_DESC d{};
  d.DepthEnable = depthEnable;
  d.DepthWriteMask = writeMask;
  d.DepthFunc = D3D11_COMPARISON_LESS;
  d.StencilEnable = TRUE;
  d.StencilReadMask = 0xFF;
  d.StencilWriteMask = 0xFF;
  d.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_INCR, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
  d.BackFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
  return d;
}

}  // namespace

bool RenderStateManager::Initialize(ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn) {
  device = deviceIn;
  context = contextIn;

  D3D11_RASTERIZER_DESC raster = RasterizerDesc(D3D11_CULL_BACK);
  if (FAILED(device->CreateRasterizerState(&raster, &rasterCullBack))) return false;
  raster = RasterizerDesc(D3D11_CULL_FRONT);
  if (FAILED(device->CreateRasterizerState(&raster, &rasterCullFront))) return false;
  raster = RasterizerDesc(D3D11_CULL_NONE);
  if (FAILED(device->CreateRasterizerState(&raster, &rasterCullNone))) return false;
  context->RSSetState(rasterCullBack);

  D3D11_BLEND_DESC blend = BlendDesc(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
  if (FAILED(device->CreateBlendState(&blend, &blendAlpha))) return false;
  blend = BlendDesc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ONE);
  if (FAILED(device->CreateBlendState(&blend, &blendAdditive))) return false;
  blend = BlendDesc(FALSE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
  if (FAILED(device->CreateBlendState(&blend, &blendOpaque))) return false;
  const float blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  context->OMSetBlendState(blendOpaque, blendFactor, 0xFFFFFFFFu);

  D3D11_DEPTH_STENCIL_DESC depth = DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL);
  if (FAILED(device->CreateDepthStencilState(&depth, &depthReadWrite))) return false;
  depth = DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ZERO);
  if (FAILED(device->CreateDepthStencilState(&depth, &depthReadOnly))) return false;
  depth = DepthDesc(FALSE, D3D11_DEPTH_WRITE_MASK_ZERO);
  if (FAILED(device->CreateDepthStencilState(&depth, &depthOff))) return false;
  context->OMSetDepthStencilState(depthReadWrite, 1);
  return true;
}

void RenderStateManager::Shutdown() {
  ReleaseAndClear(depthOff);
  ReleaseAndClear(depthReadOnly);
  ReleaseAndClear(depthReadWrite);
  ReleaseAndClear(blendOpaque);
  ReleaseAndClear(blendAdditive);
  ReleaseAndClear(blendAlpha);
  ReleaseAndClear(rasterCullBack);
  ReleaseAndClear(rasterCullFront);
  ReleaseAndClear(rasterCullNone);
}
