#include <algorithm>

#include "platform/dxgi/DXGIObjects.h"

namespace dxgi {
namespace {
const IID* const kOutputInterfaces[] = {&IID_IDXGIObject, &IID_IDXGIOutput, nullptr};
}

DXGIOutput::DXGIOutput() : IDXGIOutput(kOutputInterfaces), display(QueryDisplay()) {}

}  // namespace dxgi

HRESULT IDXGIOutput::GetDesc(DXGI_OUTPUT_DESC* desc) {
  if (desc == nullptr) return E_INVALIDARG;
  const auto* self = dxgi::From<dxgi::DXGIOutput>(this);
  *desc = DXGI_OUTPUT_DESC{};
  self->display.name.copy(desc->DeviceName, 31);
  desc->DesktopCoordinates = self->display.desktop;
  desc->AttachedToDesktop = TRUE;
  desc->Rotation = DXGI_MODE_ROTATION_IDENTITY;
  return S_OK;
}

HRESULT IDXGIOutput::GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* numModes, DXGI_MODE_DESC* desc) {
  (void)flags;  // no interlaced or scaled modes exist, so every flag gives the same list
  if (numModes == nullptr) return DXGI_ERROR_INVALID_CALL;
  const auto* self = dxgi::From<dxgi::DXGIOutput>(this);
  // The display scans out 8-bit RGBA in either channel order; any other format
  // has no modes.
  UINT count = 0;
  if (format == DXGI_FORMAT_R8G8B8A8_UNORM || format == DXGI_FORMAT_B8G8R8A8_UNORM)
    count = static_cast<UINT>(self->display.modes.size());
  if (desc == nullptr) {
    *numModes = count;
    return S_OK;
  }
  UINT written = std::min(*numModes, count);
  for (UINT i = 0; i < written; ++i) {
    desc[i] = self->display.modes[i];
    desc[i].Format = format;
  }
  *numModes = written;
  return written < count ? DXGI_ERROR_MORE_DATA : S_OK;
}
