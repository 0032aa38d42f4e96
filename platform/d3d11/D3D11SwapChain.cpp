/*
 * Shows a device texture in an SDL window through the DXGI swap-chain interface. Create checks the
 * description, makes the single back buffer and attaches it to a read framebuffer. The application
 * draws into the texture it gets from GetBuffer, and Present scales that texture into the window's
 * framebuffer and swaps. The fullscreen flag is shared state: SetFullscreenState changes it after
 * the window has switched, and both GetFullscreenState and GetDesc report it. GL work here needs
 * the device's context to be current first.
 */
#include "platform/d3d11/D3D11SwapChain.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/SplitDrawer.h"
#include "platform/win32/Window.h"

namespace d3d11 {
namespace {
const IID* const kSwapChainInterfaces[] = {&IID_IDXGIObject, &IID_IDXGIDeviceSubObject, &IID_IDXGISwapChain, nullptr};
}  // namespace

// Present waits for at most this many vertical blanks.
constexpr UINT kMaxSyncInterval = 4;

D3D11SwapChain::D3D11SwapChain(D3D11Device* d, const DXGI_SWAP_CHAIN_DESC& s)
    : IDXGISwapChain(kSwapChainInterfaces), device(d), desc(s) {
  // The chain keeps its device alive; the destructor gives this reference back.
  device->AddRef();
}

D3D11SwapChain::~D3D11SwapChain() {
  // Deleting GL objects needs the context current. The device is released last because the steps
  // before it still use it.
  device->MakeCurrent();
  device->DeleteFramebuffer(readFramebuffer);
  if (backBuffer) backBuffer->Release();
  device->Release();
}

HRESULT D3D11SwapChain::Create(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& descIn, D3D11SwapChain** out) {
  const char* call = "D3D11CreateDeviceAndSwapChain";
  // A working copy, so that a zero size can be filled in; the chain keeps this completed
  // description, not the caller's.
  DXGI_SWAP_CHAIN_DESC d = descIn;
  const DXGI_FORMAT format = d.BufferDesc.Format;
  if (format != DXGI_FORMAT_R8G8B8A8_UNORM && format != DXGI_FORMAT_B8G8R8A8_UNORM)
    return Fail(E_NOTIMPL, call, "swap-chain format %u is not supported", format);
  if (d.SampleDesc.Count != 1 || d.SampleDesc.Quality != 0)
    return Fail(E_NOTIMPL, call, "multisampled swap chains are not supported");
  if (d.BufferCount < 1 || d.BufferCount > DXGI_MAX_SWAP_CHAIN_BUFFERS) return Fail(DXGI_ERROR_INVALID_CALL, call, "%u buffers", d.BufferCount);
  if (d.SwapEffect != DXGI_SWAP_EFFECT_DISCARD && d.SwapEffect != DXGI_SWAP_EFFECT_SEQUENTIAL)
    return Fail(E_NOTIMPL, call, "swap effect %u is not supported", unsigned(d.SwapEffect));
  if (!(d.BufferUsage & DXGI_USAGE_RENDER_TARGET_OUTPUT))
    return Fail(DXGI_ERROR_INVALID_CALL, call, "buffer usage without render-target output");
  if (d.BufferDesc.Width == 0 || d.BufferDesc.Height == 0) {
    // As DXGI does: a zero size takes the window's client size.
    int w = 0, h = 0;
    if (!platform::WindowSize(d.OutputWindow, &w, &h) || w <= 0 || h <= 0)
      return Fail(DXGI_ERROR_INVALID_CALL, call, "a zero buffer size without a window to take it from");
    // Each side is replaced on its own: 0 x 600 in a window of 800 x 500 becomes 800 x 600.
    if (d.BufferDesc.Width == 0) d.BufferDesc.Width = UINT(w);
    if (d.BufferDesc.Height == 0) d.BufferDesc.Height = UINT(h);
  }
  D3D11_TEXTURE2D_DESC t{};
  t.Width = d.BufferDesc.Width;
  t.Height = d.BufferDesc.Height;
  t.MipLevels = 1;
  t.ArraySize = 1;
  t.Format = format;
  t.SampleDesc = {1, 0};
  t.Usage = D3D11_USAGE_DEFAULT;
  t.BindFlags = D3D11_BIND_RENDER_TARGET;
  if (d.BufferUsage & DXGI_USAGE_SHADER_INPUT) t.BindFlags |= D3D11_BIND_SHADER_RESOURCE;
  D3D11Texture2D* texture = nullptr;
  HRESULT hr = D3D11Texture2D::Create(device, t, nullptr, &texture);
  if (FAILED(hr)) return hr;
  auto* chain = new D3D11SwapChain(device, d);
  // The chain takes over the reference that Create returned; the destructor releases it.
  chain->backBuffer = texture;
  glCreateFramebuffers(1, &chain->readFramebuffer);
  glNamedFramebufferTexture(chain->readFramebuffer, GL_COLOR_ATTACHMENT0, texture->texture, 0);
  glNamedFramebufferReadBuffer(chain->readFramebuffer, GL_COLOR_ATTACHMENT0);
  // A refused mode switch does not fail the creation; the chain is then returned with its
  // fullscreen flag still false.
  if (!d.Windowed) chain->SetFullscreenState(TRUE, nullptr);
  *out = chain;
  return S_OK;
}

}  // namespace d3d11

using d3d11::D3D11SwapChain;

namespace {
constexpr UINT kPresentTest = 1;  // DXGI_PRESENT_TEST: report without presenting
}

HRESULT IDXGISwapChain::Present(UINT syncInterval, UINT flags) {
  D3D11SwapChain& s = *D3D11SwapChain::From(this);
  // Checked before the test flag, so a test call with too large an interval fails as well.
  if (syncInterval > d3d11::kMaxSyncInterval) return d3d11::Fail(DXGI_ERROR_INVALID_CALL, "Present", "sync interval %u", syncInterval);
  if (flags & kPresentTest) return S_OK;
  d3d11::D3D11Device& device = *s.device;
  device.MakeCurrent();
  // Told before the skip check below, so it also hears of frames that are not shown.
  if (d3d11::SplitDrawer* split = device.SplitIfMade()) split->Presented();
  if (device.Context().drawsSkipped) return S_OK;
  dxgi::GlContext& gl = device.Gl();
  int dw = 0, dh = 0;
  if (gl.DrawableSize(&dw, &dh) && dw > 0 && dh > 0) {
    // Fit the buffer into the drawable with its aspect kept; bars are black.
    const int w = int(s.backBuffer->desc.Width), h = int(s.backBuffer->desc.Height);
    // The smaller ratio makes both sides fit. An 800 x 600 buffer in a 1920 x 1080 drawable gives
    // min(2.4, 1.8) = 1.8, so the image is 1440 x 1080 and starts at x0 = 240, y0 = 0.
    const double scale = std::min(double(dw) / w, double(dh) / h);
    // At least one pixel, because a very thin buffer could otherwise round to nothing.
    const int rw = std::max(1, int(std::lround(w * scale))), rh = std::max(1, int(std::lround(h * scale)));
    const int x0 = (dw - rw) / 2, y0 = (dh - rh) / 2;
    d3d11::GlState& state = device.State();
    // GL applies the scissor test to both the clear and the blit, and the colour mask to the
    // clear, so values left by the last draw would cut off the picture or the bars.
    state.Enable(GL_SCISSOR_TEST, false);
    state.ColorMask(0, D3D11_COLOR_WRITE_ENABLE_ALL);
    state.BindDrawFramebuffer(0);
    if (rw != dw || rh != dh) {
      const float black[4] = {0, 0, 0, 1};
      glClearNamedFramebufferfv(0, GL_COLOR, 0, black);
    }
    // Row 0 of the buffer is the top; the window's framebuffer counts rows
    // from the bottom.
    glBlitNamedFramebuffer(s.readFramebuffer, 0, 0, 0, w, h, x0, y0 + rh, x0 + rw, y0, GL_COLOR_BUFFER_BIT,
                           rw == w && rh == h ? GL_NEAREST : GL_LINEAR);
    // The scissor, colour mask and draw framebuffer no longer match the last draw, so the context
    // is told before the next one.
    device.Context().TouchedFixedFunction();
  }
  // Reached even when the drawable has no usable size; the blit is left out but the frame still
  // counts as presented.
  gl.Swap(syncInterval);
  ++s.presents;
  return S_OK;
}

HRESULT IDXGISwapChain::GetBuffer(UINT buffer, REFIID riid, void** surface) {
  if (!surface) return DXGI_ERROR_INVALID_CALL;
  *surface = nullptr;
  if (buffer != 0) return d3d11::Fail(DXGI_ERROR_INVALID_CALL, "GetBuffer", "buffer %u (only buffer 0 exists)", buffer);
  // QueryInterface adds a reference for the caller, who has to release it; the chain keeps its
  // own.
  return D3D11SwapChain::From(this)->backBuffer->QueryInterface(riid, surface);
}

HRESULT IDXGISwapChain::SetFullscreenState(BOOL fullscreenIn, IDXGIOutput* target) {
  (void)target;  // the one output
  D3D11SwapChain& s = *D3D11SwapChain::From(this);
  const bool fullscreen = fullscreenIn != FALSE;
  SDL_Window* window = s.device->Gl().Window();
  if (window) {
    // SDL's desktop-fullscreen flag contains this bit too, so such a window already counts as
    // fullscreen and no mode change is made.
    const bool now = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullscreen && !now) {
      // A real mode change of the buffer's size (X11 grants it; elsewhere SDL
      // fills the desktop and the blit keeps the aspect).
      SDL_DisplayMode mode{};
      mode.w = int(s.desc.BufferDesc.Width);
      mode.h = int(s.desc.BufferDesc.Height);
      const DXGI_RATIONAL rate = s.desc.BufferDesc.RefreshRate;
      // Whole hertz, rounded down: 60000/1001 becomes 59. A zero denominator gives 0, which leaves
      // the rate to SDL.
      mode.refresh_rate = rate.Denominator ? int(rate.Numerator / rate.Denominator) : 0;
      SDL_SetWindowDisplayMode(window, &mode);
      if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        return d3d11::Fail(DXGI_ERROR_NOT_CURRENTLY_AVAILABLE, "SetFullscreenState", "%s", SDL_GetError());
    } else if (!fullscreen && now) {
      SDL_SetWindowFullscreen(window, 0);
    }
  }
  // A failed switch to fullscreen returns before this, so the flag keeps its old value. Without a
  // window only the flag changes.
  s.fullscreen = fullscreen;
  return S_OK;
}

HRESULT IDXGISwapChain::GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) {
  if (fullscreen) *fullscreen = D3D11SwapChain::From(this)->fullscreen ? TRUE : FALSE;
  if (target) *target = nullptr;
  return S_OK;
}

HRESULT IDXGISwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* desc) {
  if (!desc) return DXGI_ERROR_INVALID_CALL;
  *desc = D3D11SwapChain::From(this)->desc;
  // The stored description keeps the Windowed value asked for at creation, so the current one is
  // taken from the flag.
  desc->Windowed = D3D11SwapChain::From(this)->fullscreen ? FALSE : TRUE;
  return S_OK;
}
