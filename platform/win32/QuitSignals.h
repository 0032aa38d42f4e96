// Internal to the win32 stand-in: SIGINT and SIGTERM as the window system's
// request to close, as Windows asks a program to close at log-off. The first
// signal is noted and turned into WM_CLOSE for the program's window at the
// next look at the queue; a second one ends the process at once, for a
// program that does not respond.
#pragma once

namespace platform::win32 {

// Installs the handlers once (in place of SDL's, which would only queue an
// event that nobody reads while a frame draws).
void InstallQuitSignals();

// True once per received signal: the caller turns it into a close request.
bool TakeQuitSignal();
// A signal was received and not taken yet (a modal box closes on it and
// leaves it to the message loop).
bool QuitSignalPending();

}  // namespace platform::win32
