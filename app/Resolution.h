// One display mode's size, as the start-up dialog lists it.
#pragma once

#include <cstdint>

struct Resolution {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
