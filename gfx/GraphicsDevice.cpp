/*
 * Brings up Direct3D 11 for one window and leaves the pipeline ready to draw into the back buffer.
 * Initialize runs in a fixed order: the size is settled first because the mode search, swap chain,
 * depth buffer, viewport and matrices all read screenWidth and screenHeight; the adapter query
 * supplies the refresh rate for the swap chain; the device that comes with the swap chain then
 * makes the views and states. Each step stores its objects in the public members, so Shutdown can
 * release a set-up that stopped halfway.
 */
#include "gfx/GraphicsDevice.h"

#include <vector>

#include "gfx/ReleaseAndClear.h"
#include "gfx/StateDescriptions.h"
#include "platform/crt/WideText.h"
#include "platform/win32/Windows.h"

bool GraphicsDevice::Initialize(bool vsync, int width, int height, bool fullscreen, HWND window, float screenFar,
                                float screenNear) {
  vsyncEnabled = vsync;
  // One missing dimension replaces both: a request for 1280 x 0 takes the whole desktop size, not
  // a width of 1280.
  if (width <= 0 || height <= 0) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
  }
  screenWidth = width;
  screenHeight = height;

  // QueryAdapter writes the rate only on a size match, so this value reaches the swap chain when
  // no mode fits.
  DXGI_RATIONAL refreshRate{0, 1};
  if (!QueryAdapter(&refreshRate)) return false;
  if (!CreateSwapChain(window, fullscreen, refreshRate)) return false;

  ID3D11Texture2D* backBuffer = nullptr;
  if (FAILED(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&backBuffer)))) return false;
  const HRESULT viewResult = device->CreateRenderTargetView(backBuffer, nullptr, &backBufferView);
  // The view holds its own reference to the texture, so the local one is dropped before the result
  // is checked, on success and failure alike.
  backBuffer->Release();
  if (FAILED(viewResult)) return false;

  // The depth texture has to exist before CreateDefaultStates, which makes the depth-stencil view
  // over it.
  if (!CreateDepthBuffer()) return false;
  if (!CreateDefaultStates()) return false;

  viewport.TopLeftX = 0.0f;
  viewport.TopLeftY = 0.0f;
  viewport.Width = static_cast<float>(screenWidth);
  viewport.Height = static_cast<float>(screenHeight);
  viewport.MinDepth = 0.0f;
  viewport.MaxDepth = 1.0f;
  context->RSSetViewports(1, &viewport);

  BuildMatrices(screenFar, screenNear);
  return true;
}

bool GraphicsDevice::QueryAdapter(DXGI_RATIONAL* refreshRate) {
  IDXGIFactory* factory = nullptr;
  IDXGIAdapter* adapter = nullptr;
  IDXGIOutput* output = nullptr;
  // The temporaries are released on every path, the failing ones included.
  auto done = [&](bool result) {
    ReleaseAndClear(output);
    ReleaseAndClear(adapter);
    ReleaseAndClear(factory);
    return result;
  };
  if (FAILED(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)))) return done(false);
  if (FAILED(factory->EnumAdapters(0, &adapter))) return done(false);
  if (FAILED(adapter->EnumOutputs(0, &output))) return done(false);

  // The list is asked for twice: with a null array DXGI only reports the count, then the second
  // call fills a vector of that size. An empty list skips the second call and is not an error.
  UINT modeCount = 0;
  if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &modeCount, nullptr)))
    return done(false);
  std::vector<DXGI_MODE_DESC> modes(modeCount);
  if (modeCount > 0 &&
      FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &modeCount,
                                        modes.data())))
    return done(false);
  // The last mode of the requested size wins; with none, no particular rate.
  for (UINT i = 0; i < modeCount; ++i) {
    // Two modes of the requested size at 60/1 and then 75/1 leave 75/1, since the loop does not
    // stop at a match.
    if (modes[i].Width == static_cast<UINT>(screenWidth) && modes[i].Height == static_cast<UINT>(screenHeight))
      *refreshRate = modes[i].RefreshRate;
  }

  DXGI_ADAPTER_DESC adapterDesc{};
  if (FAILED(adapter->GetDesc(&adapterDesc))) return done(false);
  std::size_t converted = 0;
  // A description that cannot be converted fails the whole set-up, although only the text is
  // affected.
  if (crt::wcstombs_s(&converted, adapterDescription, 128, adapterDesc.Description, 128) != 0) return done(false);
  return done(true);
}

bool GraphicsDevice::CreateSwapChain(HWND window, bool fullscreen, DXGI_RATIONAL refreshRate) {
  DXGI_SWAP_CHAIN_DESC desc{};
  desc.BufferDesc.Width = static_cast<UINT>(screenWidth);
  desc.BufferDesc.Height = static_cast<UINT>(screenHeight);
  // The rate found by QueryAdapter is used only with vsync on; otherwise the display mode is
  // requested with 0/1.
  desc.BufferDesc.RefreshRate = vsyncEnabled ? refreshRate : DXGI_RATIONAL{0, 1};
  desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  desc.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
  desc.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
  desc.SampleDesc.Count = 1;
  desc.SampleDesc.Quality = 0;
  desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  desc.BufferCount = 1;
  desc.OutputWindow = window;
  desc.Windowed = fullscreen ? FALSE : TRUE;
  desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  desc.Flags = 0;
  // This is the only level offered, so creation fails on hardware below 11_0 instead of falling
  // back to a lower one.
  const D3D_FEATURE_LEVEL featureLevel = D3D_FEATURE_LEVEL_11_0;
  return SUCCEEDED(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &featureLevel, 1,
                                                 D3D11_SDK_VERSION, &desc, &swapChain, &device, nullptr, &context));
}

bool GraphicsDevice::CreateDepthBuffer() {
  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = static_cast<UINT>(screenWidth);
  desc.Height = static_cast<UINT>(screenHeight);
  desc.MipLevels = 1;
  desc.ArraySize = 1;
  desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
  // Direct3D needs the depth buffer and the colour target bound with it to agree in sample count,
  // so this matches the swap chain's single sample.
  desc.SampleDesc.Count = 1;
  desc.SampleDesc.Quality = 0;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
  desc.CPUAccessFlags = 0;
  desc.MiscFlags = 0;
  return SUCCEEDED(device->CreateTexture2D(&desc, nullptr, &depthStencilBuffer));
}

bool GraphicsDevice::CreateDefaultStates() {
  const D3D11_DEPTH_STENCIL_DESC depthDesc = DepthStencilDescription(TRUE, D3D11_DEPTH_WRITE_MASK_ALL);
  if (FAILED(device->CreateDepthStencilState(&depthDesc, &depthStencilState))) return false;
  context->OMSetDepthStencilState(depthStencilState, 1);

  D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc{};
  viewDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
  viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
  viewDesc.Texture2D.MipSlice = 0;
  if (FAILED(device->CreateDepthStencilView(depthStencilBuffer, &viewDesc, &depthStencilView))) return false;

  const D3D11_BLEND_DESC blendDesc = BlendDescription(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
  if (FAILED(device->CreateBlendState(&blendDesc, &alphaBlendState))) return false;
  // The factor is read only by the BLEND_FACTOR modes, which the two weights passed above are not.
  // The mask of all ones lets every sample be written.
  const float blendFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  context->OMSetBlendState(alphaBlendState, blendFactor, 0xFFFFFFFFu);

  context->OMSetRenderTargets(1, &backBufferView, depthStencilView);

  const D3D11_RASTERIZER_DESC rasterDesc = RasterizerDescription(D3D11_CULL_BACK);
  if (FAILED(device->CreateRasterizerState(&rasterDesc, &rasterizerState))) return false;
  context->RSSetState(rasterizerState);
  return true;
}

void GraphicsDevice::BuildMatrices(float screenFar, float screenNear) {
  const float fieldOfView = 0.785398185f;  // pi / 4 as a float
  // Both sides are cast before dividing: 1280 / 720 gives about 1.778, where integer division
  // would give 1.
  const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  D3DXMatrixPerspectiveFovLH(&projectionMatrix, fieldOfView, aspect, screenNear, screenFar);
  D3DXMatrixIdentity(&worldMatrix);
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // One unit is one pixel, with the origin in the middle: at width 1280, x = 640 lands on the
  // right edge. In the half matrix the edge is at 320 and in the quarter one at 160, to suit
  // targets of those sizes. D3DX takes the near plane before the far one, the reverse of this
  // method's parameters.
  D3DXMatrixOrthoLH(&orthoMatrix, w, h, screenNear, screenFar);
  D3DXMatrixOrthoLH(&orthoHalfMatrix, w * 0.5f, h * 0.5f, screenNear, screenFar);
  D3DXMatrixOrthoLH(&orthoQuarterMatrix, w * 0.25f, h * 0.25f, screenNear, screenFar);
}

void GraphicsDevice::Shutdown() {
  ReleaseAndClear(rasterizerState);
  ReleaseAndClear(alphaBlendState);
  ReleaseAndClear(depthStencilView);
  ReleaseAndClear(depthStencilState);
  ReleaseAndClear(depthStencilBuffer);
  ReleaseAndClear(backBufferView);
  ReleaseAndClear(context);
  ReleaseAndClear(device);
  // DXGI does not allow a swap chain to be released while full screen, so it is switched to
  // windowed first. The null check guards that call after an Initialize that failed before the
  // swap chain was made.
  if (swapChain != nullptr) {
    swapChain->SetFullscreenState(FALSE, nullptr);
    ReleaseAndClear(swapChain);
  }
}
