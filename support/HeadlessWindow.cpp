/*
 * Makes a bare window of a private class that leaves its messages to the system's default
 * handling; registered_ records whether there is a class to remove.
 */
#include "support/HeadlessWindow.h"

#include "platform/win32/Platform.h"
#include "platform/win32/Windows.h"

namespace {

constexpr const wchar_t* kClassName = L"TessaryHeadless";

LRESULT HeadlessWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND HeadlessWindow::Create(int width, int height) {
  platform::SetHeadless(true);
  platform::SetMessageBoxesQuiet(true);
  if (!registered_) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = HeadlessWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    registered_ = RegisterClassExW(&windowClass) != 0;
  }
  // WS_POPUP has no border or title bar, so the client area is the full width x height.
  window = CreateWindowExW(0, kClassName, L"Tessary", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  return window;
}

void HeadlessWindow::Destroy() {
  // The window goes first: a class cannot be unregistered while a window of it exists.
  if (window != nullptr) DestroyWindow(window);
  window = nullptr;
  if (registered_) UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
  registered_ = false;
}
