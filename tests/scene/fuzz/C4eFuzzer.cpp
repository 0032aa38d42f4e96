// libFuzzer target: any bytes through the c4e reader and everything the loader
// and one playback frame do with what it accepts, without a GPU. A crash, a
// sanitizer report, a hang or an allocation beyond the input's size is a bug.
#include <cstddef>
#include <cstdint>

#include "platform/win32/Clock.h"
#include "scene/C4eReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Scene scene;
  std::vector<std::wstring> messages;
  const TextureLoader loader = [](MaterialTexture, const std::wstring& name, ID3D11ShaderResourceView** view) {
    *view = nullptr;
    return !name.empty() && name[0] != L'!';
  };
  if (!ReadC4eScene(data, size, scene, loader, messages)) return 0;
  scene.LinkMaterials();
  scene.SortTransparentLast();
  for (auto& object : scene.polyobjects)
    if (!object->isNull) object->BuildMesh(nullptr, nullptr);
  scene.ComputeDuration();
  platform::SetVirtualClockMilliseconds(1000);
  scene.RestartClock();
  const std::int64_t times[] = {0, 17, scene.duration / 2, scene.duration + 5};
  for (std::int64_t t : times) {
    platform::SetVirtualClockMilliseconds(1000 + t);
    scene.Update();
  }
  return 0;
}
