/*
 * Implements the Win32 window calls on top of SDL, with one map of registered classes and one of
 * live windows. A class must be registered before CreateWindowExW can find it; the new record
 * copies the class's procedure, and its address becomes the handle. Later calls look the handle up
 * again and act on the SDL window if the record has one. Headless windows go through the same
 * paths with a null SDL pointer, so position, size and fullscreen state live in the record.
 */
#include "platform/win32/Window.h"

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/win32/DisplaySettings.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Utf8.h"
#include "platform/win32/WindowRegistry.h"
#include "platform/win32/WindowSystemErrors.h"

namespace {

using platform::win32::WindowRecord;

// A map keeps its nodes in place as it grows, which RegisterClassExW needs: a stored class points
// at its own key's characters.
std::map<std::wstring, WNDCLASSEXW>& Classes() {
  static std::map<std::wstring, WNDCLASSEXW> classes;
  return classes;
}

// Owned records; a handle is the record's address, checked against this map
// before use, so a stale handle is simply not a window.
std::map<HWND, std::unique_ptr<WindowRecord>>& Windows() {
  static std::map<HWND, std::unique_ptr<WindowRecord>> windows;
  return windows;
}

// Counts shows minus hides; the cursor is visible from 0 upwards.
int gCursorCounter = 0;
std::wstring gLastWindowError;

// Widens byte by byte. Going through unsigned char keeps bytes from 0x80 up from turning negative
// where char is signed. Null gives an empty string.
std::wstring Widened(const char* text) {
  std::wstring wide;
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return wide;
}

// The name of the display the window system was asked for.
std::wstring DisplayName() {
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') return Widened(driver) + L" display";
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0'))
    return L"display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return L"display";
}


// Class names may be atoms (small integers) on Windows; the program uses
// strings, so an atom is refused rather than misread.
bool ClassKey(LPCWSTR name, std::wstring& key) {
  // An atom is a number below 0x10000 carried in the pointer. It must be caught before the
  // assignment below, which reads the pointer as a string.
  if (name == nullptr || (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0) return false;
  key = name;
  return true;
}

// On X11 this tries a real mode change to the closest mode on display 0. Success returns early;
// other drivers, and a refused change, go on to the desktop-sized fallback.
void EnterFullscreen(WindowRecord& record) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool modeChange = driver != nullptr && std::string(driver) == "x11";
  if (modeChange) {
    SDL_DisplayMode wanted{};
    wanted.w = record.width;
    wanted.h = record.height;
    SDL_DisplayMode closest{};
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr) SDL_SetWindowDisplayMode(record.sdl, &closest);
    if (SDL_SetWindowFullscreen(record.sdl, SDL_WINDOW_FULLSCREEN) == 0) return;
  }
  // No real mode change (Wayland, or refused): fill the desktop; the swap chain
  // scales the back buffer with its aspect kept.
  SDL_SetWindowFullscreen(record.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

namespace platform::win32 {

// The handle is only compared as a key, never dereferenced, so null or a destroyed window's handle
// can be passed.
WindowRecord* FindWindowRecord(HWND window) {
  auto it = Windows().find(window);
  return it == Windows().end() ? nullptr : it->second.get();
}

HWND WindowFromSdlId(std::uint32_t sdlWindowId) {
  for (auto& [handle, record] : Windows())
    if (record->sdl != nullptr && SDL_GetWindowID(record->sdl) == sdlWindowId) return handle;
  return nullptr;
}

// Also clears the flag on each record, so a later ShowWindow does not enter fullscreen again.
void LeaveFullscreenEverywhere() {
  for (auto& [handle, record] : Windows()) {
    if (record->fullscreen && record->sdl != nullptr) SDL_SetWindowFullscreen(record->sdl, 0);
    record->fullscreen = false;
  }
}

}  // namespace platform::win32

namespace platform {

SDL_Window* SdlWindowFromHwnd(HWND window) {
  WindowRecord* record = win32::FindWindowRecord(window);
  return record == nullptr ? nullptr : record->sdl;
}

const std::wstring& LastWindowError() { return gLastWindowError; }

bool WindowLostToTheSystem() { return win32::WindowSystemFailed(); }

int LiveWindowCount() { return static_cast<int>(Windows().size()); }
int RegisteredClassCount() { return static_cast<int>(Classes().size()); }
bool CursorVisible() { return gCursorCounter >= 0; }
int CursorCounter() { return gCursorCounter; }

// Reports the size held in the record without asking SDL. Either output pointer may be null.
bool WindowSize(HWND window, int* width, int* height) {
  WindowRecord* record = win32::FindWindowRecord(window);
  if (record == nullptr) return false;
  if (width != nullptr) *width = record->width;
  if (height != nullptr) *height = record->height;
  return true;
}

}  // namespace platform

// Returns 0 for a wrong cbSize, a missing procedure, an atom as name or a name already registered.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  std::wstring key;
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) || windowClass->lpfnWndProc == nullptr ||
      !ClassKey(windowClass->lpszClassName, key) || Classes().count(key) != 0)
    return 0;
  WNDCLASSEXW stored = *windowClass;
  auto it = Classes().emplace(key, stored).first;
  // Points the stored name at the map's own key, because the caller's string may not outlive this
  // call.
  it->second.lpszClassName = it->first.c_str();
  // The first class registered gets 0xC001, as the count already includes it.
  return static_cast<ATOM>(0xC000 + Classes().size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  std::wstring key;
  if (!ClassKey(className, key)) return FALSE;
  auto it = Classes().find(key);
  if (it == Classes().end()) return FALSE;
  for (auto& [handle, record] : Windows())
    if (record->className == key) return FALSE;  // a window of the class still exists
  Classes().erase(it);
  return TRUE;
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD, int x, int y, int width, int height, HWND,
                     HMENU, HINSTANCE, LPVOID) {
  std::wstring key;
  if (!ClassKey(className, key)) return nullptr;
  auto cls = Classes().find(key);
  if (cls == Classes().end()) return nullptr;

  // Replaces both dimensions even if only one is unset: 800 x 0 takes the whole desktop size. This
  // comes before the record is filled and the pending fullscreen is asked for, so both see the
  // final size.
  if (width <= 0 || height <= 0) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
  }

  auto record = std::make_unique<WindowRecord>();
  record->className = key;
  record->procedure = cls->second.lpfnWndProc;
  record->x = x;
  record->y = y;
  record->width = width;
  record->height = height;
  record->fullscreen = platform::win32::TakePendingFullscreen(x, y, width, height);

  gLastWindowError.clear();
  if (!platform::IsHeadless()) {
    if (!platform::EnsureVideo()) {
      gLastWindowError = L"cannot reach the " + DisplayName() + L": " + Widened(platform::VideoError());
      return nullptr;
    }
    record->sdl = SDL_CreateWindow(platform::Utf8FromWide(windowName).c_str(), x, y, width, height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN |
                                       SDL_WINDOW_ALLOW_HIGHDPI);
    if (record->sdl == nullptr) {
      gLastWindowError = Widened(SDL_GetError());
      return nullptr;
    }
    platform::win32::WatchWindowSystemErrors(record->sdl);
  }
  // The handle is read before the move empties the pointer. Moving the unique_ptr leaves the
  // record where it is, so the address stays valid as the key.
  HWND handle = reinterpret_cast<HWND>(record.get());
  Windows().emplace(handle, std::move(record));
  return handle;
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* record = platform::win32::FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  // The procedure runs while the record is still in the map, so calls it makes with this handle
  // still find the window.
  if (record->procedure != nullptr) record->procedure(window, WM_DESTROY, 0, 0);
  record = platform::win32::FindWindowRecord(window);  // the procedure may not destroy it, but be safe
  if (record == nullptr) return TRUE;
  if (record->sdl != nullptr) SDL_DestroyWindow(record->sdl);
  // Frees the record, so its SDL window has to be destroyed first and `record` must not be used
  // afterwards.
  Windows().erase(window);
  return TRUE;
}

// The result tells whether the handle is live, not whether the window was visible before. Any
// command except SW_HIDE shows the window.
BOOL ShowWindow(HWND window, int command) {
  WindowRecord* record = platform::win32::FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  if (record->sdl == nullptr) return TRUE;
  if (command == SW_HIDE) {
    SDL_HideWindow(record->sdl);
  } else {
    SDL_ShowWindow(record->sdl);
    // Fullscreen chosen at creation or by SetWindowPos is applied here, once the window is shown.
    if (record->fullscreen) EnterFullscreen(*record);
  }
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  WindowRecord* record = platform::win32::FindWindowRecord(window);
  if (record == nullptr || width <= 0 || height <= 0 || (flags & ~SWP_NOZORDER) != 0) return FALSE;
  // With a 1280 x 720 desktop, only the rectangle 0, 0, 1280, 720 fills; the same size at x = 1 is
  // an ordinary window.
  const bool fill = x == 0 && y == 0 && width == GetSystemMetrics(SM_CXSCREEN) && height == GetSystemMetrics(SM_CYSCREEN);
  if (record->sdl != nullptr) {
    if (fill) {
      // Returns before the record changes, so a refused request leaves the old geometry and flag
      // in place.
      if (SDL_SetWindowFullscreen(record->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return FALSE;
    } else {
      if (record->fullscreen) SDL_SetWindowFullscreen(record->sdl, 0);
      SDL_SetWindowSize(record->sdl, width, height);
      SDL_SetWindowPosition(record->sdl, x, y);
    }
  }
  // Headless windows reach this too, so the record follows the request even with no SDL window to
  // move.
  record->fullscreen = fill;
  record->x = x;
  record->y = y;
  record->width = width;
  record->height = height;
  return TRUE;
}

BOOL SetForegroundWindow(HWND window) {
  WindowRecord* record = platform::win32::FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  if (record->sdl != nullptr) SDL_RaiseWindow(record->sdl);
  return TRUE;
}

// Returns null in every case, so the result names no previous focus holder and cannot signal
// failure.
HWND SetFocus(HWND window) {
  WindowRecord* record = platform::win32::FindWindowRecord(window);
  if (record != nullptr && record->sdl != nullptr) SDL_SetWindowInputFocus(record->sdl);
  return nullptr;
}

// Calls nest: from 0, two hides give -2, and two shows are needed before the cursor appears again.
int ShowCursor(BOOL show) {
  gCursorCounter += show ? 1 : -1;
  // The counter moves even when SDL video is not running; SDL is told only when it is.
  if (!platform::IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0)
    SDL_ShowCursor(gCursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return gCursorCounter;
}
