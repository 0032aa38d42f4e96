/*
 * Collects the name, desktop rectangle and mode list of display 0 from SDL, or makes up a headless
 * display from the system metrics. Both paths build their modes with the same helper and pass them
 * through the same sort, so callers get one format and one order. A real display that yields no
 * usable mode is also replaced by the headless one.
 */
#include "platform/dxgi/DisplayModes.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/win32/DisplaySettings.h"
#include "platform/win32/Platform.h"

namespace dxgi {
namespace {

DXGI_MODE_DESC Mode(UINT width, UINT height, UINT numerator, UINT denominator) {
  return DXGI_MODE_DESC{width,
                        height,
                        {numerator, denominator},
                        DXGI_FORMAT_R8G8B8A8_UNORM,
                        DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE,
                        DXGI_MODE_SCALING_UNSPECIFIED};
}

// Ascending by size, then by refresh rate (compared as fractions); exact
// duplicates (SDL lists one mode per pixel format) removed.
void SortModes(std::vector<DXGI_MODE_DESC>& modes) {
  // A zero denominator counts as rate 0 instead of dividing by zero. 60000/1001 is about 59.94, so
  // it sorts before 60/1.
  auto key = [](const DXGI_MODE_DESC& m) {
    double rate = m.RefreshRate.Denominator ? double(m.RefreshRate.Numerator) / m.RefreshRate.Denominator : 0.0;
    return std::make_tuple(m.Width, m.Height, rate);
  };
  std::stable_sort(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  // std::unique drops only neighbouring duplicates, so the sort has to come first. Rates are
  // compared here as exact fractions: 60/1 and 120/2 would both stay.
  modes.erase(std::unique(modes.begin(), modes.end(),
                          [](const DXGI_MODE_DESC& a, const DXGI_MODE_DESC& b) {
                            return a.Width == b.Width && a.Height == b.Height &&
                                   a.RefreshRate.Numerator == b.RefreshRate.Numerator &&
                                   a.RefreshRate.Denominator == b.RefreshRate.Denominator;
                          }),
              modes.end());
}

std::wstring Widen(const char* text) {
  std::wstring out;
  // A null name gives an empty string. The limit of 31 leaves room for the terminator in the
  // 32-character DeviceName.
  for (const char* p = text; p && *p && out.size() < 31; ++p) out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

std::vector<DXGI_MODE_DESC> HeadlessModes(int desktopWidth, int desktopHeight) {
  static const int kSizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                                  {1280, 800},  {1280, 1024}, {1366, 768},  {1600, 900},
                                  {1920, 1080}, {2560, 1440}, {3840, 2160}};
  std::vector<DXGI_MODE_DESC> modes;
  auto add = [&](int w, int h) {
    modes.push_back(Mode(UINT(w), UINT(h), 60000, 1001));
    modes.push_back(Mode(UINT(w), UINT(h), 60, 1));
  };
  for (const auto& s : kSizes)
    if (s[0] <= desktopWidth && s[1] <= desktopHeight) add(s[0], s[1]);
  // The desktop size is added even if the table already has it; SortModes removes the repeats. For
  // 1366 x 768, five table sizes fit (1280 x 800 is too tall), so 12 modes are pushed and 10
  // remain.
  if (desktopWidth > 0 && desktopHeight > 0) add(desktopWidth, desktopHeight);
  SortModes(modes);
  return modes;
}

DisplayInfo QueryDisplay() {
  DisplayInfo info;
  // SDL's off-screen and dummy drivers stand in for a missing display; their
  // modes (0 x 0) mean nothing.
  const char* driver = platform::EnsureVideo() ? SDL_GetCurrentVideoDriver() : nullptr;
  const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  if (real && SDL_GetNumVideoDisplays() > 0) {
    info.name = Widen(SDL_GetDisplayName(0));
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    info.desktop = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
      SDL_DisplayMode mode{};
      if (SDL_GetDisplayMode(0, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
      // SDL gives whole hertz, with 0 for an unknown rate; the clamp keeps a negative value from
      // turning into a huge unsigned one.
      info.modes.push_back(Mode(UINT(mode.w), UINT(mode.h), UINT(std::max(mode.refresh_rate, 0)), 1));
    }
    SortModes(info.modes);
    // With no usable mode, control falls through and the headless values overwrite the name and
    // rectangle set above.
    if (!info.modes.empty()) return info;
  }
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  info.name = L"Headless display";
  info.desktop = RECT{0, 0, width, height};
  info.modes = HeadlessModes(width, height);
  return info;
}

}  // namespace dxgi
