/*
 * Compares message and failure counts taken at construction with the current ones, to decide
 * whether a box is shown and whether it quotes the last refused call.
 */
#include "demo/StartupFailure.h"

#include "platform/d3d11/D3D11Log.h"
#include "platform/win32/MessageBox.h"

StartupFailure::StartupFailure(HWND window)
    : window_(window),
      messagesAtStart_(platform::LastMessage().count),
      graphicsFailuresAtStart_(d3d11::FailureCount()) {}

bool StartupFailure::Report(const std::wstring& what, const wchar_t* caption) const {
  if (platform::LastMessage().count != messagesAtStart_) return false;
  std::wstring text = what;
  if (d3d11::FailureCount() != graphicsFailuresAtStart_) {
    // The stand-in's lines are ASCII: the call's name and our own words.
    text += L": ";
    // The step through unsigned char prevents sign extension where char is signed.
    for (const char c : d3d11::LastFailure()) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  MessageBoxW(window_, text.c_str(), caption, MB_OK | MB_ICONERROR);
  return false;
}
