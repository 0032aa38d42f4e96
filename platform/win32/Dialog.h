// Modal dialogs from a resource template, delivering WM_INITDIALOG and
// WM_COMMAND to the dialog procedure.
//
// For now the stand-in has no controls: it sends WM_INITDIALOG and then
// presses the default button (WM_COMMAND with IDOK), so the show starts with
// what the procedure chose at initialisation.
#pragma once

#include <functional>

#include "platform/win32/Messages.h"
#include "platform/win32/WinTypes.h"

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

namespace platform {
// What "the user" does once the dialog is initialised: receives the dialog's
// handle and sends it commands. The default presses the default button.
// Tests use it to cancel.
void SetDialogAutomation(std::function<void(HWND dialog, DLGPROC procedure)> automation);
}  // namespace platform
