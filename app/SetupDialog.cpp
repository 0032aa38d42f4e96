/*
 * Fills the start-up dialog's controls and keeps one process-wide result in step with them. On
 * WM_INITDIALOG the procedure enumerates the display and has the labels, the list and the defaults
 * set, with the preset laid over them. Later WM_COMMAND messages copy a changed control back into
 * the result, and OK or Cancel records the answer and closes the dialog. The preset is read only
 * at WM_INITDIALOG, so it must be set before the dialog opens.
 */
#include "app/SetupDialog.h"

#include <string>

#include "app/DisplayEnumerator.h"
#include "platform/win32/DialogResources.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/MessageBox.h"

namespace {

// Resource 101 is part of the program, as a linked-in resource script is: it
// exists whenever the dialog procedure does.
const bool kTemplateRegistered = platform::RegisterDialogResource(kSetupDialogResource, &SetupDialogTemplate());

std::wstring ItemText(const Resolution& resolution) {
  return std::to_wstring(resolution.width) + L" x " + std::to_wstring(resolution.height);
}

}  // namespace

SetupResult& TheSetupResult() {
  static SetupResult result;
  return result;
}

SetupPreset& TheSetupPreset() {
  static SetupPreset preset;
  return preset;
}

std::wstring OutputLabel(const DisplayEnumerator& enumerator) {
  // No rate known (none listed, or all 0): "@0Hz" would say nothing true.
  if (enumerator.highestRefreshText.empty() || enumerator.highestRefreshText == L"0") return enumerator.outputName;
  return enumerator.outputName + L" @" + enumerator.highestRefreshText + L"Hz";
}

// With storedIndex 0 and the list 800x600, 1280x720, 1920x1080, a 1280x720 desktop gives 1 and an
// unlisted size gives 3, one past the end. The count starts from storedIndex, so the result is a
// list position only when that is 0.
std::int32_t WalkToDesktopSize(std::int32_t storedIndex, const std::vector<Resolution>& list, std::uint32_t width,
                               std::uint32_t height) {
  std::int32_t index = storedIndex;
  for (const Resolution& resolution : list) {
    if (resolution.width == width && resolution.height == height) break;
    ++index;
  }
  return index;
}

void FillSetupDialog(HWND dialog, const DisplayEnumerator& enumerator, Resolution desktop, SetupResult& result,
                     const SetupPreset& preset) {
  SetDlgItemTextW(dialog, kOutputLabelId, OutputLabel(enumerator).c_str());
  SetDlgItemTextW(dialog, kAdapterLabelId, enumerator.adapterName.c_str());

  // The enumerator lives only as long as WM_INITDIALOG is handled; this copy is what the indices
  // refer to afterwards.
  result.resolutionList = enumerator.resolutionList;
  // The combo box is not a sorting one, so its row i stays entry i of the list.
  for (const Resolution& resolution : result.resolutionList) {
    const std::wstring text = ItemText(resolution);
    SendDlgItemMessageW(dialog, kResolutionComboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }

  result.defaultIndex = WalkToDesktopSize(result.defaultIndex, result.resolutionList, desktop.width, desktop.height);
  // A default beyond the list leaves the combo box without a selection.
  SendDlgItemMessageW(dialog, kResolutionComboId, CB_SETCURSEL, static_cast<WPARAM>(result.defaultIndex), 0);
  // Setting a selection from code sends no CBN_SELCHANGE, so the result is written by hand here
  // and below. When the desktop's size is not listed, this index equals the list's size.
  result.selectedIndex = result.defaultIndex;

  SendDlgItemMessageW(dialog, kVsyncCheckId, BM_SETCHECK, BST_CHECKED, 0);
  result.vsync = true;
  SendDlgItemMessageW(dialog, kFullscreenCheckId, BM_SETCHECK, BST_CHECKED, 0);
  result.fullscreen = true;

  // A preset size the list does not have leaves the desktop's selection standing. defaultIndex
  // keeps the desktop's position either way.
  if (preset.resolution) {
    for (std::size_t i = 0; i < result.resolutionList.size(); ++i) {
      const Resolution& entry = result.resolutionList[i];
      if (entry.width != preset.resolution->width || entry.height != preset.resolution->height) continue;
      SendDlgItemMessageW(dialog, kResolutionComboId, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      result.selectedIndex = static_cast<std::int32_t>(i);
      break;
    }
  }
  // Tests whether a value is present, not what it is: a preset of false unticks the box, an unset
  // one leaves it ticked.
  if (preset.vsync) {
    SendDlgItemMessageW(dialog, kVsyncCheckId, BM_SETCHECK, *preset.vsync ? BST_CHECKED : BST_UNCHECKED, 0);
    result.vsync = *preset.vsync;
  }
  if (preset.fullscreen) {
    SendDlgItemMessageW(dialog, kFullscreenCheckId, BM_SETCHECK, *preset.fullscreen ? BST_CHECKED : BST_UNCHECKED,
                        0);
    result.fullscreen = *preset.fullscreen;
  }
}

INT_PTR SetupDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  (void)kTemplateRegistered;
  SetupResult& result = TheSetupResult();
  switch (message) {
    case WM_INITDIALOG: {
      DisplayEnumerator enumerator;
      // The names are taken before the modes, so a failed mode list still leaves both labels
      // filled and only the combo box empty.
      enumerator.Enumerate();  // a failure shows whatever was filled in
      const Resolution desktop{static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)),
                               static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN))};
      FillSetupDialog(dialog, enumerator, desktop, result, TheSetupPreset());
      return FALSE;  // no default focus asked for
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const WORD code = HIWORD(wParam);
      // The control named by the command is the one asked (the same control
      // as the handle in lParam).
      if (code == CBN_SELCHANGE)
        result.selectedIndex = static_cast<std::int32_t>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
      if (code == BN_CLICKED) {
        // The push buttons report BN_CLICKED too, hence the id tests. The boxes toggle themselves
        // before notifying, so the state read is already the new one.
        if (id == kVsyncCheckId) result.vsync = SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) != 0;
        if (id == kFullscreenCheckId) result.fullscreen = SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) != 0;
      }
      // The selection and the ticks are already in the result by now; only the answer is left to
      // record.
      if (id == IDOK) {
        result.confirmed = true;
        EndDialog(dialog, 0);
        return TRUE;
      }
      if (id == IDCANCEL) {
        // Cancelling keeps the other fields as they were, so confirmed alone tells whether they
        // count.
        result.confirmed = false;
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}
