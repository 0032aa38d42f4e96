// Modal dialogs from a resource template (see DialogTemplate.h and
// DialogResources.h), shown as a GTK window, and the messages the dialog
// procedure uses to fill and read its controls.
//
// DialogBoxParamW builds the controls at their template positions (dialog
// units converted with the template font's base units), sends WM_INITDIALOG,
// then runs modally until the procedure calls EndDialog. The procedure gets
// WM_COMMAND for what the user does: BN_CLICKED from buttons and check boxes,
// CBN_SELCHANGE when a list item of a combo box is chosen (typing into its
// edit field gives CBN_EDITUPDATE and CBN_EDITCHANGE and keeps the selection),
// IDOK for Enter (the focused push button's id when one has the focus) and
// IDCANCEL for Escape and for closing the window.
//
// In headless mode there is no GTK window; the dialog is its controls' state,
// driven by the dialog automation (below), through the same messages.
#pragma once

#include <functional>

#include "platform/win32/Messages.h"
#include "platform/win32/WinTypes.h"

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Messages to controls.
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;

constexpr LRESULT CB_ERR = -1;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;

// Notification codes (the high word of WM_COMMAND's wParam).
constexpr WORD BN_CLICKED = 0;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;

// Returns what EndDialog was given; -1 when the dialog could not be made
// (unknown resource, unsupported control, no display, another dialog running).
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure, LPARAM initParam);
// Ends the dialog once the current message returns.
BOOL EndDialog(HWND dialog, INT_PTR result);

HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

namespace platform {

// What "the user" does once the dialog is initialised: it receives the
// dialog's handle and the procedure, and acts through the functions below or
// sends the procedure messages itself. It runs before the dialog is shown; when
// it leaves the dialog open, the dialog runs modally on the display as usual
// (headless: the dialog ends as if cancelled). None by default. Tests use it.
void SetDialogAutomation(std::function<void(HWND dialog, DLGPROC procedure)> automation);

// The user's actions, each followed by the notification the dialog procedure
// gets. False for an unknown dialog or control, a control of the wrong kind,
// an item index outside the list, or a dialog that has ended.
bool DialogUserClick(HWND dialog, int id);                 // button or check box
bool DialogUserChoose(HWND dialog, int id, int index);     // a combo box list item
bool DialogUserType(HWND dialog, int id, LPCWSTR text);    // into a combo box's edit field
bool DialogUserKey(HWND dialog, UINT virtualKey);          // VK_RETURN or VK_ESCAPE
bool DialogUserClose(HWND dialog);                         // the window's close request

// A control's rectangle in pixels within the dialog (false for an unknown one),
// the dialog's own size, and the font family the layout was measured with.
bool DialogItemRect(HWND dialog, int id, RECT* rect);
bool DialogClientSize(HWND dialog, int* width, int* height);
const char* DialogFontFamily(HWND dialog);

}  // namespace platform
