// Win32 windows over SDL2: classes with their window procedures, borderless
// popup windows at the asked position and size, showing, focus, the cursor.
#pragma once

#include <string>

#include "platform/win32/Messages.h"
#include "platform/win32/WinTypes.h"

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_OWNDC = 0x0020;

constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// Creates the window hidden; ShowWindow shows it. A width or height of 0 or
// less takes the desktop's (the dialog can leave the size unchosen). In
// headless mode the window is a record without an SDL window.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Sends WM_DESTROY to the window procedure, then destroys the window.
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL SetForegroundWindow(HWND window);

constexpr UINT SWP_NOZORDER = 0x0004;
// Moves and sizes a window. A rectangle that is the whole desktop makes the
// window fill the display (without a mode change); any other one returns a
// filling window to an ordinary one first. Only SWP_NOZORDER is supported.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
HWND SetFocus(HWND window);
// Returns the new display counter; the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);

namespace platform {
// Why the last CreateWindowExW failed, in the user's words (the display or
// the window system's reason), for the program's own message; empty after a
// success.
const std::wstring& LastWindowError();

// True once the window system has failed the program's window (destroyed
// from outside, or a refused request): standard error has said so, the
// window got a close request, and the program should end with a failure.
bool WindowLostToTheSystem();

// Introspection for tests of the shell's teardown.
int LiveWindowCount();
int RegisteredClassCount();
bool CursorVisible();
// The ShowCursor display counter (0 at start).
int CursorCounter();
// The client size of a live window, false for any other handle.
bool WindowSize(HWND window, int* width, int* height);
}  // namespace platform
