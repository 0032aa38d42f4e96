// 256 bytes indexed by Windows virtual-key code: 1 while the key is down.
#pragma once

#include <cstdint>

struct KeyState {
  std::uint8_t keys[256] = {};
};
