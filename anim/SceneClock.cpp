#include "anim/SceneClock.h"

#include "base/Timer.h"

void SceneClock::RestartClockWith(std::int32_t cameraCount) {
  // The next camera, wrapping to the first; an index outside the list (never
  // set by the program) also restarts at the first instead of running on.
  cameraIndex = (cameraIndex >= 0 && cameraIndex < cameraCount - 1) ? cameraIndex + 1 : 0;
  clockStart = ReadMillisecondClock();
  clockElapsed = 0;
}

std::int64_t SceneClock::AdvanceClock(std::int32_t cameraCount) {
  clockElapsed = ReadMillisecondClock() - clockStart;
  if (clockElapsed >= duration) RestartClockWith(cameraCount);
  frameNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(clockElapsed)) / 40;
  return clockElapsed;
}
