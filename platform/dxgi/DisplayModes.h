// The display behind DXGI's one output: its name, desktop rectangle and modes,
// from SDL when a display exists, else the headless stand-ins (see DXGI.h).
#pragma once

#include <string>
#include <vector>

#include "platform/dxgi/DXGI.h"

namespace dxgi {

struct DisplayInfo {
  std::wstring name;  // at most 31 characters
  RECT desktop{};
  std::vector<DXGI_MODE_DESC> modes;  // R8G8B8A8_UNORM, ascending, no duplicates
};

DisplayInfo QueryDisplay();

// The sizes of the headless list around a desktop of the given size.
std::vector<DXGI_MODE_DESC> HeadlessModes(int desktopWidth, int desktopHeight);

}  // namespace dxgi
