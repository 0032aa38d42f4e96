#include "platform/win32/Dialog.h"

#include "platform/win32/MessageBox.h"

namespace {

struct DialogRecord {
  bool ended = false;
  INT_PTR result = 0;
};

DialogRecord* gActive = nullptr;

std::function<void(HWND, DLGPROC)>& Automation() {
  static std::function<void(HWND, DLGPROC)> automation = [](HWND dialog, DLGPROC procedure) {
    procedure(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  };
  return automation;
}

}  // namespace

INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR, HWND, DLGPROC procedure, LPARAM initParam) {
  if (procedure == nullptr || gActive != nullptr) return -1;
  DialogRecord record;
  gActive = &record;
  HWND dialog = reinterpret_cast<HWND>(&record);
  procedure(dialog, WM_INITDIALOG, 0, initParam);
  if (!record.ended && Automation()) Automation()(dialog, procedure);
  gActive = nullptr;
  // A dialog that was never ended counts as cancelled, not confirmed.
  return record.ended ? record.result : IDCANCEL;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (gActive == nullptr || reinterpret_cast<HWND>(gActive) != dialog) return FALSE;
  gActive->ended = true;
  gActive->result = result;
  return TRUE;
}

namespace platform {
void SetDialogAutomation(std::function<void(HWND, DLGPROC)> automation) { Automation() = std::move(automation); }
}  // namespace platform
