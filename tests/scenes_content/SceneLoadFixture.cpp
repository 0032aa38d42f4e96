#include "tests/scenes_content/SceneLoadFixture.h"

#include "platform/win32/MessageBox.h"
#include "platform/win32/Platform.h"

void GeneratedScenes::SetUp() {
  platform::SetHeadless(true);
  platform::SetMessageBoxesQuiet(true);
  ASSERT_TRUE(SUCCEEDED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                          D3D11_SDK_VERSION, &device, nullptr, &context)));
  textureCache.device = device;
  library.device = device;
  library.context = context;
  library.textureCache = &textureCache;
}

void GeneratedScenes::TearDown() {
  library.Shutdown();
  textureCache.Shutdown();
  if (context != nullptr) context->Release();
  if (device != nullptr) device->Release();
}

Scene* GeneratedScenes::Load(const std::string& file) {
  if (!library.Load(std::wstring(file.begin(), file.end()))) {
    ADD_FAILURE() << file << " does not load";
    return nullptr;
  }
  return library.scenes.back().get();
}
