/*
 * Describes the one adapter, using the renderer string given at construction as its description,
 * and hands out its single output.
 */
#include <cstring>

#include "platform/dxgi/DXGIObjects.h"

namespace dxgi {
namespace {
const IID* const kAdapterInterfaces[] = {&IID_IDXGIObject, &IID_IDXGIAdapter, &IID_IDXGIAdapter1, nullptr};
}

DXGIAdapter::DXGIAdapter(const std::string& renderer) : IDXGIAdapter1(kAdapterInterfaces) {
  for (char c : renderer) {
    // Stopping at 127 leaves the last of the 128 wide characters in Description for the
    // terminator.
    if (description.size() == 127) break;
    description += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
}

}  // namespace dxgi

HRESULT IDXGIAdapter::EnumOutputs(UINT index, IDXGIOutput** output) {
  if (output == nullptr) return DXGI_ERROR_INVALID_CALL;
  *output = nullptr;
  if (index != 0) return DXGI_ERROR_NOT_FOUND;
  *output = new dxgi::DXGIOutput();
  return S_OK;
}

HRESULT IDXGIAdapter::GetDesc(DXGI_ADAPTER_DESC* desc) {
  if (desc == nullptr) return E_INVALIDARG;
  DXGI_ADAPTER_DESC1 full;
  static_cast<IDXGIAdapter1*>(this)->GetDesc1(&full);
  // DXGI_ADAPTER_DESC1 starts with the fields of DXGI_ADAPTER_DESC and adds Flags at the end, so
  // the shorter struct is a plain prefix.
  std::memcpy(desc, &full, sizeof(*desc));
  return S_OK;
}

HRESULT IDXGIAdapter1::GetDesc1(DXGI_ADAPTER_DESC1* desc) {
  if (desc == nullptr) return E_INVALIDARG;
  const auto* self = dxgi::From<dxgi::DXGIAdapter>(this);
  *desc = DXGI_ADAPTER_DESC1{};
  // copy() writes no terminator; the zeroed struct supplies it.
  self->description.copy(desc->Description, 127);
  desc->SharedSystemMemory = SIZE_T(512) << 20;  // software rendering uses system memory
  return S_OK;
}
