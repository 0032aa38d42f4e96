// The per-draw and per-frame write into a dynamic buffer: map with discard,
// fill, unmap. A failed map writes nothing and says so (false); the buffer
// keeps what it held, and each caller decides whether that ends its draw.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/d3d11/D3D11.h"

// Maps `buffer` for a write-discard, hands the mapped memory to `write` and
// unmaps. On a failed map `write` is not called, so work it does (a count, a
// draw from the random sequence) happens only when it reaches the buffer.
template <typename Write>
bool WriteDiscard(ID3D11DeviceContext* context, ID3D11Buffer* buffer, Write&& write) {
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return false;
  write(mapped.pData);
  context->Unmap(buffer, 0);
  return true;
}

// Copies `bytes` bytes of `data` into `buffer`.
bool UploadDiscard(ID3D11DeviceContext* context, ID3D11Buffer* buffer, const void* data, std::size_t bytes);

// Copies one constant block, the whole of it, into `buffer`.
template <typename Block>
bool UploadDiscard(ID3D11DeviceContext* context, ID3D11Buffer* buffer, const Block& block) {
  static_assert(std::is_trivially_copyable_v<Block> && !std::is_pointer_v<Block>, "a block is copied byte for byte");
  return UploadDiscard(context, buffer, &block, sizeof(block));
}
