/*
 * Turns the performance counter into whole milliseconds and, once per Frame call, into the time
 * since Initialize, the time since the last frame and two sine waves. Initialize has to run first,
 * because both differences are taken from the readings it stores.
 */
#include "base/Timer.h"

#include <cmath>

#include "platform/win32/Clock.h"

namespace {
// Queried again at every reading, as the original clock did.
std::int64_t gFrequency = 0;
}  // namespace

std::int64_t ReadMillisecondClock() {
  LARGE_INTEGER frequency{};
  if (!QueryPerformanceFrequency(&frequency)) {
    return static_cast<std::int64_t>(GetTickCount());
  }
  gFrequency = frequency.QuadPart;
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  // Multiplying before dividing keeps the milliseconds: 25000 counts at 10000000 a second give 2,
  // where dividing first would give 0.
  return counter.QuadPart * 1000 / gFrequency;
}

bool Timer::Initialize() {
  const std::int64_t now = ReadMillisecondClock();
  startTime = now;
  previousTime = now;
  return true;
}

void Timer::Frame() {
  const std::int64_t first = ReadMillisecondClock();
  elapsedMs = first - startTime;
  const std::int64_t second = ReadMillisecondClock();
  frameDeltaMs = second - previousTime;
  previousTime = second;

  // Every intermediate is narrowed to single precision, as stored.
  const float t = static_cast<float>(static_cast<double>(elapsedMs) / 1000.0);
  const float a = static_cast<float>(static_cast<double>(t) * 6.0);
  const float b = t * 0.6f;
  sinFast = static_cast<float>(std::sin(static_cast<double>(a)));
  sinSlow = static_cast<float>(std::sin(static_cast<double>(b)));
}
