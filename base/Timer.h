// The show's clock in whole milliseconds, 0 at the start of the music, with the
// two waves the sections and shaders swing by.
#pragma once

#include <cstdint>

// One reading of the millisecond clock: counter x 1000 / frequency in 64-bit
// integers, or the tick count where there is no performance counter. The scene
// clocks read it the same way.
std::int64_t ReadMillisecondClock();

class Timer {
 public:
  bool Initialize();
  void Frame();

  std::int64_t startTime = 0;
  std::int64_t elapsedMs = 0;
  std::int64_t previousTime = 0;
  std::int64_t frameDeltaMs = 0;
  float sinFast = 0.0f;
  float sinSlow = 0.0f;
};
