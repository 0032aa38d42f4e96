/*
 * Creates the rasterizer, blend and depth states once at start-up and binds one of each kind as
 * the starting state. The descriptions come from helper functions, and one local description per
 * kind is refilled for each variant. Shutdown releases the states but not the borrowed device and
 * context.
 */
#include "gfx/RenderStateManager.h"

#include "gfx/ReleaseAndClear.h"
#include "gfx/StateDescriptions.h"

bool RenderStateManager::Initialize(ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn) {
  device = deviceIn;
  context = contextIn;

  D3D11_RASTERIZER_DESC raster = RasterizerDescription(D3D11_CULL_BACK);
  if (FAILED(device->CreateRasterizerState(&raster, &rasterCullBack))) return false;
  raster = RasterizerDescription(D3D11_CULL_FRONT);
  if (FAILED(device->CreateRasterizerState(&raster, &rasterCullFront))) return false;
  raster = RasterizerDescription(D3D11_CULL_NONE);
  if (FAILED(device->CreateRasterizerState(&raster, &rasterCullNone))) return false;
  context->RSSetState(rasterCullBack);

  // Source alpha weighs the new colour against the old: at alpha 0.25 the result is 0.25 of the
  // source plus 0.75 of the target.
  D3D11_BLEND_DESC blend = BlendDescription(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
  if (FAILED(device->CreateBlendState(&blend, &blendAlpha))) return false;
  // Source and target are summed at full weight, so alpha does not dim the source colour; black
  // adds nothing.
  blend = BlendDescription(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ONE);
  if (FAILED(device->CreateBlendState(&blend, &blendAdditive))) return false;
  // Blending off: the factors are the alpha state's and have no effect.
  blend = BlendDescription(FALSE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
  if (FAILED(device->CreateBlendState(&blend, &blendOpaque))) return false;
  // Direct3D reads these factors only for the BLEND_FACTOR blend modes, which none of the three
  // states uses.
  const float blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  context->OMSetBlendState(blendOpaque, blendFactor, 0xFFFFFFFFu);

  D3D11_DEPTH_STENCIL_DESC depth = DepthStencilDescription(TRUE, D3D11_DEPTH_WRITE_MASK_ALL);
  if (FAILED(device->CreateDepthStencilState(&depth, &depthReadWrite))) return false;
  // Still tests against the stored depth but leaves it unchanged, so what is drawn this way does
  // not hide later draws.
  depth = DepthStencilDescription(TRUE, D3D11_DEPTH_WRITE_MASK_ZERO);
  if (FAILED(device->CreateDepthStencilState(&depth, &depthReadOnly))) return false;
  depth = DepthStencilDescription(FALSE, D3D11_DEPTH_WRITE_MASK_ZERO);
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
