// A scene's own animation clock: it runs from its last restart, wraps at the
// scene's duration and moves the active camera on at every restart.
#pragma once

#include <cstdint>

struct SceneClock {
  std::int64_t clockStart = 0;    // millisecond clock reading of the last restart
  std::int64_t clockElapsed = 0;  // since clockStart, as of the last advance
  std::int64_t duration = 0;      // latest last-key time of the scene, fixed at load
  std::int32_t frameNumber = 0;   // clockElapsed / 40 as of the last advance
  std::int32_t cameraIndex = 0;   // active camera

  // Moves to the next camera (wrapping to 0 at cameraCount) and starts the
  // clock from now.
  void RestartClockWith(std::int32_t cameraCount);

  // Reads the clock. At or past the duration the clock restarts, so the time of
  // this frame is 0 and the next camera is active. Returns clockElapsed.
  std::int64_t AdvanceClock(std::int32_t cameraCount);
};
