// The runtime's time(): seconds since 1970, or the virtual clock's seconds
// while the platform's virtual clock is on (so seeded runs repeat).
#pragma once

#include <cstdint>

namespace crt {

using time_t = std::int64_t;
time_t time(time_t* out);

}  // namespace crt
