/*
 * Each builder zero-fills a Direct3D 11 description, writes out its members and returns it by
 * value. No device is touched and no state is kept, so the caller still has to create the state
 * object from the result.
 */
#include "gfx/StateDescriptions.h"

D3D11_RASTERIZER_DESC RasterizerDescription(D3D11_CULL_MODE cull) {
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

D3D11_BLEND_DESC BlendDescription(BOOL enable, D3D11_BLEND source, D3D11_BLEND destination) {
  D3D11_BLEND_DESC d{};
  d.AlphaToCoverageEnable = FALSE;
  // While this is off, the blend settings of target 0 apply to every bound target.
  d.IndependentBlendEnable = FALSE;
  d.RenderTarget[0] = {enable,          source,           destination,        D3D11_BLEND_OP_ADD,
                       D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, 0x0F};
  return d;
}

D3D11_DEPTH_STENCIL_DESC DepthStencilDescription(BOOL depthEnable, D3D11_DEPTH_WRITE_MASK writeMask) {
  D3D11_DEPTH_STENCIL_DESC d{};
  d.DepthEnable = depthEnable;
  d.DepthWriteMask = writeMask;
  d.DepthFunc = D3D11_COMPARISON_LESS;
  // Stays on even when depthEnable is FALSE; no depth failure can then occur, so the counts below
  // stand still.
  d.StencilEnable = TRUE;
  d.StencilReadMask = 0xFF;
  d.StencilWriteMask = 0xFF;
  d.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_INCR, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
  d.BackFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
  return d;
}

D3D11_SAMPLER_DESC LinearSamplerDescription(D3D11_TEXTURE_ADDRESS_MODE address) {
  D3D11_SAMPLER_DESC d{};
  d.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  d.AddressU = address;
  d.AddressV = address;
  d.AddressW = address;
  d.MipLODBias = 0.0f;
  // The linear filter above uses neither the anisotropy nor the comparison function.
  d.MaxAnisotropy = 1;
  d.ComparisonFunc = D3D11_COMPARISON_ALWAYS;
  d.BorderColor[0] = d.BorderColor[1] = d.BorderColor[2] = d.BorderColor[3] = 0.0f;
  d.MinLOD = 0.0f;
  d.MaxLOD = D3D11_FLOAT32_MAX;
  return d;
}
