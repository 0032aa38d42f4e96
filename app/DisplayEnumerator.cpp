#include "app/DisplayEnumerator.h"

#include <algorithm>
#include <memory>

#include "platform/crt/WideText.h"

namespace {

constexpr std::size_t kNarrowNameBytes = 128;

// Releases a DXGI object when the enumeration leaves, on every path.
template <class T>
struct Releaser {
  void operator()(T* object) const {
    if (object != nullptr) object->Release();
  }
};
template <class T>
using Held = std::unique_ptr<T, Releaser<T>>;

}  // namespace

bool NarrowedName(const WCHAR* name, std::wstring* result) {
  char narrow[kNarrowNameBytes];
  std::size_t converted = 0;
  if (crt::wcstombs_s(&converted, narrow, sizeof(narrow), name, kNarrowNameBytes) != 0) return false;
  result->clear();
  for (const char* c = narrow; *c != '\0'; ++c) *result += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return true;
}

void DisplayEnumerator::TakeModes(const DXGI_MODE_DESC* modes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) resolutionList.push_back({modes[i].Width, modes[i].Height});

  // One resolution listed at several refresh rates in a row shows once; the
  // same size further apart stays twice, as the list had it.
  auto same = [](const Resolution& a, const Resolution& b) { return a.width == b.width && a.height == b.height; };
  resolutionList.erase(std::unique(resolutionList.begin(), resolutionList.end(), same), resolutionList.end());
  std::stable_sort(resolutionList.begin(), resolutionList.end(), [](const Resolution& a, const Resolution& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });

  for (std::size_t i = 0; i < count; ++i) {
    const DXGI_RATIONAL& refresh = modes[i].RefreshRate;
    // A rate with denominator 0 is no rate at all (it would divide by zero):
    // such a mode does not compete, but the text is rebuilt after it as after
    // any other.
    if (refresh.Denominator != 0) {
      const std::uint32_t rate = refresh.Numerator / refresh.Denominator;
      if (rate >= highestRefresh) highestRefresh = rate;
    }
    highestRefreshText = std::to_wstring(highestRefresh);
  }
}

bool DisplayEnumerator::Enumerate() {
  IDXGIFactory1* rawFactory = nullptr;
  if (FAILED(CreateDXGIFactory1(IID_IDXGIFactory1, reinterpret_cast<void**>(&rawFactory)))) return false;
  Held<IDXGIFactory1> factory(rawFactory);

  IDXGIAdapter1* rawAdapter = nullptr;
  if (FAILED(factory->EnumAdapters1(0, &rawAdapter))) return false;
  Held<IDXGIAdapter1> adapter(rawAdapter);
  DXGI_ADAPTER_DESC1 adapterDesc{};
  if (FAILED(adapter->GetDesc1(&adapterDesc))) return false;
  if (!NarrowedName(adapterDesc.Description, &adapterName)) return false;

  IDXGIOutput* rawOutput = nullptr;
  if (FAILED(adapter->EnumOutputs(0, &rawOutput))) return false;
  Held<IDXGIOutput> output(rawOutput);
  DXGI_OUTPUT_DESC outputDesc{};
  if (FAILED(output->GetDesc(&outputDesc))) return false;
  if (!NarrowedName(outputDesc.DeviceName, &outputName)) return false;

  // Progressive modes only (flags 0): count, then fill.
  UINT count = 0;
  if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr))) return false;
  std::vector<DXGI_MODE_DESC> modes(count);
  if (count > 0 && FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes.data())))
    return false;
  TakeModes(modes.data(), count);
  return true;
}
