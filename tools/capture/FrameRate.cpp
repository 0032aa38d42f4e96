/*
 * Parses a frame rate and turns milliseconds into frame indices and frame indices into samples.
 * The conversions multiply before their one integer division, and differ in which way that
 * division rounds: up, down or to the nearest.
 */
#include "tools/capture/FrameRate.h"

#include <charconv>

namespace {

constexpr std::int64_t kMaxTerm = 1000000;

bool ParseTerm(const char* begin, const char* end, std::int64_t& out) {
  auto [ptr, ec] = std::from_chars(begin, end, out);
  // The ptr test refuses trailing text such as "60x", which from_chars alone would accept as 60.
  return ec == std::errc() && ptr == end && begin != end && out >= 1 && out <= kMaxTerm;
}

}  // namespace

bool ParseFrameRate(const std::string& text, FrameRate& rate, std::string& error) {
  const size_t slash = text.find('/');
  const char* begin = text.data();
  const char* end = begin + text.size();
  FrameRate parsed;
  const bool ok = slash == std::string::npos
                      ? ParseTerm(begin, end, parsed.num)
                      : ParseTerm(begin, begin + slash, parsed.num) && ParseTerm(begin + slash + 1, end, parsed.den);
  // Between 1 and 1000 frames per second: den <= num <= 1000 * den.
  if (!ok || parsed.num < parsed.den || parsed.num > 1000 * parsed.den) {
    error = "--fps expects frames per second from 1 to 1000, as N or N/D (e.g. 60000/1001), not '" + text + "'";
    return false;
  }
  rate = parsed;
  return true;
}

std::int64_t FirstFrameAtOrAfterMs(const FrameRate& rate, std::int64_t ms) {
  // Smallest k with k * den * 1000 >= ms * num.
  const std::int64_t step = rate.den * 1000;
  const std::int64_t target = ms * rate.num;
  // Adding step - 1 rounds up. At 60/1 the step is 1000: 100 ms gives 6999 / 1000 = 6, and 101 ms
  // gives 7059 / 1000 = 7.
  return target <= 0 ? 0 : (target + step - 1) / step;
}

std::int64_t LastFrameAtOrBeforeMs(const FrameRate& rate, std::int64_t ms) {
  // Largest k with k * den * 1000 <= ms * num.
  return ms < 0 ? -1 : ms * rate.num / (rate.den * 1000);
}

std::int64_t FrameStartSample(const FrameRate& rate, std::int64_t k, std::int64_t sampleRate) {
  // Adding half the divisor rounds to the nearest. For 60000/1001, k = 1 and 48000 Hz: 96156000 /
  // 120000 gives 801, the exact value being 800.8.
  return (2 * k * rate.den * sampleRate + rate.num) / (2 * rate.num);
}
