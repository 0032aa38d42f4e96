// The wrapper for coloured line lists (data\line_VS.hlsl, line_PS.hlsl):
// position and colour per vertex, the three matrices, no texture, no sampler.
// The fifth wrapper the ShaderSet creates. Its two draw operations are the
// matrix-only path it shares with the depth wrapper.
#pragma once

#include "gfx/ShaderWrapper.h"

class LineShader : public ShaderWrapper {
 public:
  bool Initialize();
  // The matrices into vertex constant buffer 0; false when the map fails.
  bool SetParameters(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  // SetParameters, the shaders and an indexed draw of `indexCount` indices;
  // false (nothing drawn) when the parameters could not be written. Topology,
  // buffers, targets and states are the caller's.
  bool Render(int indexCount, D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  void Shutdown();
};
