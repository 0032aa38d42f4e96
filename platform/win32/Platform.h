// Hooks between the win32 stand-in and the other stand-ins (dxgi, d3d11,
// bass) and the tools. Not a Windows interface: the program never includes it.
#pragma once

#include "platform/win32/WinTypes.h"

struct SDL_Window;

namespace platform {

// The SDL window behind a window handle; null for a headless window, for a
// handle that is not a live window, and for null.
SDL_Window* SdlWindowFromHwnd(HWND window);

// Headless mode (the capture tool, tests): no display server is used; windows
// are records without SDL windows and GL comes from EGL. Set before the first
// window is created. Off by default: without a display and without this switch,
// window creation fails and the program reports it as it would on Windows.
void SetHeadless(bool headless);
bool IsHeadless();

// The desktop size that GetSystemMetrics reports in headless mode (default
// 1280 x 720).
void SetHeadlessDesktopSize(int width, int height);

// Starts SDL's video subsystem once (no-op in headless mode). False when no
// display can be opened.
bool EnsureVideo();
// Why EnsureVideo failed (SDL's words); empty while it has not.
const char* VideoError();

}  // namespace platform
