// An off-screen colour target of 128-bit floats with the views to draw into it
// and to sample it, and the viewport that covers it. Every render texture is
// paired with the one window-sized depth buffer of the GraphicsDevice.
#pragma once

#include "platform/d3d11/D3D11.h"

class RenderTexture {
 public:
  bool Initialize(ID3D11Device* device, int width, int height);
  // Releases the views and the texture; safe after a failed Initialize.
  void Shutdown();

  // Makes it the target with its viewport and the shared depth view.
  void Bind(ID3D11DeviceContext* context, ID3D11DepthStencilView* depthView) const;
  // Clears it to `colour` and the shared depth buffer to 1.0.
  void Clear(ID3D11DeviceContext* context, ID3D11DepthStencilView* depthView,
             const FLOAT colour[4]) const;

  ID3D11Texture2D* texture = nullptr;
  ID3D11RenderTargetView* renderTargetView = nullptr;
  ID3D11ShaderResourceView* shaderResourceView = nullptr;
  int width = 0;
  int height = 0;
  D3D11_VIEWPORT viewport{};
};
