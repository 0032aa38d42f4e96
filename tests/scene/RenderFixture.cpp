#include "tests/scene/RenderFixture.h"

#include <algorithm>
#include <cstring>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/win32/MessageBox.h"
#include "platform/win32/Platform.h"

namespace {

template <typename T>
void SafeRelease(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

}  // namespace

void SceneRenderFixture::SetUp() {
  platform::SetHeadless(true);
  platform::SetMessageBoxesQuiet(true);
  ASSERT_TRUE(SUCCEEDED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                          D3D11_SDK_VERSION, &device, nullptr, &context)));
  ASSERT_TRUE(renderStates.Initialize(device, context));
  sceneShader.Attach(nullptr, device, context, nullptr);
  ASSERT_TRUE(sceneShader.Initialize(nullptr, device, context, nullptr));
  depthShader.Attach(nullptr, device, context, nullptr);
  ASSERT_TRUE(depthShader.Initialize(nullptr, device, context, nullptr));
  textureCache.device = device;
  library.device = device;
  library.context = context;
  library.textureCache = &textureCache;
  ASSERT_TRUE(sceneTarget.Initialize(device, kSize, kSize));
  ASSERT_TRUE(shadowTarget.Initialize(device, kSize, kSize));

  D3D11_TEXTURE2D_DESC desc = {};
  desc.Width = kSize;
  desc.Height = kSize;
  desc.MipLevels = 1;
  desc.ArraySize = 1;
  desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
  desc.SampleDesc.Count = 1;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_DEPTH_STENCIL;
  ASSERT_TRUE(SUCCEEDED(device->CreateTexture2D(&desc, nullptr, &depthTexture)));
  ASSERT_TRUE(SUCCEEDED(device->CreateDepthStencilView(depthTexture, nullptr, &depthView)));
  desc.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ASSERT_TRUE(SUCCEEDED(device->CreateTexture2D(&desc, nullptr, &staging)));
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4.0f, 1.0f, 1.0f, 10000.0f);
  ready = true;
}

void SceneRenderFixture::TearDown() {
  library.Shutdown();
  if (context) context->ClearState();
  SafeRelease(staging);
  SafeRelease(depthView);
  SafeRelease(depthTexture);
  shadowTarget.Shutdown();
  sceneTarget.Shutdown();
  textureCache.Shutdown();
  depthShader.Shutdown();
  sceneShader.Shutdown();
  renderStates.Shutdown();
  SafeRelease(context);
  SafeRelease(device);
}

Scene* SceneRenderFixture::Load(const c4e::SceneDocument& doc, const std::string& file) {
  std::string error;
  EXPECT_TRUE(c4e::WriteC4eFile(folder.PathOf(file), doc, &error)) << error;
  if (!library.Load(folder.NameOf(file))) return nullptr;
  Scene* scene = library.scenes.back().get();
  scene->RestartClock();
  scene->cameraIndex = 0;
  return scene;
}

void SceneRenderFixture::Begin(RenderTexture& target, const FLOAT clear[4]) {
  target.Bind(context, depthView);
  target.Clear(context, depthView, clear);
}

void SceneRenderFixture::Draw(Scene& scene, bool depthOnly, bool shadowsEnabled) {
  scene.Render(&renderStates, &sceneShader, &depthShader, shadowTarget.shaderResourceView, depthOnly,
               shadowsEnabled, projection);
}

void SceneRenderFixture::ExpectVariantsDrawTheSame(Scene& scene, bool shadowsEnabled) {
  const FLOAT black[4] = {0, 0, 0, 1};
  sceneShader.DropVariants();
  Begin(sceneTarget, black);
  Draw(scene, false, shadowsEnabled);
  const std::vector<Pixel> runTime = Read(sceneTarget);
  ASSERT_TRUE(sceneShader.PrepareVariants(scene, shadowsEnabled));
  EXPECT_GT(sceneShader.VariantCount(), 0);
  Begin(sceneTarget, black);
  Draw(scene, false, shadowsEnabled);
  const std::vector<Pixel> built = Read(sceneTarget);
  sceneShader.DropVariants();
  ASSERT_EQ(runTime.size(), built.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < runTime.size(); ++i)
    if (std::memcmp(runTime[i].data(), built[i].data(), sizeof(Pixel)) != 0) ++differing;
  EXPECT_EQ(differing, 0u) << "pixels differ between the run-time shader and its builds";
}

std::vector<Pixel> SceneRenderFixture::Read(const RenderTexture& target) {
  std::vector<Pixel> pixels(static_cast<std::size_t>(kSize) * kSize);
  context->CopyResource(staging, target.texture);
  D3D11_MAPPED_SUBRESOURCE mapped = {};
  if (FAILED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
    ADD_FAILURE() << "read-back map failed";
    return pixels;
  }
  for (int y = 0; y < kSize; ++y) {
    const auto* row = reinterpret_cast<const float*>(static_cast<const std::uint8_t*>(mapped.pData) +
                                                     static_cast<std::size_t>(y) * mapped.RowPitch);
    for (int x = 0; x < kSize; ++x)
      for (int c = 0; c < 4; ++c) pixels[static_cast<std::size_t>(y * kSize + x)][c] = row[4 * x + c];
  }
  context->Unmap(staging, 0);
  return pixels;
}

std::vector<std::uint8_t> ToRgb8(const std::vector<Pixel>& pixels) {
  std::vector<std::uint8_t> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    for (int c = 0; c < 3; ++c)
      rgb[3 * i + static_cast<std::size_t>(c)] =
          static_cast<std::uint8_t>(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f + 0.5f);
  return rgb;
}

bool SceneRenderFixture::SavePng(const std::vector<Pixel>& pixels, const std::string& path) const {
  return WriteRgbPng(path, kSize, kSize, ToRgb8(pixels));
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
