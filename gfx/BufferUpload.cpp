/*
 * Copies a plain block of bytes into a dynamic buffer through WriteDiscard.
 */
#include "gfx/BufferUpload.h"

#include <cstring>

bool UploadDiscard(ID3D11DeviceContext* context, ID3D11Buffer* buffer, const void* data, std::size_t bytes) {
  return WriteDiscard(context, buffer, [&](void* mapped) { std::memcpy(mapped, data, bytes); });
}
