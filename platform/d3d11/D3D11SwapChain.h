// IDXGISwapChain of the stand-in. It lives here, beside the device, because
// its one buffer is a device texture and Present draws with the device's GL
// context: buffer 0 is an ordinary render-target texture (row 0 at the top),
// shown by one vertically flipped blit into the window's framebuffer.
#pragma once

#include <epoxy/gl.h>

#include "platform/d3d11/D3D11.h"
#include "platform/d3d11/D3D11Texture.h"

namespace d3d11 {

class D3D11SwapChain final : public IDXGISwapChain {
 public:
  static HRESULT Create(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc, D3D11SwapChain** out);
  static D3D11SwapChain* From(IDXGISwapChain* s) { return static_cast<D3D11SwapChain*>(s); }

  D3D11Device* const device;  // referenced
  DXGI_SWAP_CHAIN_DESC desc;
  D3D11Texture2D* backBuffer = nullptr;  // referenced
  GLuint readFramebuffer = 0;
  bool fullscreen = false;
  unsigned presents = 0;  // frames presented (tests)

 private:
  D3D11SwapChain(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc);
  ~D3D11SwapChain() override;
};

}  // namespace d3d11
