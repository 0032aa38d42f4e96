#include "platform/win32/WindowSystemErrors.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

Display* gDisplay = nullptr;  // the connection SDL draws the window through
XErrorHandler gPrevious = nullptr;

// Xlib as SDL loaded it: SDL opens libX11 at run time, so the program links
// no X library of its own (and runs where there is none); these come from
// the copy SDL already has in the process.
struct Xlib {
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XSetIOErrorHandler) setIOErrorHandler = nullptr;
  decltype(&XGetErrorText) getErrorText = nullptr;
};
Xlib gXlib;

bool FindXlib() {
  if (gXlib.setErrorHandler != nullptr) return true;
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return false;
  Xlib found;
  found.setErrorHandler = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library, "XSetErrorHandler"));
  found.setIOErrorHandler = reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(library, "XSetIOErrorHandler"));
  found.getErrorText = reinterpret_cast<decltype(&XGetErrorText)>(dlsym(library, "XGetErrorText"));
  // The reference from RTLD_NOLOAD is kept: SDL keeps the library loaded too.
  if (found.setErrorHandler == nullptr || found.setIOErrorHandler == nullptr || found.getErrorText == nullptr)
    return false;
  gXlib = found;
  return true;
}
std::atomic<bool> gFailed{false};
std::atomic<bool> gNoticed{false};

int OnXError(Display* display, XErrorEvent* event) {
  if (display != gDisplay) return gPrevious != nullptr ? gPrevious(display, event) : 0;
  // The first error says what happened; the ones that follow (every request
  // on the vanished window fails the same way) add nothing.
  if (gFailed.exchange(true)) return 0;
  if (event->error_code == BadWindow || event->error_code == BadDrawable) {
    std::fputs("tessary: the window was closed by the system\n", stderr);
  } else {
    char text[160] = {};
    gXlib.getErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "tessary: the window system refused a request (%s)\n", text);
  }
  std::fflush(stderr);
  return 0;
}

int OnXConnectionLost(Display*) {
  // Xlib ends the process when this returns; nothing can be drawn or asked
  // any more, so end it here, without Xlib's text.
  static const char kLost[] = "tessary: the connection to the display was lost\n";
  const ssize_t ignored = write(STDERR_FILENO, kLost, sizeof kLost - 1);
  (void)ignored;
  _exit(1);
}

}  // namespace

namespace platform::win32 {

void WatchWindowSystemErrors(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  if (gDisplay == info.info.x11.display || !FindXlib()) return;
  gDisplay = info.info.x11.display;
  XErrorHandler previous = gXlib.setErrorHandler(OnXError);
  if (previous != OnXError) gPrevious = previous;
  gXlib.setIOErrorHandler(OnXConnectionLost);
}

bool WindowSystemFailed(bool* firstTime) {
  const bool failed = gFailed.load();
  if (firstTime != nullptr) *firstTime = failed && !gNoticed.exchange(true);
  return failed;
}

}  // namespace platform::win32
