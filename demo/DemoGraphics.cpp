#include "demo/DemoGraphics.h"

#include "app/Timer.h"

bool DemoGraphics::Initialize(int, int, bool, bool, HWND windowHandle, Timer* showTimer, KeyState* keyState) {
  window = windowHandle;
  timer = showTimer;
  keys = keyState;
  return true;
}

bool DemoGraphics::Frame() {
  ++frameCount;
  // 136000 is still a frame; 136001 ends the show.
  return timer->elapsedMs <= kShowEndMs;
}

void DemoGraphics::Shutdown() {
  timer = nullptr;
  keys = nullptr;
  window = nullptr;
}
