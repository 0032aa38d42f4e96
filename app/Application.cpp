#include "app/Application.h"

#include <new>

#include "app/KeyState.h"
#include "app/Timer.h"
#include "demo/DemoGraphics.h"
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

  graphics = new (std::nothrow) DemoGraphics();
  if (graphics == nullptr) return false;
  if (!graphics->Initialize(screenWidth, screenHeight, vsync, fullscreen, window, timer, keys)) return false;

  // The soundtrack starts only after all loading; no result is examined, so a
  // machine without sound plays the show silently.
  BASS_Init(-1, 44100, 0, window, nullptr);
  const HSTREAM stream = BASS_StreamCreateFile(FALSE, L"data\\music.mp3", 0, 0, BASS_UNICODE);
  BASS_ChannelPlay(stream, FALSE);

  // Elapsed time 0 is the moment the music is heard.
  timer->Initialize();
  return true;
}

void Application::Run() {
  MSG message{};
  for (;;) {
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (message.message == WM_QUIT) break;
    timer->Frame();
    if (keys->keys[VK_ESCAPE] != 0) break;
    if (!graphics->Frame()) break;
  }
}

void Application::Shutdown() {
  BASS_Free();
  if (graphics != nullptr) {
    graphics->Shutdown();
    delete graphics;
    graphics = nullptr;
  }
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
  gApplication = nullptr;
  instance = nullptr;
}

int RunTessary() {
  Application* application = new (std::nothrow) Application();
  if (application == nullptr) return 0;
  if (application->Initialize()) application->Run();
  application->Shutdown();
  delete application;
  return 0;
}
