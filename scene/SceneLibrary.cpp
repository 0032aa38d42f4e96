/*
 * Loads one scene at a time: read the file, link materials, sort, create buffers, compute the
 * duration, then append. The local unique_ptr owns the scene until that last step, so a rejected
 * file leaves the list untouched and its half-built scene is destroyed on return.
 */
#include "scene/SceneLibrary.h"

#include <cstdio>

#include "platform/win32/MessageBox.h"
#include "platform/win32/Utf8.h"
#include "scene/C4eFormat.h"
#include "scene/C4eReader.h"
#include "scene/DataFile.h"
#include "scene/SceneTextures.h"

bool SceneLibrary::Load(const std::wstring& name) {
  auto scene = std::make_unique<Scene>();
  currentScene = scene.get();
  fileName = name;

  std::vector<std::wstring> messages;
  DataFile file;
  bool read = false;
  if (!file.Open(fileName, c4e::kMaxSceneFileBytes))
    messages.push_back(file.WithReason(c4e::kMsgOpenFile));
  else
    read = ReadC4eScene(file.Data(), file.Size(), *scene, CacheTextureLoader(textureCache), messages);
  file.Close();
  // Cleared on both outcomes: a rejected scene dies on return and would leave this pointer
  // dangling.
  currentScene = nullptr;
  if (!read) {
    for (const std::wstring& message : messages)
      MessageBoxW(window, message.c_str(), fileName.c_str(), MB_OK | MB_ICONERROR);
    return false;
  }

  // Linking must precede the sort, which reads each object's material to find the transparent
  // ones.
  scene->LinkMaterials();
  scene->SortTransparentLast();
  for (auto& object : scene->polyobjects) {
    if (object->isNull) continue;
    // Totals also count objects whose buffers fail below.
    scene->totalVertices += object->vertexCount;
    scene->totalFaces += object->faceCount;
    // A failed buffer creation leaves the object without buffers; drawing
    // skips it and the load still succeeds, with a line saying which.
    if (!object->BuildMesh(device, context) && object->faceCount > 0)
      std::fprintf(stderr, "%s: object %zu: its vertex buffers could not be created; it is not drawn\n",
                   platform::Utf8FromWide(fileName.c_str()).c_str(),
                   static_cast<std::size_t>(&object - scene->polyobjects.data()));
  }
  scene->ComputeDuration();
  scenes.push_back(std::move(scene));
  return true;
}

void SceneLibrary::Shutdown() {
  scenes.clear();
  currentScene = nullptr;
}
