// The concrete DXGI objects behind the interfaces of DXGI.h.
#pragma once

#include <string>

#include "platform/dxgi/DXGI.h"
#include "platform/dxgi/DisplayModes.h"

namespace dxgi {

class DXGIFactory final : public IDXGIFactory1 {
 public:
  DXGIFactory();
};

// The one adapter: the OpenGL renderer.
class DXGIAdapter final : public IDXGIAdapter1 {
 public:
  explicit DXGIAdapter(const std::string& renderer);
  std::wstring description;  // at most 127 characters
};

// The one output of the adapter: display 0, or the headless display.
class DXGIOutput final : public IDXGIOutput {
 public:
  DXGIOutput();
  DisplayInfo display;
};

template <class T>
T* From(IUnknown* object) {
  return static_cast<T*>(object);
}

}  // namespace dxgi
