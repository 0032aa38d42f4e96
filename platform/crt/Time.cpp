/*
 * Chooses the virtual or the system clock afresh on each call.
 */
#include "platform/crt/Time.h"

#include <ctime>

#include "platform/win32/Clock.h"

namespace crt {

time_t time(time_t* out) {
  // Whole seconds only: 2'999'999 virtual microseconds give 2.
  const time_t now = platform::VirtualClockEnabled()
                         ? platform::VirtualClockMicroseconds() / 1'000'000
                         : static_cast<time_t>(std::time(nullptr));
  if (out != nullptr) *out = now;
  return now;
}

}  // namespace crt
