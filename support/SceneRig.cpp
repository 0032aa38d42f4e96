/*
 * Assembles the objects a scene needs to be drawn off screen and copies the result back to the
 * CPU. The constructor wires the texture cache and the library to the device; Initialize then
 * makes the shaders, the targets, their shared depth buffer and a staging texture. A picture goes
 * through Begin, Render and ReadBack in that order.
 */
#include "support/SceneRig.h"

#include <algorithm>

#include "gfx/ReleaseAndClear.h"

// Alpha is dropped. Adding 0.5 rounds to the nearest step: a channel of 0.5 scales to 127.5 and is
// stored as 128.
std::vector<std::uint8_t> Rgb8FromFloat(const std::vector<FloatPixel>& pixels) {
  std::vector<std::uint8_t> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    for (int c = 0; c < 3; ++c)
      rgb[3 * i + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
  return rgb;
}

// Without a device these pointers are null; Initialize checks ok() before it uses them.
SceneRig::SceneRig() {
  textureCache.device = device;
  library.device = device;
  library.context = context;
  library.textureCache = &textureCache;
}

// A failed step returns at once and leaves what was already made to the destructor.
bool SceneRig::Initialize(int width, int height, std::string& error) {
  if (!ok()) {
    error = this->error();
    return false;
  }
  sceneShader.Attach(nullptr, device, context, nullptr);
  depthShader.Attach(nullptr, device, context, nullptr);
  if (!renderStates.Initialize(device, context) || !sceneShader.Initialize(nullptr, device, context, nullptr) ||
      !depthShader.Initialize(nullptr, device, context, nullptr)) {
    error = "the render states or the scene and depth shaders failed to set up";
    return false;
  }
  if (!sceneTarget.Initialize(device, width, height) || !shadowTarget.Initialize(device, width, height)) {
    error = "cannot create the render textures";
    return false;
  }
  D3D11_TEXTURE2D_DESC desc = {};
  desc.Width = static_cast<UINT>(width);
  desc.Height = static_cast<UINT>(height);
  desc.MipLevels = 1;
  desc.ArraySize = 1;
  desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
  desc.SampleDesc.Count = 1;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
  if (FAILED(device->CreateTexture2D(&desc, nullptr, &depthTexture)) ||
      FAILED(device->CreateDepthStencilView(depthTexture, nullptr, &depthView))) {
    error = "cannot create the depth buffer";
    return false;
  }
  // The description is reused because CopyResource needs equal sizes and compatible formats; a
  // staging texture may have no bind flags.
  desc.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  if (FAILED(device->CreateTexture2D(&desc, nullptr, &staging))) {
    error = "cannot create the read-back texture";
    return false;
  }
  return true;
}

void SceneRig::Begin(RenderTexture& target, const FLOAT clear[4]) {
  target.Bind(context, depthView);
  target.Clear(context, depthView, clear);
}

void SceneRig::Render(Scene& scene, bool depthOnly, bool shadowsEnabled, const D3DXMATRIX& projection) {
  scene.Render(&renderStates, &sceneShader, &depthShader, shadowTarget.shaderResourceView, depthOnly, shadowsEnabled,
               projection);
}

bool SceneRig::ReadBack(const RenderTexture& target, std::vector<FloatPixel>& pixels) {
  // Sized and zeroed before anything can fail, so a false return still leaves a full-size image.
  pixels.assign(static_cast<std::size_t>(target.width) * target.height, FloatPixel{});
  if (staging == nullptr) return false;
  context->CopyResource(staging, target.texture);
  D3D11_MAPPED_SUBRESOURCE mapped = {};
  if (FAILED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) return false;
  for (int y = 0; y < target.height; ++y) {
    // Rows are stepped by RowPitch, in bytes, as the driver may pad them: 100 pixels take 1600
    // bytes, but the pitch can be larger.
    const auto* row = reinterpret_cast<const float*>(static_cast<const std::uint8_t*>(mapped.pData) +
                                                     static_cast<std::size_t>(y) * mapped.RowPitch);
    for (int x = 0; x < target.width; ++x)
      for (int c = 0; c < 4; ++c) pixels[static_cast<std::size_t>(y) * target.width + x][c] = row[4 * x + c];
  }
  context->Unmap(staging, 0);
  return true;
}

// The library goes before the texture cache it points to, and the depth view before its texture.
// The base destructor runs after this body, so the device and context still exist throughout it.
SceneRig::~SceneRig() {
  library.Shutdown();
  if (context != nullptr) context->ClearState();
  ReleaseAndClear(staging);
  ReleaseAndClear(depthView);
  ReleaseAndClear(depthTexture);
  shadowTarget.Shutdown();
  sceneTarget.Shutdown();
  textureCache.Shutdown();
  depthShader.Shutdown();
  sceneShader.Shutdown();
  renderStates.Shutdown();
}
