// A start-up step that fails must say why. The loaders and the shader
// compiler show their own message boxes; for every other step (a sprite, a
// render texture, the swarm's buffers) this shows one, naming the step and,
// when the graphics layer refused a call on the way, that call and its
// reason. A step whose failure was already shown gets no second box.
#pragma once

#include <string>

#include "platform/win32/WinTypes.h"

class StartupFailure {
 public:
  // Notes what has been said so far; construct before the steps run.
  explicit StartupFailure(HWND window);

  // Shows `what` (plus the refused call, if any) unless a message box has
  // appeared since construction. Always returns false, for `return Report(...)`.
  bool Report(const std::wstring& what, const wchar_t* caption = L"Error") const;

 private:
  HWND window_;
  int messagesAtStart_;
  unsigned graphicsFailuresAtStart_;
};
