#include "app/Application.h"

#include <new>

#include "app/KeyState.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/ShowSeek.h"
#include "gfx/ShutdownAndDelete.h"
#include "platform/bass/Bass.h"

Application* gApplication = nullptr;

bool Application::Initialize() {
  timer = new (std::nothrow) Timer();
  if (timer == nullptr) return false;
  if (!timer->Initialize()) {
    MessageBoxW(nullptr, L"Could not initialize the Timer object.", L"Error", MB_OK);
    return false;
  }

  keys = new (std::nothrow) KeyState();
  if (keys == nullptr) return false;

  if (!SetUpWindow()) return false;

  // The audio device opens before the loading and runs on silence meanwhile,
  // so that a sound server waking up has settled when the music starts. No
  // result is examined: a machine without sound plays the show silently.
  BASS_Init(-1, 44100, 0, window, nullptr);
  const HSTREAM stream = BASS_StreamCreateFile(FALSE, L"data\\music.mp3", 0, 0, BASS_UNICODE);

  graphics = new (std::nothrow) DemoGraphics();
  if (graphics == nullptr) return false;
  if (!graphics->Initialize(screenWidth, screenHeight, vsync, fullscreen, window, timer, keys)) return false;

  if (startMs > 0) {
    if (!SeekToStart()) return false;
    // The music from startMs on; once its first frame is heard the counter
    // reads on from the seek's last reading, so the show and every clock the
    // skipped frames started follow the music as after a start from 0.
    const std::int64_t counterAtStartUs = seekOriginUs + startMs * 1000;
    bass::SetMusicStartMs(startMs, counterAtStartUs);
    if (BASS_ChannelPlay(stream, FALSE)) {
      platform::DisableVirtualClock();
    } else {
      // Without sound the virtual clock goes on in real time instead.
      virtualAfterSeek = true;
      playedAtUs = platform::MonotonicMicroseconds();
    }
    return true;
  }

  // The soundtrack starts only after all loading. From here the clock is the
  // music as heard: elapsed time 0 is its first frame reaching the listener.
  BASS_ChannelPlay(stream, FALSE);
  timer->Initialize();
  return true;
}

bool Application::SeekToStart() {
  // Frames at an exact 60 per second, as a player at 60 Hz would have run
  // them; the first one drawn is then the one a replay from 0 draws there.
  seekOriginUs = platform::MonotonicMicroseconds();
  platform::SetVirtualClockMicroseconds(seekOriginUs);
  timer->Initialize();
  const ShowSeekResult seek = SeekShow(*graphics, *timer, seekOriginUs, ShowFrameRate{60, 1}, startMs * 1000,
                                       [this](std::int64_t) {
                                         MSG message{};
                                         return PeekMessageW(&message, nullptr, WM_CLOSE, WM_QUIT, PM_NOREMOVE) ==
                                                    FALSE &&
                                                (GetAsyncKeyState(VK_ESCAPE) & 0x8001) == 0;
                                       });
  platform::SetVirtualClockMicroseconds(seekOriginUs + startMs * 1000);
  seeked = true;
  // Quitting during the seek is the user ending the show, not a failure.
  if (seek.stopped) cancelled = true;
  return !seek.stopped;
}

void Application::Run() {
  MSG message{};
  for (;;) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (message.message == WM_QUIT) break;
    if (virtualAfterSeek)
      platform::SetVirtualClockMicroseconds(seekOriginUs + startMs * 1000 +
                                            (platform::MonotonicMicroseconds() - playedAtUs));
    timer->Frame();
    if (keys->keys[VK_ESCAPE] != 0) break;
    if (!graphics->Frame()) break;
  }
}

void Application::Shutdown() {
  // The window goes at once, whatever follows (a window the system took away
  // is gone already).
  if (window != nullptr && !platform::WindowLostToTheSystem()) ShowWindow(window, SW_HIDE);
  if (!fullTeardown) {
    // The sound stops now; the device closes with the process.
    BASS_Stop();
    ShowCursor(TRUE);
    if (fullscreen) ChangeDisplaySettingsW(nullptr, 0);
    gApplication = nullptr;
    return;
  }
  BASS_Free();
  ShutdownAndDelete(graphics);
  delete keys;
  keys = nullptr;
  delete timer;
  timer = nullptr;
  ShowCursor(TRUE);
  if (fullscreen) ChangeDisplaySettingsW(nullptr, 0);
  if (window != nullptr) {
    DestroyWindow(window);
    window = nullptr;
  }
  if (className != nullptr) UnregisterClassW(className, instance);
  if (seeked) platform::DisableVirtualClock();
  seeked = false;
  virtualAfterSeek = false;
  gApplication = nullptr;
  instance = nullptr;
}

int RunApplication(Application& application) {
  const bool started = application.Initialize();
  if (started) application.Run();
  application.Shutdown();
  // A window the system took away ends the show as a failure (standard error
  // has said so).
  if (platform::WindowLostToTheSystem()) return 1;
  return started || application.cancelled ? 0 : 1;
}
