// Display settings and screen metrics: the desktop size, and the display-mode
// change that fullscreen asks for.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

constexpr DWORD DM_BITSPERPEL = 0x00040000u;
constexpr DWORD DM_PELSWIDTH = 0x00080000u;
constexpr DWORD DM_PELSHEIGHT = 0x00100000u;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000u;

constexpr DWORD CDS_FULLSCREEN = 0x00000004u;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;

// The members the program fills; the rest of the Windows record has no meaning
// here.
struct DEVMODEW {
  WCHAR dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
};

int GetSystemMetrics(int index);

// With a mode and CDS_FULLSCREEN: the next window created at (0, 0) with the
// mode's size goes fullscreen in that mode when it is shown (a real mode change
// where the display server allows it, else the desktop filled). With null:
// every fullscreen window returns to the desktop mode.
LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags);

namespace platform::win32 {
// Consumed by window creation: true (and the size) when a fullscreen mode is
// pending for a window at (0, 0) of that size.
bool TakePendingFullscreen(int x, int y, int width, int height);
}  // namespace platform::win32
