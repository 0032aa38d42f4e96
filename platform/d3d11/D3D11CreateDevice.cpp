// D3D11CreateDevice and D3D11CreateDeviceAndSwapChain: feature level 11_0 on
// an OpenGL 4.5 core context, or nothing.
#include "platform/d3d11/D3D11Context.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Log.h"
#include "platform/d3d11/D3D11SwapChain.h"

namespace {

// The creation flags Direct3D 11 defines; the stand-in honours the first two.
constexpr UINT kDefinedCreateFlags = 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x40 | 0x80 | 0x100 | 0x800;
// Separates flags that are valid but not available from flags that mean nothing. 0x20 is defined
// but not honoured and gives E_NOTIMPL; 0x10 is not defined and gives E_INVALIDARG.
constexpr UINT kHonouredCreateFlags = D3D11_CREATE_DEVICE_SINGLETHREADED | D3D11_CREATE_DEVICE_DEBUG;

// Runs before anything is created, so a refusal needs no cleanup. The first failed test decides
// the error code.
HRESULT CheckArguments(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                       const D3D_FEATURE_LEVEL* levels, UINT levelCount, UINT sdkVersion, const char* call) {
  if (sdkVersion != D3D11_SDK_VERSION) return d3d11::Fail(E_INVALIDARG, call, "SDK version %u", sdkVersion);
  if (software) return d3d11::Fail(E_INVALIDARG, call, "software rasterizer modules are not supported");
  // Direct3D's own rule: an explicit adapter already fixes the driver, so the type must be
  // unknown. Without an adapter, hardware is the one type accepted.
  if (adapter && driverType != D3D_DRIVER_TYPE_UNKNOWN)
    return d3d11::Fail(E_INVALIDARG, call, "an adapter needs driver type unknown");
  if (!adapter && driverType != D3D_DRIVER_TYPE_HARDWARE)
    return d3d11::Fail(DXGI_ERROR_UNSUPPORTED, call, "driver type %u is not available (hardware only)",
                       unsigned(driverType));
  if (flags & ~kDefinedCreateFlags) return d3d11::Fail(E_INVALIDARG, call, "creation flags 0x%x", flags);
  if (flags & ~kHonouredCreateFlags)
    return d3d11::Fail(E_NOTIMPL, call, "creation flags 0x%x are not supported", flags & ~kHonouredCreateFlags);
  // A null or empty list means the caller has no preference and passes. Otherwise 11_0 may stand
  // anywhere in the list, so 11_1 followed by 11_0 is accepted.
  if (levels && levelCount) {
    bool has11 = false;
    for (UINT i = 0; i < levelCount; ++i) has11 = has11 || levels[i] == D3D_FEATURE_LEVEL_11_0;
    if (!has11) return d3d11::Fail(E_INVALIDARG, call, "feature level 11_0 was not asked for (the only one)");
  }
  return S_OK;
}

// Shared by both entry points. Output pointers are optional and are nulled before any check, so a
// caller sees null and not leftover values after a failure.
HRESULT Create(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
               const D3D_FEATURE_LEVEL* levels, UINT levelCount, UINT sdkVersion, const DXGI_SWAP_CHAIN_DESC* chainDesc,
               IDXGISwapChain** swapChain, ID3D11Device** device, D3D_FEATURE_LEVEL* level,
               ID3D11DeviceContext** context, const char* call) {
  if (swapChain) *swapChain = nullptr;
  if (device) *device = nullptr;
  if (context) *context = nullptr;
  HRESULT hr = CheckArguments(adapter, driverType, software, flags, levels, levelCount, sdkVersion, call);
  if (FAILED(hr)) return hr;
  if (swapChain && !chainDesc) return d3d11::Fail(E_INVALIDARG, call, "a swap chain without a description");
  // The swap chain's window, when there is a description, is passed along as the device is
  // created. This function then owns one reference to the new device and must hand it over or
  // release it on each path.
  d3d11::D3D11Device* created = d3d11::D3D11Device::Create(chainDesc ? chainDesc->OutputWindow : nullptr,
                                                           (flags & D3D11_CREATE_DEVICE_DEBUG) != 0);
  if (!created) return d3d11::Fail(E_FAIL, call, "no OpenGL 4.5 core context: no Direct3D 11 device");
  d3d11::D3D11SwapChain* chain = nullptr;
  if (swapChain) {
    hr = d3d11::D3D11SwapChain::Create(created, *chainDesc, &chain);
    // The device and context outputs are still null at this point, so releasing the device leaves
    // the caller without a dangling pointer.
    if (FAILED(hr)) {
      created->Release();
      return hr;
    }
    *swapChain = chain;
  }
  // Reports the level even when the caller supplied no list; it is the one level CheckArguments
  // lets through.
  if (level) *level = D3D_FEATURE_LEVEL_11_0;
  if (context) created->GetImmediateContext(context);
  // The creation reference moves to the caller without an extra AddRef. If no device was asked for
  // it is released, after the context and swap chain have been set up, so from then on the device
  // depends on references held elsewhere.
  if (device)
    *device = created;
  else
    created->Release();
  return S_OK;
}

}  // namespace

HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* featureLevels, UINT numFeatureLevels, UINT sdkVersion,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel, ID3D11DeviceContext** context) {
  // The two nulls stand for the swap chain description and output, which makes Create skip the
  // swap chain step.
  return Create(adapter, driverType, software, flags, featureLevels, numFeatureLevels, sdkVersion, nullptr, nullptr,
                device, featureLevel, context, "D3D11CreateDevice");
}

HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                      const D3D_FEATURE_LEVEL* featureLevels, UINT numFeatureLevels, UINT sdkVersion,
                                      const DXGI_SWAP_CHAIN_DESC* swapChainDesc, IDXGISwapChain** swapChain,
                                      ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                                      ID3D11DeviceContext** context) {
  return Create(adapter, driverType, software, flags, featureLevels, numFeatureLevels, sdkVersion, swapChainDesc,
                swapChain, device, featureLevel, context, "D3D11CreateDeviceAndSwapChain");
}
