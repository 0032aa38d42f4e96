// The Direct3D 11 device, its immediate context and the swap chain of the main
// window, with the back-buffer view, the one depth-stencil buffer every target
// shares, the default states, the full-window viewport and the matrices the
// renderers read. There are no frame methods: the timeline and the loading
// frame clear its views and present its swap chain directly.
#pragma once

#include "platform/d3d11/D3D11.h"
#include "platform/d3dx/D3DXMath.h"
#include "platform/dxgi/DXGI.h"
#include "platform/win32/WinTypes.h"

class GraphicsDevice {
 public:
  // A width or height of 0 (no resolution chosen in the dialog) takes the
  // desktop size. False at the first failing call; Shutdown then releases
  // what was made.
  bool Initialize(bool vsync, int width, int height, bool fullscreen, HWND window, float screenFar,
                  float screenNear);
  void Shutdown();

  bool vsyncEnabled = false;
  char adapterDescription[128] = {};
  IDXGISwapChain* swapChain = nullptr;
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  ID3D11RenderTargetView* backBufferView = nullptr;
  ID3D11Texture2D* depthStencilBuffer = nullptr;
  ID3D11DepthStencilState* depthStencilState = nullptr;
  ID3D11DepthStencilView* depthStencilView = nullptr;
  ID3D11BlendState* alphaBlendState = nullptr;
  ID3D11RasterizerState* rasterizerState = nullptr;
  D3DXMATRIX projectionMatrix;
  D3DXMATRIX worldMatrix;
  D3DXMATRIX orthoMatrix;
  D3DXMATRIX orthoHalfMatrix;
  D3DXMATRIX orthoQuarterMatrix;
  INT screenWidth = 0;
  INT screenHeight = 0;
  D3D11_VIEWPORT viewport{};

 private:
  // Steps 2 to 6: the refresh rate of the last mode of the requested size
  // (0/1 when none has it) and the adapter's description.
  bool QueryAdapter(DXGI_RATIONAL* refreshRate);
  bool CreateSwapChain(HWND window, bool fullscreen, DXGI_RATIONAL refreshRate);
  bool CreateDepthBuffer();
  bool CreateDefaultStates();
  void BuildMatrices(float screenFar, float screenNear);
};
