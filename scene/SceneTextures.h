// The texture loads of the scene reader, through the shared texture cache:
// 2D pictures for the colour, normal, luminance and environment channels, a
// cube map for reflections. Names are looked up under the data folder by the
// cache, which refuses names that reach outside it.
#pragma once

#include <string>
#include <vector>

#include "scene/C4eReader.h"

class TextureCache;

// A loader on `cache`; with a null cache every load fails.
TextureLoader CacheTextureLoader(TextureCache* cache);

// The pictures the scene file `sceneFile` has the cache load, in load order
// (reflection names as rewritten); what it names before a read error stops
// it. Reads the whole file without a device and reports nothing, so it may run
// on any thread ahead of the real load.
std::vector<std::wstring> SceneTextureNames(const std::wstring& sceneFile);
