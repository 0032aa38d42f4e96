/*
 * Fills in the description for each kind of buffer and reports whether the device created it; on
 * success the caller owns the buffer and must release it.
 */
#include "gfx/BufferCreation.h"

#include <limits>

bool CreateVertexBuffer(ID3D11Device* device, const void* data, std::size_t bytes, bool dynamic,
                        ID3D11Buffer** buffer) {
  // ByteWidth is a 32-bit UINT: without this check 2^32 + 16 bytes would be cut to 16 by the cast.
  if (bytes == 0 || bytes > std::numeric_limits<UINT>::max()) return false;
  D3D11_BUFFER_DESC desc{};
  desc.ByteWidth = static_cast<UINT>(bytes);
  desc.Usage = dynamic ? D3D11_USAGE_DYNAMIC : D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  // A dynamic buffer must have CPU write access to be mapped with discard.
  desc.CPUAccessFlags = dynamic ? static_cast<UINT>(D3D11_CPU_ACCESS_WRITE) : 0u;
  D3D11_SUBRESOURCE_DATA initial{};
  initial.pSysMem = data;
  return SUCCEEDED(device->CreateBuffer(&desc, &initial, buffer));
}

bool CreateIndexBuffer(ID3D11Device* device, const void* data, std::size_t bytes, ID3D11Buffer** buffer) {
  if (bytes == 0 || bytes > std::numeric_limits<UINT>::max()) return false;
  D3D11_BUFFER_DESC desc{};
  desc.ByteWidth = static_cast<UINT>(bytes);
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_INDEX_BUFFER;
  D3D11_SUBRESOURCE_DATA initial{};
  initial.pSysMem = data;
  return SUCCEEDED(device->CreateBuffer(&desc, &initial, buffer));
}

bool CreateDynamicConstantBuffer(ID3D11Device* device, UINT bytes, ID3D11Buffer** buffer) {
  D3D11_BUFFER_DESC desc{};
  // Direct3D 11 requires a constant buffer's size to be a multiple of 16; it is not rounded up
  // here.
  desc.ByteWidth = bytes;
  desc.Usage = D3D11_USAGE_DYNAMIC;
  desc.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  return SUCCEEDED(device->CreateBuffer(&desc, nullptr, buffer));
}
