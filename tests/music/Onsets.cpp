/*
 * Running sums over the differenced signal turn the energy of the windows before and after a
 * candidate frame into two subtractions, so the cost per candidate does not grow with the window
 * length.
 */
#include "tests/music/Onsets.h"

#include <algorithm>
#include <cmath>

namespace music_test {

Onset FindOnset(const std::vector<float>& mono, int rate, double expectedMs, double searchMs, double windowMs) {
  const long n = static_cast<long>(mono.size());
  // At 44100 Hz the default 5 ms is 220.5 frames, rounded to 221.
  const long window = std::max(1L, std::lround(windowMs * rate / 1000.0));
  const long from = std::max(0L, std::lround((expectedMs - searchMs) * rate / 1000.0));
  const long to = std::min(n - window - 1, std::lround((expectedMs + searchMs) * rate / 1000.0));
  // Prefix sums of the differenced signal's energy over the region we need.
  const long base = std::max(1L, from - window);
  std::vector<double> prefix(static_cast<size_t>(std::max(0L, to + window - base + 2)), 0.0);
  for (long i = base; i < to + window + 1 && i < n; ++i) {
    double d = static_cast<double>(mono[i]) - mono[i - 1];
    prefix[i - base + 1] = prefix[i - base] + d * d;
  }
  auto energy = [&](long a, long b) {  // frames [a, b)
    a = std::max(a, base);
    b = std::max(b, a);
    return prefix[b - base] - prefix[a - base];
  };
  // Returned unchanged when the signal is too short to hold a candidate, so a minimum-jump check
  // on it fails.
  Onset best{expectedMs, -1e9};
  // Puts silence on both sides at 0 dB instead of dividing 0 by 0.
  const double floor = 1e-12;
  for (long p = from; p <= to; ++p) {
    double before = energy(p - window, p), after = energy(p, p + window);
    double jump = 10.0 * std::log10((after + floor) / (before + floor));
    if (jump > best.jumpDb) best = {p * 1000.0 / rate, jump};
  }
  return best;
}

}  // namespace music_test
