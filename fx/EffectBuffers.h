// The buffer chores the effects share: vertex buffers created from a block of
// records, and the per-frame upload into a dynamic buffer (and, through
// gfx/ReleaseAndClear.h, the release of what they own).
#pragma once

#include <cstddef>

#include "gfx/ReleaseAndClear.h"
#include "platform/d3d11/D3D11.h"

// A vertex buffer of `bytes` bytes holding `data`: dynamic with CPU write
// access (refilled every frame) or default usage (never changed).
bool CreateVertexBuffer(ID3D11Device* device, const void* data, std::size_t bytes, bool dynamic,
                        ID3D11Buffer** buffer);

// An index buffer of `bytes` bytes holding `data`, default usage.
bool CreateIndexBuffer(ID3D11Device* device, const void* data, std::size_t bytes, ID3D11Buffer** buffer);

// Copies `bytes` bytes into `buffer` through a write-discard map. A failed map
// skips the upload (false); the buffer keeps last frame's data.
bool UploadDiscard(ID3D11DeviceContext* context, ID3D11Buffer* buffer, const void* data, std::size_t bytes);
