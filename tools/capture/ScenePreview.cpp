#include "tools/capture/ScenePreview.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "gfx/DepthShader.h"
#include "gfx/RenderStateManager.h"
#include "gfx/RenderTexture.h"
#include "gfx/TextureCache.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Platform.h"
#include "scene/SceneLibrary.h"
#include "scene/SceneShader.h"
#include "tools/capture/CaptureDataFolder.h"

namespace {

// Scenes drawn with the first light's shadow map, as their section does.
bool Shadowed(const std::string& file) { return file == "blob.c4e"; }

// Where the preview's scene clock starts; any time away from 0 will do.
constexpr std::int64_t kClockOriginMs = 1000;

template <typename T>
void Release(T*& p) {
  if (p != nullptr) p->Release();
  p = nullptr;
}

// Everything a scene draw needs, released in reverse order.
struct PreviewDevice {
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  RenderStateManager renderStates;
  SceneShader sceneShader;
  DepthShader depthShader;
  TextureCache textureCache;
  SceneLibrary library;
  RenderTexture sceneTarget;
  RenderTexture shadowTarget;
  ID3D11Texture2D* depthTexture = nullptr;
  ID3D11DepthStencilView* depthView = nullptr;
  ID3D11Texture2D* staging = nullptr;

  bool Initialize(int width, int height, std::string& error) {
    platform::SetHeadless(true);
    platform::SetMessageBoxesQuiet(true);
    if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                 &device, nullptr, &context))) {
      error = "no Direct3D device";
      return false;
    }
    sceneShader.Attach(nullptr, device, context, nullptr);
    depthShader.Attach(nullptr, device, context, nullptr);
    if (!renderStates.Initialize(device, context) || !sceneShader.Initialize(nullptr, device, context, nullptr) ||
        !depthShader.Initialize(nullptr, device, context, nullptr)) {
      error = "the render states or the scene and depth shaders failed to set up";
      return false;
    }
    textureCache.device = device;
    library.device = device;
    library.context = context;
    library.textureCache = &textureCache;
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

  // The float target as 8-bit RGB, each channel clamped to 0..1.
  bool Read(RgbImage& image) {
    context->CopyResource(staging, sceneTarget.texture);
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    if (FAILED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) return false;
    image.width = sceneTarget.width;
    image.height = sceneTarget.height;
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0);
    for (int y = 0; y < image.height; ++y) {
      const auto* row = reinterpret_cast<const float*>(static_cast<const std::uint8_t*>(mapped.pData) +
                                                       static_cast<std::size_t>(y) * mapped.RowPitch);
      for (int x = 0; x < image.width; ++x)
        for (int c = 0; c < 3; ++c)
          image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] =
              static_cast<std::uint8_t>(std::clamp(row[4 * x + c], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    context->Unmap(staging, 0);
    return true;
  }

  ~PreviewDevice() {
    library.Shutdown();
    if (context != nullptr) context->ClearState();
    Release(staging);
    Release(depthView);
    Release(depthTexture);
    shadowTarget.Shutdown();
    sceneTarget.Shutdown();
    textureCache.Shutdown();
    depthShader.Shutdown();
    sceneShader.Shutdown();
    renderStates.Shutdown();
    Release(context);
    Release(device);
  }
};

bool ParseNumber(const char* text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end && ptr != text && out >= low && out <= high;
}

}  // namespace

bool RenderScenePreview(const ScenePreviewRequest& request, RgbImage& image, std::string& error) {
  image = RgbImage{};
  std::string file = request.scene;
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".c4e") != 0) file += ".c4e";
  // Only bare names: the loader reads them under data\.
  if (file.find_first_of("/\\") != std::string::npos) {
    error = "--scene takes a scene name from data/, not a path";
    return false;
  }

  PreviewDevice gpu;
  if (!gpu.Initialize(request.width, request.height, error)) return false;

  platform::SetVirtualClockMilliseconds(kClockOriginMs);
  struct ClockOff {
    ~ClockOff() { platform::DisableVirtualClock(); }
  } clockOff;
  if (!gpu.library.Load(std::wstring(file.begin(), file.end()))) {
    error = "cannot load " + file;
    return false;
  }
  Scene& scene = *gpu.library.scenes.back();
  if (request.camera < 0 || request.camera >= static_cast<int>(scene.cameras.size())) {
    error = file + " has " + std::to_string(scene.cameras.size()) + " cameras; --camera " +
            std::to_string(request.camera) + " is not one of them";
    return false;
  }
  if (request.timeMs < 0 || (request.timeMs > 0 && request.timeMs >= scene.duration)) {
    error = file + " lasts " + std::to_string(scene.duration) + " ms; --time " + std::to_string(request.timeMs) +
            " is past it";
    return false;
  }
  scene.RestartClock();
  scene.cameraIndex = request.camera;
  platform::SetVirtualClockMilliseconds(kClockOriginMs + request.timeMs);
  // Twice: an object listed before its parent follows it one update late, as
  // in every frame of the running show but its first.
  scene.Update();
  scene.Update();

  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4.0f,
                             static_cast<float>(request.width) / static_cast<float>(request.height), 1.0f, 10000.0f);
  const FLOAT black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const bool shadows = request.shadows < 0 ? Shadowed(file) : request.shadows != 0;
  if (shadows) {
    gpu.shadowTarget.Bind(gpu.context, gpu.depthView);
    gpu.shadowTarget.Clear(gpu.context, gpu.depthView, black);
    scene.Render(&gpu.renderStates, &gpu.sceneShader, &gpu.depthShader, gpu.shadowTarget.shaderResourceView, true,
                 true, projection);
  }
  gpu.sceneTarget.Bind(gpu.context, gpu.depthView);
  gpu.sceneTarget.Clear(gpu.context, gpu.depthView, black);
  scene.Render(&gpu.renderStates, &gpu.sceneShader, &gpu.depthShader, gpu.shadowTarget.shaderResourceView, false,
               shadows, projection);
  if (!gpu.Read(image)) {
    error = "cannot read the picture back";
    return false;
  }
  return true;
}

bool RunScenePreviewCommand(int argc, const char* const* argv, int& status) {
  bool wanted = false;
  for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], "--scene") == 0;
  if (!wanted) return false;

  status = 2;
  ScenePreviewRequest request;
  std::optional<std::string> dataFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "capture: %s needs a value\n", arg.c_str());
      return true;
    }
    const char* value = argv[++i];
    std::int64_t n = 0;
    if (arg == "--scene") {
      request.scene = value;
    } else if (arg == "--out") {
      request.outPath = value;
    } else if (arg == "--camera" && ParseNumber(value, 0, 1000, n)) {
      request.camera = static_cast<int>(n);
    } else if (arg == "--time" && ParseNumber(value, 0, 10'000'000, n)) {
      request.timeMs = n;
    } else if (arg == "--data" && *value != '\0') {
      dataFolder = value;
    } else if ((arg == "--width" || arg == "--height") && ParseNumber(value, 16, 8192, n)) {
      (arg == "--width" ? request.width : request.height) = static_cast<int>(n);
    } else {
      std::fprintf(stderr,
                   "capture: unusable option '%s %s'\n"
                   "usage: capture --scene NAME [--camera K] [--time MS] [--width W] [--height H] [--out FILE] "
                   "[--data DIR]\n",
                   arg.c_str(), value);
      return true;
    }
  }
  if (request.scene.empty()) {
    std::fprintf(stderr, "capture: --scene needs a name\n");
    return true;
  }
  if (!UseCaptureDataFolder(dataFolder)) {
    status = 1;
    return true;
  }
  std::string base = request.scene;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".c4e") == 0) base.resize(base.size() - 4);
  if (request.outPath.empty())
    request.outPath = base + "_cam" + std::to_string(request.camera) + "_" + std::to_string(request.timeMs) + ".png";

  RgbImage image;
  std::string error;
  if (!RenderScenePreview(request, image, error)) {
    std::fprintf(stderr, "capture: %s\n", error.c_str());
    status = 1;
    return true;
  }
  if (!WritePng(request.outPath, image, error)) {
    std::fprintf(stderr, "capture: cannot write %s\n", error.c_str());
    status = 1;
    return true;
  }
  status = 0;
  return true;
}
