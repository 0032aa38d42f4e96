// The start-up dialog's real procedure with WM_INITDIALOG filled from a
// scripted enumeration and desktop instead of DXGI and the screen, shared by
// the headless and the on-screen tests.
#pragma once

#include "app/SetupDialog.h"

namespace scripted {

inline DisplayEnumerator& Enumeration() {
  static DisplayEnumerator enumeration;
  return enumeration;
}

inline SetupPreset& Preset() {
  static SetupPreset preset;
  return preset;
}

inline Resolution& Desktop() {
  static Resolution desktop;
  return desktop;
}

// A fresh process's result, and an output "HDMI-1" at 75 Hz on "Test Adapter
// 9000" offering four sizes, the desktop's (1280 x 720) third.
inline void Reset() {
  TheSetupResult() = SetupResult{};
  DisplayEnumerator& e = Enumeration();
  e = DisplayEnumerator{};
  e.adapterName = L"Test Adapter 9000";
  e.outputName = L"HDMI-1";
  e.highestRefreshText = L"75";
  e.resolutionList = {{640, 480}, {1024, 768}, {1280, 720}, {1920, 1080}};
  Desktop() = {1280, 720};
  Preset() = SetupPreset{};
}

inline INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    FillSetupDialog(dialog, Enumeration(), Desktop(), TheSetupResult(), Preset());
    return FALSE;
  }
  return SetupDialogProcedure(dialog, message, wParam, lParam);
}

}  // namespace scripted
