// Win32 messages: the codes the program uses, the message record, the queue
// (fed from SDL's events) and dispatch to window procedures.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Takes the next message for any window of this thread (hwnd must be null),
// the first whose code lies in [filterMin, filterMax] (0, 0: any). Returns
// FALSE and leaves `msg` untouched when there is none. Posted messages come
// first; WM_QUIT comes once no other wanted message waits, as on Windows.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The live keyboard, without waiting for the queue: bit 15 while the key is
// down, bit 0 when it was pressed since the last call for that key.
SHORT GetAsyncKeyState(int virtualKey);

namespace platform {
// Forgets every queued message and a pending quit (tests, between runs).
void ResetMessageQueue();
// Queues a key as the window system would deliver it (tests, tools).
void InjectKey(HWND window, UINT virtualKey, bool down);
}  // namespace platform
