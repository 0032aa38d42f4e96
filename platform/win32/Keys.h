// Windows virtual-key codes and the translation from SDL's keys.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70;  // VK_F1 + n - 1 for Fn, up to F12
constexpr UINT VK_F11 = 0x7A;

namespace platform {

// The virtual-key code of an SDL key (SDL_Keycode), or 0 for a key that has
// none here. Letters give 'A'..'Z' whatever the case, digits '0'..'9'.
UINT VirtualKeyFromSdl(std::int32_t sdlKeycode);

}  // namespace platform
