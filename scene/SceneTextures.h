// The texture loads of the scene reader, through the shared texture cache:
// 2D pictures for the colour, normal, luminance and environment channels, a
// cube map for reflections. Names are looked up under the data folder by the
// cache, which refuses names that reach outside it.
#pragma once

#include "scene/C4eReader.h"

class TextureCache;

// A loader on `cache`; with a null cache every load fails.
TextureLoader CacheTextureLoader(TextureCache* cache);
