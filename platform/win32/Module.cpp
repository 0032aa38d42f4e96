#include "platform/win32/Module.h"

namespace {
// Distinct addresses serve as handles; nothing dereferences them.
char gModule, gIcon, gCursor, gBrush;
}  // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  // Only the program's own module exists here.
  return moduleName == nullptr ? reinterpret_cast<HMODULE>(&gModule) : nullptr;
}

HICON LoadIconW(HINSTANCE, LPCWSTR) { return reinterpret_cast<HICON>(&gIcon); }
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR) { return reinterpret_cast<HCURSOR>(&gCursor); }
HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? &gBrush : nullptr; }
