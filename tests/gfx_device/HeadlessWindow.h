// A headless window (a record without an SDL window) for the graphics device.
#pragma once

#include "platform/win32/Platform.h"
#include "platform/win32/Windows.h"

namespace gfxtest {

// Switches the platform to headless, registers a window class and holds one popup window of the
// given size for as long as the object lives.
class HeadlessWindow {
 public:
  HeadlessWindow(int width, int height) {
    platform::SetHeadless(true);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"GfxDeviceTest";
    RegisterClassExW(&wc);
    handle = CreateWindowExW(0, L"GfxDeviceTest", L"Tessary", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                             nullptr, nullptr);
  }
  ~HeadlessWindow() {
    // The window goes first, because Win32 does not unregister a class that still has windows.
    if (handle) DestroyWindow(handle);
    UnregisterClassW(L"GfxDeviceTest", nullptr);
  }
  // A copy would destroy the same handle twice.
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;
  HWND handle = nullptr;
};

}  // namespace gfxtest
