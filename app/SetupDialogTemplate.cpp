#include "app/SetupDialogTemplate.h"

#include <iterator>

#include "platform/win32/MessageBox.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kStatic = kChild | WS_GROUP;
constexpr DWORD kCheckBox = kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_FLAT;

// In tab order. Positions and sizes are dialog units.
constexpr DialogItemTemplate kItems[] = {
    {kStaticClass, L"Tessary - a real-time demo", kCreditLineId, 7, 7, 126, 8, kStatic | SS_CENTER},
    {kStaticClass, L"____________________", kUnderlineId, 30, 15, 81, 8, kStatic | SS_LEFT},
    {kStaticClass, L"output", kOutputLabelId, 7, 28, 126, 8, kStatic | SS_LEFT},
    {kStaticClass, L"adapter", kAdapterLabelId, 7, 39, 126, 8, kStatic | SS_LEFT},
    {kStaticClass, L"resolution:", kResolutionLabelId, 7, 53, 36, 8, kStatic | SS_LEFTNOWORDWRAP},
    {kButtonClass, L"v-sync", kVsyncCheckId, 75, 53, 38, 10, kCheckBox},
    {kComboBoxClass, L"", kResolutionComboId, 7, 64, 59, 100, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
    {kButtonClass, L"fullscreen", kFullscreenCheckId, 75, 67, 47, 10, kCheckBox},
    {kButtonClass, L"Demo!", IDOK, 7, 86, 59, 12, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_FLAT},
    {kButtonClass, L"Don't...", IDCANCEL, 74, 86, 59, 12, kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT},
};

// A popup with a thin border, centred, titled "Tessary" (what the task bar
// and the window switcher show), without a system menu. The resolution list
// is a list only: a typed size would be one the display may not have.
constexpr DialogTemplate kDialog = {
    WS_POPUP | WS_CAPTION | DS_SETFONT | DS_CENTER, 0, 0, 141, 105, L"Tessary", 8, 400, L"Verdana",
    kItems, std::size(kItems)};

}  // namespace

const DialogTemplate& SetupDialogTemplate() { return kDialog; }
