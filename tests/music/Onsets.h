// Onset finding for the sync checks: where, near an expected time, the
// signal's short-time energy jumps the most. The signal is first
// differenced, so a sub-bass swell does not count as an attack but a kick's
// click, a crash or a chord stab does.
#pragma once

#include <cstddef>
#include <vector>

namespace music_test {

struct Onset {
  double timeMs;   // where the energy after / energy before ratio peaks
  double jumpDb;   // that ratio
};

// Searches [expectedMs - searchMs, expectedMs + searchMs]; windows of
// `windowMs` before and after each candidate frame.
Onset FindOnset(const std::vector<float>& mono, int rate, double expectedMs, double searchMs = 60.0,
                double windowMs = 5.0);

}  // namespace music_test
