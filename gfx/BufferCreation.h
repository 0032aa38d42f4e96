// The buffers every wrapper and effect creates: vertex and index buffers from
// a block of records, and the dynamic constant buffers refilled per draw.
#pragma once

#include <cstddef>

#include "platform/d3d11/D3D11.h"

// A vertex buffer of `bytes` bytes holding `data`: dynamic with CPU write
// access (refilled every frame) or default usage (never changed). No bytes,
// or more than a buffer can hold, is refused (false).
bool CreateVertexBuffer(ID3D11Device* device, const void* data, std::size_t bytes, bool dynamic,
                        ID3D11Buffer** buffer);

// An index buffer of `bytes` bytes holding `data`, default usage; refused as
// a vertex buffer is.
bool CreateIndexBuffer(ID3D11Device* device, const void* data, std::size_t bytes, ID3D11Buffer** buffer);

// A constant buffer of `bytes` bytes, dynamic with CPU write access and no
// initial data: filled through UploadDiscard before each use.
bool CreateDynamicConstantBuffer(ID3D11Device* device, UINT bytes, ID3D11Buffer** buffer);
