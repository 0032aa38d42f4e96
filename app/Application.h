// The top-level object: owns the Timer, the KeyState, the main window and
// DemoGraphics, and drives start-up, the message-and-frame loop and teardown.
#pragma once

#include <cstdint>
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
  // Set before Initialize to begin the show this many milliseconds in (the
  // command line's --start); the music starts there too.
  std::int64_t startMs = 0;
  // After a false Initialize: the user cancelled the dialog, which is no
  // failure.
  bool cancelled = false;
  // Set before Initialize. False: the process ends right after the show, so
  // Shutdown ends only what the user sees and hears (the window, the display
  // mode, the cursor, the sound) and leaves the GL objects, the driver's
  // threads and the memory to the end of the process. On software GL the
  // full teardown waits for the driver to finish the abandoned frame's
  // drawing, which is most of a second at 1920 x 1080.
  bool fullTeardown = true;

  // F11 and Alt+Enter: between the display filled (the desktop's mode) and a
  // centred window of the chosen size.
  void ToggleFullscreen();

 private:
  bool fillsDisplay = false;
  // Runs the show's frames before startMs undrawn (loading picture still
  // up), on the virtual clock; false when the user quit meanwhile.
  bool SeekToStart();
  // The seek ran on the virtual clock, from seekOriginUs. Afterwards the
  // heard music moves the counter on from seekOriginUs + startMs; without
  // sound the virtual clock stays on and is moved by the real time that
  // passes (virtualAfterSeek), so the clocks the skipped frames started run
  // on unbroken: clock = seekOriginUs + startMs + (monotonic - playedAtUs).
  bool seeked = false;
  bool virtualAfterSeek = false;
  std::int64_t seekOriginUs = 0;
  std::int64_t playedAtUs = 0;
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
