/*
 * Answers screen-size queries and carries a fullscreen request from the mode change to window
 * creation. ChangeDisplaySettingsW only records the wanted size, and TakePendingFullscreen later
 * matches a new window against it. The request is used once, and a second mode change before that
 * replaces it.
 */
#include "platform/win32/DisplaySettings.h"

#include <SDL2/SDL.h>

#include "platform/win32/Platform.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowRegistry.h"

namespace {

int gHeadlessWidth = 1280;
int gHeadlessHeight = 720;

bool gPending = false;
int gPendingWidth = 0;
int gPendingHeight = 0;

}  // namespace

namespace platform {
void SetHeadlessDesktopSize(int width, int height) {
  gHeadlessWidth = width;
  gHeadlessHeight = height;
}
}  // namespace platform

int GetSystemMetrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  // The headless size also stands in when video cannot be started.
  if (platform::IsHeadless() || !platform::EnsureVideo())
    return index == SM_CXSCREEN ? gHeadlessWidth : gHeadlessHeight;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return index == SM_CXSCREEN ? mode.w : mode.h;
}

LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags) {
  if (mode == nullptr) {
    gPending = false;
    platform::win32::LeaveFullscreenEverywhere();
    return DISP_CHANGE_SUCCESSFUL;
  }
  if ((flags & CDS_FULLSCREEN) == 0) return DISP_CHANGE_FAILED;  // only the temporary change exists here
  // Both size bits must be set, since the pending request is matched on width and height alone.
  if ((mode->dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT)) != (DM_PELSWIDTH | DM_PELSHEIGHT)) return DISP_CHANGE_BADMODE;
  gPending = true;
  gPendingWidth = static_cast<int>(mode->dmPelsWidth);
  gPendingHeight = static_cast<int>(mode->dmPelsHeight);
  return DISP_CHANGE_SUCCESSFUL;
}

namespace platform::win32 {
bool TakePendingFullscreen(int x, int y, int width, int height) {
  // A window that does not match leaves the request pending for a later one.
  if (!gPending || x != 0 || y != 0 || width != gPendingWidth || height != gPendingHeight) return false;
  gPending = false;
  return true;
}
}  // namespace platform::win32
