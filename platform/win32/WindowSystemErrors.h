// Internal to the win32 stand-in: the X server's errors about the program's
// window. Xlib's own handler prints a request dump and exits the process at
// once; ours says in one line what happened, notes the window as lost and
// lets the program end as from any failure (the message queue turns the loss
// into a close request, the program ends with status 1). A lost connection to
// the display cannot be survived: one line, then the process ends (status 1).
#pragma once

struct SDL_Window;

namespace platform::win32 {

// Takes the X errors of the connection `window` is drawn through (a no-op on
// other video drivers). Errors of other connections (the dialog's GTK) go to
// the handler that was there before.
void WatchWindowSystemErrors(SDL_Window* window);

// True once an X error has come for the watched connection; the first
// caller after that gets `firstTime` true.
bool WindowSystemFailed(bool* firstTime = nullptr);

}  // namespace platform::win32
