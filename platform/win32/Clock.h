// Win32 clocks: the performance counter (10 MHz, as Windows reports it) and
// the tick count, both over CLOCK_MONOTONIC; and the platform's virtual clock,
// which tools and tests set so that a run is deterministic frame by frame.
#pragma once

#include "platform/win32/WinTypes.h"

BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
DWORD GetTickCount();

namespace platform {

constexpr LONGLONG kPerformanceFrequency = 10'000'000;

// While the virtual clock is on, the performance counter, the tick count and
// the runtime's time() read it instead of the system clock.
void SetVirtualClockMicroseconds(std::int64_t microseconds);
void SetVirtualClockMilliseconds(std::int64_t milliseconds);
void AdvanceVirtualClockMicroseconds(std::int64_t microseconds);
void DisableVirtualClock();
// Makes every performance-counter reading of the virtual clock advance it by
// `microseconds` afterwards (0, the default, keeps it still), so a test can
// tell one reading from the next.
void SetVirtualClockStepMicroseconds(std::int64_t microseconds);
bool VirtualClockEnabled();
std::int64_t VirtualClockMicroseconds();

// While a source is set, the performance counter and the tick count read
// `source(monotonic microseconds)` instead of the monotonic clock: the sound
// stand-in sets one so that the program's "now" is the music as heard. A
// source never goes backwards. The virtual clock still comes first. nullptr restores the monotonic clock.
using ClockSource = std::int64_t (*)(std::int64_t monotonicMicroseconds);
void SetClockSource(ClockSource source);
// CLOCK_MONOTONIC in microseconds, whatever source or virtual clock is set.
std::int64_t MonotonicMicroseconds();

// For tests of the tick-count fallback: makes QueryPerformanceFrequency report
// failure (and a zero frequency) while false.
void SetPerformanceCounterAvailable(bool available);

}  // namespace platform
