// The headless device with one RGBA8 render target for tests that draw
// through compiled shaders and loaded pictures, and read the target back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3d11/D3D11.h"
#include "support/HeadlessDevice.h"

namespace d3dxtest {

// Gives drawing tests a small cleared target and a way to get its pixels back. The constructor
// creates the target and a staging twin, then binds and clears the target; a test checks `ready`,
// makes buffers and samplers through the helpers, draws, and calls ReadBack, which copies target
// to staging and maps that. Helpers hand their objects to the caller, who frees them with
// SafeRelease, which also nulls the pointer so a second call does nothing.
template <typename T>
void SafeRelease(T*& p) {
  if (p != nullptr) {
    p->Release();
    p = nullptr;
  }
}

class TargetDevice : public HeadlessDevice {
 public:
  TargetDevice(UINT width, UINT height) : width(width), height(height) {
    // Each early return leaves `ready` false, with whatever was created so far released by the
    // destructor.
    if (!ok()) return;
    D3D11_TEXTURE2D_DESC desc = {};
    desc.Width = width;
    desc.Height = height;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    if (FAILED(device->CreateTexture2D(&desc, nullptr, &target))) return;
    if (FAILED(device->CreateRenderTargetView(target, nullptr, &targetView))) return;
    // Reuses the description so size and format match, as CopyResource requires. Staging textures
    // may have no bind flags.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    if (FAILED(device->CreateTexture2D(&desc, nullptr, &staging))) return;
    context->OMSetRenderTargets(1, &targetView, nullptr);
    D3D11_VIEWPORT viewport = {0.0f, 0.0f, static_cast<FLOAT>(width), static_cast<FLOAT>(height), 0.0f, 1.0f};
    context->RSSetViewports(1, &viewport);
    // Alpha is cleared to 0 too, so an untouched pixel differs from opaque black.
    const FLOAT clear[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(targetView, clear);
    ready = true;
  }
  ~TargetDevice() {
    // Drops the context's bindings before the views and textures go. The base class is destroyed
    // afterwards, so the device is still there.
    if (context != nullptr) context->ClearState();
    SafeRelease(staging);
    SafeRelease(targetView);
    SafeRelease(target);
  }

  // A dynamic constant buffer holding `bytes` (a multiple of 16).
  ID3D11Buffer* ConstantBuffer(const void* data, UINT bytes) const {
    D3D11_BUFFER_DESC desc = {bytes, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    D3D11_SUBRESOURCE_DATA init = {data, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    EXPECT_TRUE(SUCCEEDED(device->CreateBuffer(&desc, &init, &buffer)));
    return buffer;
  }

  ID3D11Buffer* VertexBuffer(const void* data, UINT bytes) const {
    D3D11_BUFFER_DESC desc = {bytes, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    D3D11_SUBRESOURCE_DATA init = {data, 0, 0};
    ID3D11Buffer* buffer = nullptr;
    EXPECT_TRUE(SUCCEEDED(device->CreateBuffer(&desc, &init, &buffer)));
    return buffer;
  }

  ID3D11SamplerState* PointSampler() const {
    D3D11_SAMPLER_DESC desc = {};
    desc.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    desc.AddressU = desc.AddressV = desc.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    desc.MaxAnisotropy = 1;
    desc.ComparisonFunc = D3D11_COMPARISON_ALWAYS;
    // A zeroed MaxLOD would clamp sampling to level 0 and hide the smaller mips.
    desc.MaxLOD = D3D11_FLOAT32_MAX;
    ID3D11SamplerState* sampler = nullptr;
    EXPECT_TRUE(SUCCEEDED(device->CreateSamplerState(&desc, &sampler)));
    return sampler;
  }

  // The target's pixels, row 0 at the top, RGBA8.
  std::vector<std::array<std::uint8_t, 4>> ReadBack() const {
    // Full size and all zero from the start, so callers can index the result even when mapping
    // fails.
    std::vector<std::array<std::uint8_t, 4>> pixels(static_cast<std::size_t>(width) * height);
    context->CopyResource(staging, target);
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    if (FAILED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
      ADD_FAILURE() << "staging map failed";
      return pixels;
    }
    for (UINT y = 0; y < height; ++y)
      for (UINT x = 0; x < width; ++x) {
        // Rows are RowPitch bytes apart, which may be more than width * 4.
        const auto* p = static_cast<const std::uint8_t*>(mapped.pData) + y * mapped.RowPitch + x * 4;
        pixels[y * width + x] = {p[0], p[1], p[2], p[3]};
      }
    // Needed before the next copy into `staging`; the cube map test reads back twelve times.
    context->Unmap(staging, 0);
    return pixels;
  }

  UINT width, height;
  bool ready = false;
  ID3D11Texture2D* target = nullptr;
  ID3D11RenderTargetView* targetView = nullptr;
  ID3D11Texture2D* staging = nullptr;
};

}  // namespace d3dxtest
