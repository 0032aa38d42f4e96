/*
 * Runs modal dialogs from built-in templates and implements the Win32 calls that a dialog
 * procedure makes on its controls. DialogBoxParamW builds a record, registers it so that its
 * handle resolves, sends WM_INITDIALOG, and then lets the automation hook, GTK or a simulated
 * close finish the dialog. EndDialog only marks the record as ended and stores the result, which
 * DialogBoxParamW returns. The remaining functions look up the record by handle on each call, and
 * the DialogUser functions act as the user would, for automation.
 */
#include "platform/win32/Dialog.h"

#include <cstdio>

#include "platform/win32/DialogGtk.h"
#include "platform/win32/DialogRecord.h"
#include "platform/win32/DialogResources.h"
#include "platform/win32/Keys.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Platform.h"
#include "platform/win32/StandInLog.h"

using platform::win32::DialogControl;
using platform::win32::DialogRecord;

namespace {

// Holding the hook in a function-local static means it is constructed on first use, so it can be
// installed even during static initialisation.
std::function<void(HWND, DLGPROC)>& Automation() {
  static std::function<void(HWND, DLGPROC)> automation;
  return automation;
}

// Returns null if either the dialog or the control is not found. The owner is written as soon as
// the dialog is found, so callers test the control, whose presence implies a valid owner.
DialogControl* Control(HWND dialog, int id, DialogRecord** owner = nullptr) {
  DialogRecord* record = platform::win32::FindDialog(dialog);
  if (record == nullptr) return nullptr;
  if (owner != nullptr) *owner = record;
  return platform::win32::FindControl(*record, id);
}

// Keeps the dialog registered (its handle valid) exactly while it runs.
class LiveDialog {
 public:
  explicit LiveDialog(DialogRecord* record) : record_(record) { platform::win32::RegisterDialog(record_); }
  ~LiveDialog() { platform::win32::UnregisterDialog(record_); }
  LiveDialog(const LiveDialog&) = delete;
  LiveDialog& operator=(const LiveDialog&) = delete;

 private:
  DialogRecord* record_;
};

// Set only after every early return that follows the check, so a failed start does not block later
// dialogs.
bool gRunning = false;

}  // namespace

// Returns the value given to EndDialog, or -1 if the dialog could not start or finished without
// EndDialog being called.
INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR templateName, HWND, DLGPROC procedure, LPARAM initParam) {
  const DialogTemplate* source = platform::FindDialogResource(templateName);
  if (procedure == nullptr || source == nullptr) {
    platform::LogLine("win32", "DialogBoxParamW", "no such dialog resource");
    return -1;
  }
  // One modal dialog at a time: the program never nests them.
  if (gRunning) {
    platform::LogLine("win32", "DialogBoxParamW", "a dialog is already running");
    return -1;
  }
  const bool headless = platform::IsHeadless();
  // Without a screen only the hook can answer, so this fails before anything is built or the
  // procedure is called.
  if (headless && !Automation()) {
    platform::LogLine("win32", "DialogBoxParamW", "headless, and no automation to answer the dialog");
    return -1;
  }
  if (!headless && !platform::win32::EnsureGtk()) return -1;

  std::unique_ptr<DialogRecord> record = platform::win32::BuildDialog(*source, procedure);
  if (record == nullptr) return -1;
  // Declared after the record and so destroyed before it: the handle is unregistered while the
  // record still exists.
  LiveDialog live(record.get());
  gRunning = true;
  HWND dialog = platform::win32::DialogHandle(record.get());

  // wParam names the control that would get the focus: the first tab stop.
  HWND firstTabStop = nullptr;
  // Controls are scanned in record order and the first with WS_TABSTOP is kept; if there is none,
  // the procedure gets a null handle.
  for (const auto& control : record->controls)
    if ((control->style & WS_TABSTOP) != 0 && firstTabStop == nullptr)
      firstTabStop = platform::win32::ControlHandle(control.get());
  // The dialog is already registered here, so the procedure can use GetDlgItem, set texts or even
  // call EndDialog. Its return value is not used.
  procedure(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam);

  // Skipped if the procedure ended the dialog during WM_INITDIALOG. The hook also runs when there
  // is a screen; if it leaves the dialog open, GTK takes over.
  if (!record->ended && Automation()) Automation()(dialog, procedure);
  if (!record->ended) {
    if (headless)
      platform::win32::UserClose(*record);  // nobody is left to answer
    else
      platform::win32::RunGtkDialog(*record);
  }
  gRunning = false;
  // The record can still be open here, for example if the procedure did not call EndDialog on the
  // simulated close.
  return record->ended ? record->result : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogRecord* record = platform::win32::FindDialog(dialog);
  if (record == nullptr) return FALSE;
  // The record stays registered until DialogBoxParamW returns, so the procedure can still read
  // controls after this call. A second call replaces the result.
  record->ended = true;
  record->result = result;
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) { return platform::win32::ControlHandle(Control(dialog, id)); }

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  DialogRecord* record = nullptr;
  DialogControl* control = Control(dialog, id, &record);
  if (control == nullptr) return FALSE;
  return platform::win32::ControlMessage(*record, *control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount) {
  DialogRecord* record = nullptr;
  DialogControl* control = Control(dialog, id, &record);
  // A negative maxCount would become a huge WPARAM in the cast below, so it is rejected along with
  // 0.
  if (control == nullptr || maxCount <= 0) return 0;
  return static_cast<UINT>(platform::win32::ControlMessage(*record, *control, WM_GETTEXT,
                                                           static_cast<WPARAM>(maxCount),
                                                           reinterpret_cast<LPARAM>(text)));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogRecord* record = nullptr;
  DialogControl* control = Control(dialog, id, &record);
  if (control == nullptr) return 0;
  return platform::win32::ControlMessage(*record, *control, message, wParam, lParam);
}

namespace platform {

// Replaces the previous hook; an empty function removes it, after which headless dialogs fail to
// start.
void SetDialogAutomation(std::function<void(HWND, DLGPROC)> automation) { Automation() = std::move(automation); }

bool DialogUserClick(HWND dialog, int id) {
  DialogRecord* record = nullptr;
  DialogControl* control = Control(dialog, id, &record);
  return control != nullptr && win32::UserClick(*record, *control);
}

bool DialogUserChoose(HWND dialog, int id, int index) {
  DialogRecord* record = nullptr;
  DialogControl* control = Control(dialog, id, &record);
  return control != nullptr && win32::UserChoose(*record, *control, index);
}

bool DialogUserType(HWND dialog, int id, LPCWSTR text) {
  DialogRecord* record = nullptr;
  DialogControl* control = Control(dialog, id, &record);
  // Null text is treated as empty text.
  return control != nullptr && win32::UserType(*record, *control, text != nullptr ? text : L"");
}

// Only Enter and Escape are handled; other keys return false and leave the dialog unchanged.
bool DialogUserKey(HWND dialog, UINT virtualKey) {
  DialogRecord* record = win32::FindDialog(dialog);
  if (record == nullptr) return false;
  if (virtualKey == VK_RETURN) return win32::UserEnter(*record, nullptr);
  if (virtualKey == VK_ESCAPE) return win32::UserEscape(*record);
  return false;
}

bool DialogUserClose(HWND dialog) {
  DialogRecord* record = win32::FindDialog(dialog);
  return record != nullptr && win32::UserClose(*record);
}

bool DialogItemRect(HWND dialog, int id, RECT* rect) {
  DialogControl* control = Control(dialog, id);
  if (control == nullptr || rect == nullptr) return false;
  *rect = control->rect;
  return true;
}

// Either pointer may be null if the caller needs just one dimension.
bool DialogClientSize(HWND dialog, int* width, int* height) {
  DialogRecord* record = win32::FindDialog(dialog);
  if (record == nullptr) return false;
  if (width != nullptr) *width = record->width;
  if (height != nullptr) *height = record->height;
  return true;
}

// The pointer refers to the string inside the record, so it must not be kept after the dialog
// closes.
const char* DialogFontFamily(HWND dialog) {
  DialogRecord* record = win32::FindDialog(dialog);
  return record != nullptr ? record->font.family.c_str() : nullptr;
}

}  // namespace platform
