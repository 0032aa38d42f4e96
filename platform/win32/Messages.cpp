#include "platform/win32/Messages.h"

#include <SDL2/SDL.h>

#include <array>
#include <deque>

#include "platform/win32/Clock.h"
#include "platform/win32/Keys.h"
#include "platform/win32/Platform.h"
#include "platform/win32/QuitSignals.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowRegistry.h"
#include "platform/win32/WindowSystemErrors.h"

namespace {

std::deque<MSG>& Queue() {
  static std::deque<MSG> queue;
  return queue;
}

bool gQuitPending = false;
int gQuitCode = 0;

// The keyboard as GetAsyncKeyState sees it: down now, and pressed since the
// last question about that key.
struct AsyncKey {
  bool down = false;
  bool pressedSinceAsked = false;
};
std::array<AsyncKey, 256> gAsyncKeys;

// The first live window (the program has one), or null.
HWND FirstWindow() {
  for (std::uint32_t id = 1; id < 64; ++id) {
    HWND window = platform::win32::WindowFromSdlId(id);
    if (window != nullptr) return window;
  }
  return nullptr;
}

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
  // Ctrl-C or SIGTERM: ask the window to close, as Windows does at log-off.
  // Without a window yet the request waits for one.
  if (HWND window = FirstWindow(); window != nullptr && platform::win32::TakeQuitSignal())
    Post(window, WM_CLOSE, 0, 0);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const UINT vk = platform::VirtualKeyFromSdl(event.key.keysym.sym);
        HWND window = platform::win32::WindowFromSdlId(event.key.windowID);
        if (vk != 0 && window != nullptr) {
          // Alt held makes a key a system key, as on Windows (Alt+Enter).
          const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 && vk != VK_MENU;
          const UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
          Post(window, message, vk, KeyLParam(event.key, down));
          AsyncKey& state = gAsyncKeys[vk & 0xFF];
          if (down && !state.down) state.pressedSinceAsked = true;
          state.down = down;
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          HWND window = platform::win32::WindowFromSdlId(event.window.windowID);
          if (window != nullptr) Post(window, WM_CLOSE, 0, 0);
        }
        break;
      case SDL_QUIT: {
        // The session ending: ask the window to close.
        HWND window = FirstWindow();
        if (window != nullptr) Post(window, WM_CLOSE, 0, 0);
        break;
      }
      default:
        break;
    }
  }
  // The X server's errors arrive while events are read (or while a frame
  // is presented): a lost window is asked to close once, like any window the
  // system closes, and the program ends, with a failure.
  if (bool first = false; platform::win32::WindowSystemFailed(&first) && first) {
    if (HWND window = FirstWindow(); window != nullptr) Post(window, WM_CLOSE, 0, 0);
  }
}

}  // namespace

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (msg == nullptr || hwnd != nullptr || filterMin > filterMax) return FALSE;
  const bool all = filterMin == 0 && filterMax == 0;
  const auto wanted = [&](UINT message) { return all || (filterMin <= message && message <= filterMax); };
  PumpSdlEvents();
  for (auto it = Queue().begin(); it != Queue().end(); ++it) {
    if (!wanted(it->message)) continue;
    *msg = *it;
    if ((removeFlags & PM_REMOVE) != 0) Queue().erase(it);
    return TRUE;
  }
  if (gQuitPending && wanted(WM_QUIT)) {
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

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 0xFF) return 0;
  PumpSdlEvents();
  AsyncKey& state = gAsyncKeys[static_cast<std::size_t>(virtualKey)];
  const SHORT result = static_cast<SHORT>((state.down ? 0x8000 : 0) | (state.pressedSinceAsked ? 1 : 0));
  state.pressedSinceAsked = false;
  return result;
}

namespace platform {

void ResetMessageQueue() {
  Queue().clear();
  gQuitPending = false;
  gQuitCode = 0;
  gAsyncKeys = {};
}

void InjectKey(HWND window, UINT virtualKey, bool down) {
  Post(window, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, down ? 1 : static_cast<LPARAM>(0xC0000001u));
}

}  // namespace platform
