/*
 * Keeps each dialog as a record of its controls' state and turns messages and user actions into
 * changes of that state. BuildDialog makes a record from a template, and the list of registered
 * records lets FindDialog turn a handle back into one. The program's messages enter through
 * ControlMessage, which changes a control and then calls Refresh so that a shown window follows.
 * User actions enter through the User functions, which update the state first and then call the
 * dialog procedure. The procedure may end the dialog during such a call, so those functions test
 * the record's ended flag before they deliver anything.
 */
#include "platform/win32/DialogRecord.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "platform/win32/MessageBox.h"
#include "platform/win32/StandInLog.h"
#include "platform/win32/Utf8.h"

namespace platform::win32 {
namespace {

// The list holds plain pointers and owns nothing, so a record must be unregistered before it is
// destroyed.
std::vector<DialogRecord*>& LiveDialogs() {
  static std::vector<DialogRecord*> dialogs;
  return dialogs;
}

// Compares without regard to case. The loop stops at the end of the shorter name and the last test
// needs both to have ended: "BUTTON" matches "Button", while "Button" against "Buttons" leaves a
// terminator facing an s and fails.
bool SameClass(LPCWSTR a, LPCWSTR b) {
  if (a == nullptr || b == nullptr) return false;
  for (; *a != L'\0' && *b != L'\0'; ++a, ++b)
    if (std::towupper(static_cast<wint_t>(*a)) != std::towupper(static_cast<wint_t>(*b))) return false;
  return *a == *b;
}

// The control kind a class and style stand for; false for what is not
// supported.
bool KindOf(const DialogItemTemplate& item, ControlKind* kind) {
  if (SameClass(item.className, kStaticClass)) {
    const DWORD type = item.style & SS_TYPEMASK;
    *kind = ControlKind::Static;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP;
  }
  if (SameClass(item.className, kButtonClass)) {
    // The button type is a number within the masked bits, not a set of flags, so it is compared
    // whole.
    const DWORD type = item.style & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
      *kind = ControlKind::PushButton;
      return true;
    }
    *kind = ControlKind::CheckBox;
    // Other check box types are refused because UserClick flips the tick itself, which is right
    // only for the automatic kind.
    return type == BS_AUTOCHECKBOX;
  }
  if (SameClass(item.className, kComboBoxClass)) {
    *kind = ControlKind::ComboBox;
    const DWORD type = item.style & CBS_TYPEMASK;
    return type == CBS_DROPDOWN || type == CBS_DROPDOWNLIST;
  }
  return false;
}

// Calls the procedure directly, so its handler runs before this returns. The control's state must
// already be up to date, because the handler may read it back through messages.
LRESULT Notify(DialogRecord& record, const DialogControl& control, WORD code) {
  return record.procedure(DialogHandle(&record), WM_COMMAND, MAKEWPARAM(control.id, code),
                          reinterpret_cast<LPARAM>(ControlHandle(&control)));
}

// A command from the dialog manager itself (Enter, Escape, closing): the
// control with that id is named in lParam when it exists.
void Command(DialogRecord& record, WORD id) {
  // When no control has the id, the null pointer becomes a null handle and lParam is 0.
  DialogControl* control = FindControl(record, id);
  record.procedure(DialogHandle(&record), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(ControlHandle(control)));
}

// The capacity counts the terminator: "Hello" with a capacity of 4 stores "Hel" and returns 3.
// Zero must be refused first, since capacity - 1 is unsigned and would wrap to a huge count.
LRESULT CopyText(const std::wstring& text, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<wchar_t*>(buffer);
  if (out == nullptr || capacity == 0) return 0;
  const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
  std::copy_n(text.begin(), count, out);
  out[count] = L'\0';
  return static_cast<LRESULT>(count);
}

// The callback is set only while a GTK window shows the dialog. At other times it is empty, and
// calling an empty std::function would throw.
void Refresh(DialogRecord& record, const DialogControl& control) {
  if (record.refresh) record.refresh(control);
}

LRESULT Unsupported(const DialogControl& control, UINT message) {
  platform::LogLine("win32", "SendDlgItemMessageW", "message 0x%04X is not supported by control %u", message,
                    static_cast<unsigned>(control.id));
  return 0;
}

LRESULT ComboMessage(DialogRecord& record, DialogControl& combo, UINT message, WPARAM wParam, LPARAM lParam) {
  // Unsigned like wParam, so an index of -1 becomes the largest value and fails the bounds checks
  // below. It is also the size before any change.
  const auto count = static_cast<WPARAM>(combo.items.size());
  switch (message) {
    case CB_ADDSTRING: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      if (text == nullptr) return CB_ERR;
      combo.items.emplace_back(text);
      Refresh(record, combo);
      // The old size is the new item's index: adding to a list of two returns 2.
      return static_cast<LRESULT>(count);
    }
    case CB_GETCOUNT:
      return static_cast<LRESULT>(count);
    case CB_RESETCONTENT:
      combo.items.clear();
      // The selection must go with the items, or it would index an empty list.
      combo.selection = -1;
      combo.text.clear();
      Refresh(record, combo);
      return TRUE;
    case CB_SETCURSEL:
      // An index outside the list (-1 among them) removes the selection and
      // empties the edit field.
      if (wParam < count) {
        combo.selection = static_cast<int>(wParam);
        combo.text = combo.items[wParam];
      } else {
        combo.selection = -1;
        combo.text.clear();
      }
      Refresh(record, combo);
      // Asking for -1 also returns CB_ERR, although the selection was removed as requested. No
      // CBN_SELCHANGE is sent, unlike in UserChoose.
      return combo.selection >= 0 ? static_cast<LRESULT>(combo.selection) : CB_ERR;
    case CB_GETCURSEL:
      return combo.selection >= 0 ? static_cast<LRESULT>(combo.selection) : CB_ERR;
    case CB_GETLBTEXTLEN:
      return wParam < count ? static_cast<LRESULT>(combo.items[wParam].size()) : CB_ERR;
    case CB_GETLBTEXT: {
      if (wParam >= count || lParam == 0) return CB_ERR;
      const std::wstring& item = combo.items[wParam];
      auto* out = reinterpret_cast<wchar_t*>(lParam);  // the caller makes it CB_GETLBTEXTLEN + 1 long
      std::copy(item.begin(), item.end(), out);
      out[item.size()] = L'\0';
      return static_cast<LRESULT>(item.size());
    }
    default:
      return Unsupported(combo, message);
  }
}

LRESULT ButtonMessage(DialogRecord& record, DialogControl& button, UINT message, WPARAM wParam) {
  switch (message) {
    case BM_GETCHECK:
      return button.kind == ControlKind::CheckBox && button.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      if (button.kind != ControlKind::CheckBox) return 0;
      button.checked = wParam == BST_CHECKED;
      Refresh(record, button);
      return 0;
    case BM_CLICK:
      // Takes the same path as a real click, so the procedure is called again, nested inside the
      // message it is sending.
      UserClick(record, button);
      return 0;
    default:
      return Unsupported(button, message);
  }
}

}  // namespace

// Returns null, after logging the reason, when the font or a control is unsupported. The caller
// still has to register the record before FindDialog can find it.
std::unique_ptr<DialogRecord> BuildDialog(const DialogTemplate& dialogTemplate, DLGPROC procedure) {
  if ((dialogTemplate.style & DS_SETFONT) == 0 || dialogTemplate.typeface == nullptr) {
    platform::LogLine("win32", "DialogBoxParamW", "a template without DS_SETFONT and a font is not supported");
    return nullptr;
  }
  auto record = std::make_unique<DialogRecord>();
  record->procedure = procedure;
  // Only the address is kept, and the window is later built from it, so the template must outlive
  // the record.
  record->source = &dialogTemplate;
  record->font = platform::MeasureDialogFont(dialogTemplate.typeface, dialogTemplate.pointSize, dialogTemplate.weight);
  // With the origin at 0, 0 the right and bottom edges are the width and height in pixels.
  const RECT size = platform::DialogUnitsToPixels(record->font, 0, 0, dialogTemplate.cx, dialogTemplate.cy);
  record->width = size.right;
  record->height = size.bottom;

  for (std::size_t i = 0; i < dialogTemplate.itemCount; ++i) {
    const DialogItemTemplate& item = dialogTemplate.items[i];
    auto control = std::make_unique<DialogControl>();
    if (!KindOf(item, &control->kind)) {
      platform::LogLine("win32", "DialogBoxParamW", "control %u (class %s, style 0x%08X) is not supported",
                        static_cast<unsigned>(item.id), platform::Utf8FromWide(item.className).c_str(), item.style);
      // One unsupported control fails the whole dialog; the partly built record is freed here.
      return nullptr;
    }
    control->id = item.id;
    control->style = item.style;
    control->isDefault = control->kind == ControlKind::PushButton && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (item.text != nullptr && control->kind != ControlKind::ComboBox) control->text = item.text;
    control->rect = platform::DialogUnitsToPixels(record->font, item.x, item.y, item.cx, item.cy);
    // Each control is allocated on its own so that its address, which serves as its handle, stays
    // the same when the vector grows.
    record->controls.push_back(std::move(control));
  }
  return record;
}

// Compares the handle with the live records and never dereferences it, so an unknown or null
// handle gives null.
DialogRecord* FindDialog(HWND dialog) {
  for (DialogRecord* record : LiveDialogs())
    if (DialogHandle(record) == dialog) return record;
  return nullptr;
}

void RegisterDialog(DialogRecord* record) { LiveDialogs().push_back(record); }

void UnregisterDialog(DialogRecord* record) { std::erase(LiveDialogs(), record); }

HWND DialogHandle(const DialogRecord* record) { return reinterpret_cast<HWND>(const_cast<DialogRecord*>(record)); }

HWND ControlHandle(const DialogControl* control) {
  return reinterpret_cast<HWND>(const_cast<DialogControl*>(control));
}

// If ids repeat, the first control in template order is found.
DialogControl* FindControl(DialogRecord& record, int id) {
  for (auto& control : record.controls)
    if (control->id == id) return control.get();
  return nullptr;
}

// Text messages work alike for every kind and are handled first; the rest depend on the kind.
// WM_SETTEXT on a combo box leaves its list selection alone.
LRESULT ControlMessage(DialogRecord& record, DialogControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      control.text = text != nullptr ? text : L"";
      Refresh(record, control);
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(control.text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(control.text.size());
    default:
      break;
  }
  switch (control.kind) {
    case ControlKind::ComboBox:
      return ComboMessage(record, control, message, wParam, lParam);
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
      return ButtonMessage(record, control, message, wParam);
    case ControlKind::Static:
      break;
  }
  return Unsupported(control, message);
}

// The result tells whether the click was delivered, not what the procedure answered. A check box
// is flipped before the notification, so the handler reads the new tick.
bool UserClick(DialogRecord& record, DialogControl& control) {
  if (record.ended) return false;
  if (control.kind == ControlKind::CheckBox) {
    control.checked = !control.checked;  // an automatic check box ticks itself
    Refresh(record, control);
  } else if (control.kind != ControlKind::PushButton) {
    return false;
  }
  Notify(record, control, BN_CLICKED);
  return true;
}

bool UserChoose(DialogRecord& record, DialogControl& control, int index) {
  if (record.ended || control.kind != ControlKind::ComboBox || index < 0 ||
      static_cast<std::size_t>(index) >= control.items.size())
    return false;
  control.selection = index;
  // The text follows the selection before the notification, so a handler of CBN_SELCHANGE reads
  // the chosen item.
  control.text = control.items[static_cast<std::size_t>(index)];
  Refresh(record, control);
  Notify(record, control, CBN_SELCHANGE);
  return true;
}

bool UserType(DialogRecord& record, DialogControl& control, const std::wstring& text) {
  if (record.ended || control.kind != ControlKind::ComboBox) return false;
  // A drop-down list has no field to type into.
  if ((control.style & CBS_TYPEMASK) == CBS_DROPDOWNLIST) return false;
  // Only the edit field changes: the list selection stays until an item is
  // chosen.
  control.text = text;
  Notify(record, control, CBN_EDITUPDATE);
  // The handler of CBN_EDITUPDATE may have ended the dialog, and then nothing more is sent.
  if (!record.ended) Notify(record, control, CBN_EDITCHANGE);
  return true;
}

bool UserEnter(DialogRecord& record, const DialogControl* focusedButton) {
  if (record.ended) return false;
  WORD id = IDOK;  // with no default push button, Enter still means OK
  if (focusedButton != nullptr && focusedButton->kind == ControlKind::PushButton) {
    // A focused push button wins over the default one; focus on a check box or combo box leaves
    // Enter to the default.
    id = focusedButton->id;
  } else {
    for (const auto& control : record.controls)
      if (control->isDefault) id = control->id;
  }
  Command(record, id);
  return true;
}

bool UserEscape(DialogRecord& record) {
  if (record.ended) return false;
  Command(record, IDCANCEL);
  return true;
}

// A procedure that returns nonzero for WM_CLOSE has dealt with it and gets no IDCANCEL. The second
// test of the ended flag covers one that calls EndDialog but still returns FALSE.
bool UserClose(DialogRecord& record) {
  if (record.ended) return false;
  // The procedure sees WM_CLOSE first; left unhandled it becomes IDCANCEL.
  if (record.procedure(DialogHandle(&record), WM_CLOSE, 0, 0) == FALSE && !record.ended) Command(record, IDCANCEL);
  return true;
}

}  // namespace platform::win32
