// The start-up dialog's results and its dialog procedure (resource 101).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/Dialog.h"

constexpr WORD kSetupDialogResource = 101;

struct Resolution {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// One process-wide record, zero at program start; the dialog procedure writes
// it and the Application reads it after the dialog closes.
struct SetupResult {
  bool confirmed = false;
  bool vsync = false;
  bool fullscreen = false;
  std::int32_t defaultIndex = 0;
  std::int32_t selectedIndex = 0;
  std::vector<Resolution> resolutionList;
};

SetupResult& TheSetupResult();

INT_PTR SetupDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
