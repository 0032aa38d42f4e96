#include "platform/bass/Bass.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <optional>
#include <chrono>
#include <string>
#include <thread>

#include "platform/crt/DataPath.h"

namespace {

constexpr int kBufferFrames = 1024;
constexpr HSTREAM kStreamHandle = 1;  // one stream at a time is all the program opens

bool gOpen = false;
int gFrequency = 0;
Mix_Music* gMusic = nullptr;
std::atomic<bool> gArmed{false};
std::atomic<bool> gFed{false};

// Runs on the audio thread after every mixed buffer.
void AfterMix(void*, Uint8*, int) {
  if (gArmed.load() && Mix_PlayingMusic() != 0) gFed.store(true);
}

}  // namespace

BOOL BASS_Init(int device, DWORD frequency, DWORD, HWND, const void*) {
  if (gOpen) return FALSE;  // BASS reports "already initialized"
  if (device != -1 && device != 1) return FALSE;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return FALSE;
  if (Mix_OpenAudio(static_cast<int>(frequency), MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return FALSE;
  }
  Mix_QuerySpec(&gFrequency, nullptr, nullptr);
  Mix_SetPostMix(AfterMix, nullptr);
  gOpen = true;
  return TRUE;
}

HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, QWORD offset, QWORD length, DWORD flags) {
  if (!gOpen || memory || file == nullptr || offset != 0 || length != 0 || gMusic != nullptr) return 0;
  std::optional<std::string> path;
  if ((flags & BASS_UNICODE) != 0)
    path = platform::ResolveDataPath(static_cast<const wchar_t*>(file));
  else {
    std::wstring wide;
    for (const char* p = static_cast<const char*>(file); *p != '\0'; ++p) wide += static_cast<unsigned char>(*p);
    path = platform::ResolveDataPath(wide);
  }
  if (!path) return 0;
  gMusic = Mix_LoadMUS(path->c_str());
  return gMusic != nullptr ? kStreamHandle : 0;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL) {
  if (!gOpen || handle != kStreamHandle || gMusic == nullptr) return FALSE;
  gFed.store(false);
  gArmed.store(true);
  if (Mix_PlayMusic(gMusic, 0) != 0) {
    gArmed.store(false);
    return FALSE;
  }
  // Wait for the first buffer that holds music, then for the device to play
  // out what was queued before it; give up after a second on a stuck device.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!gFed.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  gArmed.store(false);
  std::this_thread::sleep_for(std::chrono::microseconds(platform::AudioLatencyMicroseconds()));
  return TRUE;
}

BOOL BASS_Free() {
  if (!gOpen) return FALSE;
  Mix_HaltMusic();
  Mix_SetPostMix(nullptr, nullptr);
  if (gMusic != nullptr) Mix_FreeMusic(gMusic);
  gMusic = nullptr;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
  gFrequency = 0;
  return TRUE;
}

namespace platform {
std::int64_t AudioLatencyMicroseconds() {
  if (!gOpen || gFrequency <= 0) return 0;
  return static_cast<std::int64_t>(kBufferFrames) * 1'000'000 / gFrequency;
}
}  // namespace platform
