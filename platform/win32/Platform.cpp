#include "platform/win32/Platform.h"

#include <SDL2/SDL.h>

namespace {
bool gHeadless = false;
int gVideoState = 0;  // 0 not tried, 1 running, -1 failed
}  // namespace

namespace platform {

void SetHeadless(bool headless) { gHeadless = headless; }
bool IsHeadless() { return gHeadless; }

bool EnsureVideo() {
  if (gHeadless) return false;
  if (gVideoState == 0) {
    // Ctrl-C should reach us as a quit event, which becomes WM_CLOSE.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    gVideoState = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 ? 1 : -1;
    if (gVideoState < 0) SDL_Log("video: %s", SDL_GetError());
  }
  return gVideoState > 0;
}

}  // namespace platform
