// Internal to the dialog manager: a live dialog and its controls' state. The
// state is the truth; the GTK window (when there is one) mirrors it through
// `refresh`, and reports what the user does through the User* functions, which
// change the state and then notify the dialog procedure, as in the headless
// case.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Dialog.h"
#include "platform/win32/DialogTemplate.h"
#include "platform/win32/DialogUnits.h"

namespace platform::win32 {

enum class ControlKind { Static, PushButton, CheckBox, ComboBox };

struct DialogControl {
  WORD id = 0;
  ControlKind kind = ControlKind::Static;
  DWORD style = 0;
  bool isDefault = false;  // the default push button
  std::wstring text;       // label; for a combo box, its edit field
  bool checked = false;
  std::vector<std::wstring> items;
  int selection = -1;  // combo box: the chosen list item, -1 for none
  RECT rect{};         // pixels within the dialog
};

struct DialogRecord {
  DLGPROC procedure = nullptr;
  const DialogTemplate* source = nullptr;
  DialogFont font;
  int width = 0, height = 0;  // pixels
  std::vector<std::unique_ptr<DialogControl>> controls;  // template order; addresses are the handles
  bool ended = false;
  INT_PTR result = 0;
  // Called after the program changed a control (text, items, selection, check).
  std::function<void(const DialogControl&)> refresh;
};

// Builds the dialog's state from its template; null (with one line on
// standard error naming what is not supported) for a control class or style
// the dialog manager does not know.
std::unique_ptr<DialogRecord> BuildDialog(const DialogTemplate& dialogTemplate, DLGPROC procedure);

// The live dialog behind a handle (see Register/Unregister), or null.
DialogRecord* FindDialog(HWND dialog);
void RegisterDialog(DialogRecord* record);
void UnregisterDialog(DialogRecord* record);

HWND DialogHandle(const DialogRecord* record);
HWND ControlHandle(const DialogControl* control);
DialogControl* FindControl(DialogRecord& record, int id);

// A message from the program to a control (SendDlgItemMessageW).
LRESULT ControlMessage(DialogRecord& record, DialogControl& control, UINT message, WPARAM wParam, LPARAM lParam);

// What the user did. Each changes the state first, then sends the procedure
// its notification. False when the dialog has ended or the action does not fit
// the control.
bool UserClick(DialogRecord& record, DialogControl& control);
bool UserChoose(DialogRecord& record, DialogControl& control, int index);
bool UserType(DialogRecord& record, DialogControl& control, const std::wstring& text);
// Enter: the focused push button (null: none has the focus) or the default.
bool UserEnter(DialogRecord& record, const DialogControl* focusedButton);
bool UserEscape(DialogRecord& record);
bool UserClose(DialogRecord& record);

}  // namespace platform::win32
