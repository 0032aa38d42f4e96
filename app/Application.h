// The top-level object: owns the Timer, the KeyState, the main window and
// DemoGraphics, and drives start-up, the message-and-frame loop and teardown.
#pragma once

#include <optional>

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

  // Set before Initialize to start without the dialog, at this choice (the
  // command line's --no-dialog).
  struct Choice {
    int width = 0;
    int height = 0;
    bool fullscreen = true;
    bool vsync = true;
  };
  std::optional<Choice> directStart;
  // After a false Initialize: the user cancelled the dialog, which is no
  // failure.
  bool cancelled = false;

  // F11 and Alt+Enter: between the display filled (the desktop's mode) and a
  // centred window of the chosen size.
  void ToggleFullscreen();

 private:
  bool fillsDisplay = false;
  bool SetUpWindow();
  // The start-up dialog's choice into the fields; false when it was cancelled
  // or could not open.
  bool TakeDialogChoice();
};

// The process-wide pointer through which the window procedure reaches the keys.
extern Application* gApplication;

LRESULT ApplicationWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates an Application, runs it and tears it down. The exit status: 0 when
// the show ran (to its end or until the user ended it) or the dialog was
// cancelled, 1 when it could not start.
int RunApplication(Application& application);
