#include "platform/win32/Platform.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/win32/QuitSignals.h"

namespace {
bool gHeadless = false;
int gVideoState = 0;  // 0 not tried, 1 running, -1 failed
std::string gVideoError;

bool DrawsNowhere(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked == nullptr || name != asked;
}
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
    // An EGL window context on X11 too: split draws share it with EGL
    // worker contexts, which a GLX context cannot. The variable still wins.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    gVideoState = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 ? 1 : -1;
    if (gVideoState < 0) {
      gVideoError = SDL_GetError();
    } else if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
      // Without a display SDL falls back to drivers that show nothing: the
      // show would run unseen. Only asked for by name do they count.
      gVideoError = std::string("no X11 or Wayland display answered (SDL fell back to its ") +
                    SDL_GetCurrentVideoDriver() + " driver)";
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      gVideoState = -1;
    }
  }
  return gVideoState > 0;
}

const char* VideoError() { return gVideoError.c_str(); }

}  // namespace platform
