// ID3D10Blob (also ID3DBlob): a reference-counted byte buffer, the container
// for compiled shader code and compiler messages. One implementation, so a
// concrete class; it is created with a count of 1 and frees itself when
// Release brings the count to 0.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/WinTypes.h"

class ID3D10Blob {
 public:
  ULONG AddRef();
  ULONG Release();
  LPVOID GetBufferPointer() { return bytes.data(); }
  SIZE_T GetBufferSize() const { return bytes.size(); }

  // Not part of the interface: how the stand-ins fill a blob.
  static ID3D10Blob* Create(const void* data, SIZE_T size);

 private:
  ID3D10Blob() = default;
  ~ID3D10Blob() = default;
  std::vector<std::uint8_t> bytes;
  ULONG refCount = 1;
};

using ID3DBlob = ID3D10Blob;
using LPD3D10BLOB = ID3D10Blob*;
using LPD3DBLOB = ID3D10Blob*;

// A zero-filled blob of `size` bytes.
HRESULT D3D10CreateBlob(SIZE_T size, ID3D10Blob** ppBuffer);
