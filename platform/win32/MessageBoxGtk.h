// Internal to the message box: its GTK window. The box belongs to the program's
// window (above it in the stacking order, also when that window is fullscreen)
// and takes the keyboard focus when it appears, also on an X display without a
// window manager, where no one else would raise or focus it.
#pragma once

#include <string>

struct SDL_Window;

namespace platform::win32 {

enum class MessageBoxIcon { Information, Warning, Error };

// Shows the box with one OK button until the button, Enter, Escape, its close
// button or a quit signal ends it (the signal stays pending for the program's
// message loop). `owner` is the SDL window it belongs to, or null. False, with
// nothing shown, when GTK cannot open the display.
bool RunGtkMessageBox(SDL_Window* owner, const std::string& caption, const std::string& text, MessageBoxIcon icon);

}  // namespace platform::win32
