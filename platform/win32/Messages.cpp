#include "platform/win32/Messages.h"

#include <SDL2/SDL.h>

#include <deque>

#include "platform/win32/Clock.h"
#include "platform/win32/Keys.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowRegistry.h"

namespace {

std::deque<MSG>& Queue() {
  static std::deque<MSG> queue;
  return queue;
}

bool gQuitPending = false;
int gQuitCode = 0;

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  Queue().push_back(msg);
}

// A key message's lParam: repeat count 1, the scan code, and bit 30 for a key
// that was already down (auto-repeat); bits 30 and 31 set for a release.
LPARAM KeyLParam(const SDL_KeyboardEvent& key, bool down) {
  std::uint32_t value = 1u | ((static_cast<std::uint32_t>(key.keysym.scancode) & 0xFF) << 16);
  if (!down)
    value |= 0xC0000000u;
  else if (key.repeat != 0)
    value |= 0x40000000u;
  return static_cast<LPARAM>(value);
}

// Turns SDL's pending events into window messages for our windows.
void PumpSdlEvents() {
  if (platform::IsHeadless() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const UINT vk = platform::VirtualKeyFromSdl(event.key.keysym.sym);
        HWND window = platform::win32::WindowFromSdlId(event.key.windowID);
        if (vk != 0 && window != nullptr) Post(window, down ? WM_KEYDOWN : WM_KEYUP, vk, KeyLParam(event.key, down));
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          HWND window = platform::win32::WindowFromSdlId(event.window.windowID);
          if (window != nullptr) Post(window, WM_CLOSE, 0, 0);
        }
        break;
      case SDL_QUIT: {
        // Ctrl-C in the terminal or the session ending: ask the first window to
        // close, as Windows does at log-off.
        for (std::uint32_t id = 1; id < 64; ++id) {
          HWND window = platform::win32::WindowFromSdlId(id);
          if (window != nullptr) {
            Post(window, WM_CLOSE, 0, 0);
            break;
          }
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr || hwnd != nullptr || filterMin != 0 || filterMax != 0) return FALSE;
  PumpSdlEvents();
  if (!Queue().empty()) {
    *msg = Queue().front();
    if ((removeFlags & PM_REMOVE) != 0) Queue().pop_front();
    return TRUE;
  }
  if (gQuitPending) {
    MSG quit{};
    quit.message = WM_QUIT;
    quit.wParam = static_cast<WPARAM>(gQuitCode);
    quit.time = GetTickCount();
    *msg = quit;
    if ((removeFlags & PM_REMOVE) != 0) gQuitPending = false;
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  // Character messages are never used by the program; report "not translated".
  (void)msg;
  return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (msg == nullptr) return 0;
  return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && platform::win32::FindWindowRecord(hwnd) == nullptr) return FALSE;
  Post(hwnd, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  gQuitPending = true;
  gQuitCode = exitCode;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::win32::WindowRecord* record = platform::win32::FindWindowRecord(hwnd);
  if (record == nullptr || record->procedure == nullptr) return 0;
  return record->procedure(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM, LPARAM) {
  // The default for closing is to destroy the window, as on Windows.
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

namespace platform {

void ResetMessageQueue() {
  Queue().clear();
  gQuitPending = false;
  gQuitCode = 0;
}

void InjectKey(HWND window, UINT virtualKey, bool down) {
  Post(window, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, down ? 1 : static_cast<LPARAM>(0xC0000001u));
}

}  // namespace platform
