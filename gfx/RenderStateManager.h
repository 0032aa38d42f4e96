// The nine fixed pipeline states that all drawing switches between. Callers
// bind them directly on the immediate context:
//   RSSetState(rasterCullBack | rasterCullFront | rasterCullNone);
//   OMSetBlendState(blendAlpha | blendAdditive | blendOpaque, {0, 0, 0, 0}, 0xFFFFFFFF);
//   OMSetDepthStencilState(depthReadWrite | depthReadOnly | depthOff, 1).
// The device and context are borrowed.
#pragma once

#include "platform/d3d11/D3D11.h"

class RenderStateManager {
 public:
  // Creates the states in order and binds cull-back, opaque and read-write
  // depth. False at the first failing creation; what was made stays for
  // Shutdown.
  bool Initialize(ID3D11Device* device, ID3D11DeviceContext* context);
  void Shutdown();

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  ID3D11RasterizerState* rasterCullBack = nullptr;
  ID3D11RasterizerState* rasterCullFront = nullptr;
  ID3D11RasterizerState* rasterCullNone = nullptr;
  ID3D11BlendState* blendAlpha = nullptr;
  ID3D11BlendState* blendAdditive = nullptr;
  ID3D11BlendState* blendOpaque = nullptr;
  ID3D11DepthStencilState* depthReadWrite = nullptr;
  ID3D11DepthStencilState* depthReadOnly = nullptr;
  ID3D11DepthStencilState* depthOff = nullptr;
};
