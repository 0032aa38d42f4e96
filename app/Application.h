// The top-level object: owns the Timer, the KeyState, the main window and
// DemoGraphics, and drives start-up, the message-and-frame loop and teardown.
#pragma once

#include "platform/win32/Windows.h"

class DemoGraphics;
class Timer;
struct KeyState;

class Application {
 public:
  bool Initialize();
  void Run();
  void Shutdown();

  // Fields in their order; all empty until Initialize.
  LPCWSTR className = nullptr;
  HINSTANCE instance = nullptr;
  HWND window = nullptr;
  int screenWidth = 0;
  int screenHeight = 0;
  bool vsync = false;
  bool fullscreen = false;
  KeyState* keys = nullptr;
  Timer* timer = nullptr;
  DemoGraphics* graphics = nullptr;

 private:
  bool SetUpWindow();
};

// The process-wide pointer through which the window procedure reaches the keys.
extern Application* gApplication;

LRESULT ApplicationWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The program's entry: creates the Application, runs it and tears it down.
// Always returns exit code 0.
int RunTessary();
