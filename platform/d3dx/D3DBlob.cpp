#include "platform/d3dx/D3DBlob.h"

#include <cstring>
#include <new>

ULONG ID3D10Blob::AddRef() { return ++refCount; }

ULONG ID3D10Blob::Release() {
  const ULONG left = --refCount;
  if (left == 0) delete this;
  return left;
}

ID3D10Blob* ID3D10Blob::Create(const void* data, SIZE_T size) {
  ID3D10Blob* blob = new (std::nothrow) ID3D10Blob();
  if (blob == nullptr) return nullptr;
  blob->bytes.resize(size);
  if (size > 0 && data != nullptr) std::memcpy(blob->bytes.data(), data, size);
  return blob;
}

HRESULT D3D10CreateBlob(SIZE_T size, ID3D10Blob** ppBuffer) {
  if (ppBuffer == nullptr) return E_INVALIDARG;
  *ppBuffer = ID3D10Blob::Create(nullptr, size);
  return *ppBuffer != nullptr ? S_OK : E_OUTOFMEMORY;
}
