// The one object that owns every rendering resource of the show and plays its
// timeline, one frame per call.
#pragma once

#include <cstdint>

#include "platform/win32/WinTypes.h"

class Timer;
struct KeyState;

class DemoGraphics {
 public:
  bool Initialize(int screenWidth, int screenHeight, bool vsync, bool fullscreen, HWND window, Timer* timer,
                  KeyState* keys);
  // Renders one frame; false once the show is over.
  bool Frame();
  void Shutdown();

  // The last moment of the show that is still a frame.
  static constexpr std::int64_t kShowEndMs = 136000;

  // Frames rendered since start-up (the capture tool reports it; tests see
  // from it whether a pass of the main loop drew).
  std::uint64_t frameCount = 0;

  Timer* timer = nullptr;
  KeyState* keys = nullptr;
  HWND window = nullptr;
};
