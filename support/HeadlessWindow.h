// The window the show draws into when there is no display: headless mode, a
// window class of its own and one window of the show's size. The capture
// tool, the show's tests and its benchmarks all start the show on one.
#pragma once

#include "platform/win32/WinTypes.h"

class HeadlessWindow {
 public:
  // Turns on headless mode and quiet message boxes (messages still reach
  // standard error), registers the class and creates the window. Null on
  // failure.
  HWND Create(int width, int height);
  // Destroys the window and unregisters the class; safe to call again.
  void Destroy();
  ~HeadlessWindow() { Destroy(); }

  HWND window = nullptr;

 private:
  bool registered_ = false;
};
