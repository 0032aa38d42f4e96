/*
 * Ties the scene reader to the shared texture cache: one loader has the cache load a picture and
 * passes its view back, while the other runs the same reader just to collect the names it asks
 * for.
 */
#include "scene/SceneTextures.h"

#include "gfx/TextureCache.h"
#include "scene/C4eFormat.h"
#include "scene/DataFile.h"
#include "scene/Scene.h"

TextureLoader CacheTextureLoader(TextureCache* cache) {
  return [cache](MaterialTexture kind, const std::wstring& name, ID3D11ShaderResourceView** view) {
    if (cache == nullptr) return false;
    if (kind == MaterialTexture::Reflection) {
      const int index = cache->LoadCubeTexture(name);
      // A negative index means the load failed; it is caught before the cast, which would turn -1
      // into a huge index.
      if (index < 0) return false;
      *view = cache->GetCubeTexture(static_cast<unsigned>(index));
      return true;
    }
    const int index = cache->LoadTexture(name);
    if (index < 0) return false;
    *view = cache->GetTexture(static_cast<unsigned>(index));
    return true;
  };
}

std::vector<std::wstring> SceneTextureNames(const std::wstring& sceneFile) {
  std::vector<std::wstring> names;
  DataFile file;
  if (!file.Open(sceneFile, c4e::kMaxSceneFileBytes)) return names;
  Scene scene;
  std::vector<std::wstring> messages;
  ReadC4eScene(file.Data(), file.Size(), scene,
               [&names](MaterialTexture, const std::wstring& name, ID3D11ShaderResourceView**) {
                 // Reports success without setting a view, so the scene parsed here is not fit to
                 // draw.
                 names.push_back(name);
                 return true;
               },
               messages);
  return names;
}
