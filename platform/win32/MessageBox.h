// Message boxes: always written to standard error as "caption: text", so a
// failure on a machine without a display is still readable; shown as a modal
// GTK box above the owner window, with the keyboard focus, until dismissed
// when a display is there. Never blocks without a display.
#pragma once

#include <string>

#include "platform/win32/WinTypes.h"

constexpr UINT MB_OK = 0x00000000u;
constexpr UINT MB_ICONERROR = 0x00000010u;
constexpr UINT MB_ICONWARNING = 0x00000030u;
constexpr UINT MB_ICONINFORMATION = 0x00000040u;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace platform {
// Tests and tools: no SDL box even with a display (standard error only), and
// the last message written, for checking.
void SetMessageBoxesQuiet(bool quiet);
struct LastMessageBox {
  std::wstring caption;
  std::wstring text;
  int count = 0;
};
const LastMessageBox& LastMessage();
}  // namespace platform
