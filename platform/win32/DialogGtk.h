// Internal to the dialog manager: the GTK window of a dialog. GTK is started
// only for dialogs and message boxes (the rest of the stand-in runs on SDL in
// the same process), and each dialog's window is gone from the display before
// DialogBoxParamW returns.
#pragma once

#include "platform/win32/DialogRecord.h"

namespace platform::win32 {

// Starts GTK once; false when it cannot open the display. GTK is kept from
// changing the process's C locale, which the rest of the program relies on.
bool EnsureGtk();

// Lets the display server see everything GTK has queued (a window's
// destruction above all), so the next window of the process starts clean.
void DrainGtk();

// Shows the dialog as an undecorated window (decorated with WS_CAPTION),
// centred with DS_CENTER, with every control at its pixel rectangle in the
// template's font, and runs a nested main loop until the dialog has ended.
void RunGtkDialog(DialogRecord& record);

// Tests under a display: the GtkWidget of a control of the dialog now on
// screen (the label of a static, the button, the combo box), and its window;
// null when no dialog is shown or the id is unknown.
void* ShownDialogWidget(int id);
void* ShownDialogWindow();

}  // namespace platform::win32
