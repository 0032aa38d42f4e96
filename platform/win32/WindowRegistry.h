// Internal to the win32 stand-in: the live windows and registered classes.
#pragma once

#include <string>

#include "platform/win32/Messages.h"

struct SDL_Window;

namespace platform::win32 {

struct WindowRecord {
  std::wstring className;
  WNDPROC procedure = nullptr;
  SDL_Window* sdl = nullptr;  // null for a headless window
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
};

// The live window behind a handle, or null.
WindowRecord* FindWindowRecord(HWND window);
// The live window for an SDL window id, or null.
HWND WindowFromSdlId(std::uint32_t sdlWindowId);

}  // namespace platform::win32

namespace platform::win32 {
// Returns every fullscreen window to the desktop mode.
void LeaveFullscreenEverywhere();
}  // namespace platform::win32
