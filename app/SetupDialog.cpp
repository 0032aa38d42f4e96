// Until the dialog with its controls exists, initialisation offers the
// desktop resolution, windowed, with v-sync, and "Demo!" confirms it.
#include "app/SetupDialog.h"

#include "platform/win32/DisplaySettings.h"
#include "platform/win32/MessageBox.h"

SetupResult& TheSetupResult() {
  static SetupResult result;
  return result;
}

INT_PTR SetupDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SetupResult& result = TheSetupResult();
  switch (message) {
    case WM_INITDIALOG: {
      Resolution desktop;
      desktop.width = static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN));
      desktop.height = static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN));
      result.resolutionList = {desktop};
      result.defaultIndex = 0;
      result.selectedIndex = 0;
      result.vsync = true;
      result.fullscreen = false;
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        result.confirmed = true;
        EndDialog(dialog, 0);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        result.confirmed = false;
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
