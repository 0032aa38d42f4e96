/*
 * Creates vertex and index buffers from a block of the caller's memory, and refills dynamic ones
 * by mapping them. A refused size or a failed call comes back as false.
 */
#include "fx/EffectBuffers.h"

#include <cstring>
#include <limits>

bool CreateVertexBuffer(ID3D11Device* device, const void* data, std::size_t bytes, bool dynamic,
                        ID3D11Buffer** buffer) {
  // ByteWidth is a 32-bit UINT, so a larger size would be cut by the cast below; Direct3D also
  // refuses an empty buffer.
  if (bytes == 0 || bytes > std::numeric_limits<UINT>::max()) return false;
  D3D11_BUFFER_DESC desc{};
  desc.ByteWidth = static_cast<UINT>(bytes);
  desc.Usage = dynamic ? D3D11_USAGE_DYNAMIC : D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  desc.CPUAccessFlags = dynamic ? static_cast<UINT>(D3D11_CPU_ACCESS_WRITE) : 0u;
  D3D11_SUBRESOURCE_DATA initial{};
  initial.pSysMem = data;
  return device->CreateBuffer(&desc, &initial, buffer) >= 0;
}

bool CreateIndexBuffer(ID3D11Device* device, const void* data, std::size_t bytes, ID3D11Buffer** buffer) {
  if (bytes == 0 || bytes > std::numeric_limits<UINT>::max()) return false;
  D3D11_BUFFER_DESC desc{};
  desc.ByteWidth = static_cast<UINT>(bytes);
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_INDEX_BUFFER;
  D3D11_SUBRESOURCE_DATA initial{};
  initial.pSysMem = data;
  return device->CreateBuffer(&desc, &initial, buffer) >= 0;
}

bool UploadDiscard(ID3D11DeviceContext* context, ID3D11Buffer* buffer, const void* data, std::size_t bytes) {
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // Discard needs a dynamic buffer and leaves its old contents undefined, so the copy must cover
  // everything the next draw reads.
  if (context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped) < 0) return false;
  std::memcpy(mapped.pData, data, bytes);
  context->Unmap(buffer, 0);
  return true;
}
