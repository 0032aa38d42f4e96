/*
 * Derives the performance counter and the tick count from one microsecond reading, so the two
 * agree on the time. That reading comes from the virtual clock if it is on, else from the
 * installed source, else straight from CLOCK_MONOTONIC. The settings are separate atomics, each
 * read and written on its own, not as a group.
 */
#include "platform/win32/Clock.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<bool> gVirtual{false};
std::atomic<std::int64_t> gVirtualMicroseconds{0};
std::atomic<std::int64_t> gVirtualStep{0};
std::atomic<bool> gCounterAvailable{true};
std::atomic<platform::ClockSource> gSource{nullptr};

std::int64_t NowMicroseconds() {
  if (gVirtual.load()) return gVirtualMicroseconds.load();
  const std::int64_t now = platform::MonotonicMicroseconds();
  // Loaded once into a local, so a concurrent SetClockSource(nullptr) cannot clear the pointer
  // between the test and the call.
  const platform::ClockSource source = gSource.load();
  return source != nullptr ? source(now) : now;
}

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) return FALSE;
  // Ten counts a microsecond: the 10 MHz that Windows reports.
  count->QuadPart = NowMicroseconds() * 10;
  // The step is applied after the reading: starting at 100 with a step of 5, successive calls
  // return 1000 and then 1050 counts. GetTickCount does not advance the clock.
  if (gVirtual.load()) gVirtualMicroseconds.fetch_add(gVirtualStep.load());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) return FALSE;
  // Only the frequency query honours this flag; QueryPerformanceCounter keeps counting.
  if (!gCounterAvailable.load()) {
    frequency->QuadPart = 0;
    return FALSE;
  }
  frequency->QuadPart = platform::kPerformanceFrequency;
  return TRUE;
}

DWORD GetTickCount() {
  // Wraps after 49.7 days, as on Windows.
  return static_cast<DWORD>(static_cast<std::uint64_t>(NowMicroseconds() / 1000));
}

namespace platform {

std::int64_t MonotonicMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void SetClockSource(ClockSource source) { gSource.store(source); }

void SetVirtualClockMicroseconds(std::int64_t microseconds) {
  // The time is stored before the switch, so a thread that sees the virtual clock on does not read
  // the time from before this call.
  gVirtualMicroseconds.store(microseconds);
  gVirtual.store(true);
}
void SetVirtualClockMilliseconds(std::int64_t milliseconds) { SetVirtualClockMicroseconds(milliseconds * 1000); }
void AdvanceVirtualClockMicroseconds(std::int64_t microseconds) { gVirtualMicroseconds.fetch_add(microseconds); }
void DisableVirtualClock() {
  gVirtual.store(false);
  // The step is cleared so that it does not carry over to the next virtual run; the virtual time
  // itself is kept.
  gVirtualStep.store(0);
}
void SetVirtualClockStepMicroseconds(std::int64_t microseconds) { gVirtualStep.store(microseconds); }
bool VirtualClockEnabled() { return gVirtual.load(); }
std::int64_t VirtualClockMicroseconds() { return gVirtualMicroseconds.load(); }
void SetPerformanceCounterAvailable(bool available) { gCounterAvailable.store(available); }

}  // namespace platform
