// The start-up dialog (resource 101): its results and its dialog procedure.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/DisplayEnumerator.h"
#include "app/Resolution.h"
#include "app/SetupDialogTemplate.h"
#include "platform/win32/Dialog.h"

// One process-wide record, zero at program start; the dialog procedure writes
// it and the Application reads it after the dialog closes. While the dialog
// runs it always reflects the controls.
struct SetupResult {
  bool confirmed = false;
  bool vsync = false;
  bool fullscreen = false;
  std::int32_t defaultIndex = 0;
  std::int32_t selectedIndex = 0;
  std::vector<Resolution> resolutionList;
};

SetupResult& TheSetupResult();

// What the dialog offers instead of its own defaults (the command line, the
// last settings): a size preselected when the list has it, and the two check
// boxes. Unset fields keep the defaults.
struct SetupPreset {
  std::optional<Resolution> resolution;
  std::optional<bool> vsync;
  std::optional<bool> fullscreen;
};

// Read when the dialog opens; empty at program start.
SetupPreset& TheSetupPreset();

INT_PTR SetupDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The default-index walk: from `storedIndex`, one step per entry before the
// first one of the desktop's size (to the list's end when none is).
std::int32_t WalkToDesktopSize(std::int32_t storedIndex, const std::vector<Resolution>& list, std::uint32_t width,
                               std::uint32_t height);

// WM_INITDIALOG after the enumeration: the two labels, the list, the default
// selection and both check boxes ticked, into the controls and `result`; then
// the preset over them.
void FillSetupDialog(HWND dialog, const DisplayEnumerator& enumerator, Resolution desktop, SetupResult& result,
                     const SetupPreset& preset = SetupPreset{});

// The output label: the output's name and its highest refresh ("HDMI-1 @75Hz");
// the name alone when no refresh is known.
std::wstring OutputLabel(const DisplayEnumerator& enumerator);
