// The simplest wrapper: positions in, light-space depth out (the shadow map of
// the blob section; see data/depth_PS.hlsl for the form the scene shader
// reads). No texture, sampler or pixel-shader constants.
#pragma once

#include "gfx/ShaderWrapper.h"

class DepthShader : public ShaderWrapper {
 public:
  bool Initialize(HWND window, ID3D11Device* deviceIn, ID3D11DeviceContext* contextIn, Timer* timerIn);
  bool SetParameters(const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection);
  bool Render(int indexCount, const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection);
  void Shutdown();
};
