#include "platform/win32/Platform.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/win32/QuitSignals.h"

namespace {
bool gHeadless = false;
int gVideoState = 0;  // 0 not tried, 1 running, -1 failed
std::string gVideoError;
}  // namespace

namespace platform {

void SetHeadless(bool headless) { gHeadless = headless; }
bool IsHeadless() { return gHeadless; }

bool EnsureVideo() {
  if (gHeadless) return false;
  if (gVideoState == 0) {
    // Ctrl-C and SIGTERM become WM_CLOSE through our own handlers, which a
    // long frame can see (SDL's would only queue an event).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    platform::win32::InstallQuitSignals();
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    gVideoState = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 ? 1 : -1;
    if (gVideoState < 0) gVideoError = SDL_GetError();
  }
  return gVideoState > 0;
}

const char* VideoError() { return gVideoError.c_str(); }

}  // namespace platform
