#include "scene/SceneTextures.h"

#include "gfx/TextureCache.h"

TextureLoader CacheTextureLoader(TextureCache* cache) {
  return [cache](MaterialTexture kind, const std::wstring& name, ID3D11ShaderResourceView** view) {
    if (cache == nullptr) return false;
    if (kind == MaterialTexture::Reflection) {
      const int index = cache->LoadCubeTexture(name);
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
