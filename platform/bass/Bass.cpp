#include "platform/bass/Bass.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <errno.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/bass/AudioClock.h"
#include "platform/bass/AudioOffset.h"
#include "platform/bass/AudioQuiet.h"
#include "platform/bass/Mp3Probe.h"
#include "platform/crt/DataPath.h"
#include "platform/crt/RegularFile.h"
#include "platform/win32/Clock.h"

namespace {

constexpr int kBufferFrames = 1024;
constexpr HSTREAM kStreamHandle = 1;  // one stream at a time is all the program opens
constexpr std::size_t kMaxMusicBytes = 64u << 20;
constexpr auto kSteadyWait = std::chrono::seconds(2);
constexpr auto kFirstFrameWait = std::chrono::milliseconds(500);

bool gOpen = false;
// SDL_mixer streams from these on the audio thread. Never destroyed: a
// process that exits from elsewhere (an X error handler calls exit) runs the
// static destructors while that thread may still be reading.
std::vector<unsigned char>& gMusicBytes = *new std::vector<unsigned char>();
Mix_Music* gMusic = nullptr;
std::int64_t gMusicStartMs = 0;  // where in the music BASS_ChannelPlay starts
std::optional<std::int64_t> gCounterAtStartUs;  // the counter once that is heard; else the play's moment

// The clock is fed by the audio thread and read by whoever reads the
// performance counter.
std::mutex gClockLock;
std::optional<bass::AudioClock> gClock;
std::atomic<bool> gMusicPending{false};  // the music was asked to start and has not yet been mixed
std::int64_t gCounterBase = 0;  // the counter at show time 0, in microseconds

void SayPlayingSilently(const std::string& why) {
  std::fprintf(stderr, "%s: playing without sound: %s\n", program_invocation_short_name, why.c_str());
}

// Runs on the audio thread after every mixed buffer.
void AfterMix(void*, Uint8*, int) {
  const std::int64_t now = platform::MonotonicMicroseconds();
  // The first buffer mixed with the music playing holds its first frame.
  const bool musicStarts = gMusicPending.load() && Mix_PlayingMusic() != 0 && gMusicPending.exchange(false);
  std::lock_guard<std::mutex> lock(gClockLock);
  if (gClock) gClock->OnBuffer(now, musicStarts);
}

std::int64_t HeardMusicClock(std::int64_t monotonicUs) {
  std::lock_guard<std::mutex> lock(gClockLock);
  // A reading racing BASS_Free on another thread gets the plain clock.
  if (!gClock) return monotonicUs;
  return gCounterBase + gClock->ShowMicroseconds(monotonicUs);
}

template <typename Ready>
bool WaitFor(std::chrono::steady_clock::duration limit, Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(gClockLock);
      if (ready(*gClock)) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::optional<std::string> DataFileName(const void* file, DWORD flags) {
  if ((flags & BASS_UNICODE) != 0) return platform::ResolveDataPath(static_cast<const wchar_t*>(file));
  std::wstring wide;
  for (const char* p = static_cast<const char*>(file); *p != '\0'; ++p) wide += static_cast<unsigned char>(*p);
  return platform::ResolveDataPath(wide);
}

}  // namespace

BOOL BASS_Init(int device, DWORD frequency, DWORD, HWND, const void*) {
  if (gOpen) return FALSE;  // BASS reports "already initialized"
  if (device != -1 && device != 1) return FALSE;
  bass::QuietAudioLibraries();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    SayPlayingSilently(std::string("no sound output (") + (asked != nullptr ? std::string(asked) + ": " : "") +
                       SDL_GetError() + ")");
    return FALSE;
  }
  // No format changes: the callback then gets exactly kBufferFrames frames at
  // `frequency`, which is what the clock counts.
  if (Mix_OpenAudioDevice(static_cast<int>(frequency), AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    const char* driver = SDL_GetCurrentAudioDriver();
    SayPlayingSilently(std::string("no audio output could be opened (") + (driver != nullptr ? driver : "no driver") +
                       ": " + Mix_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(gClockLock);
    gClock.emplace(static_cast<int>(frequency), kBufferFrames, kBufferFrames);
  }
  // The device is already running (on silence); from here every buffer it
  // asks for is counted.
  Mix_SetPostMix(AfterMix, nullptr);
  gOpen = true;
  return TRUE;
}

HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, QWORD offset, QWORD length, DWORD flags) {
  if (!gOpen || memory || file == nullptr || offset != 0 || length != 0 || gMusic != nullptr) return 0;
  const std::optional<std::string> path = DataFileName(file, flags);
  if (!path) {
    SayPlayingSilently("the music file's name is outside the data folder");
    return 0;
  }
  const platform::FileReadResult read = platform::ReadRegularFile(*path, kMaxMusicBytes, gMusicBytes);
  if (!read.ok) {
    SayPlayingSilently(*path + ": " + read.reason);
    return 0;
  }
  std::string reason;
  if (!bass::ProbeMp3(gMusicBytes, reason)) {
    SayPlayingSilently(*path + ": not a playable MP3: " + reason);
    gMusicBytes = {};
    return 0;
  }
  SDL_RWops* bytes = SDL_RWFromConstMem(gMusicBytes.data(), static_cast<int>(gMusicBytes.size()));
  if (bytes != nullptr) gMusic = Mix_LoadMUSType_RW(bytes, MUS_MP3, SDL_TRUE);
  if (gMusic == nullptr) {
    SayPlayingSilently(*path + ": not a playable MP3 (" + Mix_GetError() + ")");
    gMusicBytes = {};
    return 0;
  }
  return kStreamHandle;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL) {
  if (!gOpen || handle != kStreamHandle || gMusic == nullptr) return FALSE;
  // A sound server that is just waking up asks for one buffer and then
  // nothing for up to two seconds; let that happen before the music.
  WaitFor(kSteadyWait, [](const bass::AudioClock& clock) { return clock.Steady(); });
  bool silentDevice = false;
  {
    std::lock_guard<std::mutex> lock(gClockLock);
    silentDevice = gClock->Buffers() == 0;
  }
  if (silentDevice) {
    SayPlayingSilently("the audio device never asked for sound");
    return FALSE;
  }
  const std::int64_t now = platform::MonotonicMicroseconds();
  {
    std::lock_guard<std::mutex> lock(gClockLock);
    gClock->SetOffsetMicroseconds(static_cast<std::int64_t>(bass::AudioOffsetMs()) * 1000);
    gClock->RequestMusic(now);
    // On a whole millisecond, so the caller's millisecond clock starts at 0
    // exactly; a step forward of less than a millisecond.
    gCounterBase = gCounterAtStartUs ? *gCounterAtStartUs : (now / 1000 + 1) * 1000;
  }
  gMusicPending.store(true);
  // SDL_mixer starts the music between two callbacks, so it begins with the
  // first frame of the next buffer.
  const int started = gMusicStartMs > 0
                          ? Mix_FadeInMusicPos(gMusic, 0, 0, static_cast<double>(gMusicStartMs) / 1000.0)
                          : Mix_PlayMusic(gMusic, 0);
  if (started != 0) {
    gMusicPending.store(false);
    SayPlayingSilently(std::string("the music would not start (") + Mix_GetError() + ")");
    return FALSE;
  }
  platform::SetClockSource(HeardMusicClock);
  WaitFor(kFirstFrameWait, [](const bass::AudioClock& clock) {
    double zero = 0.0;
    return clock.MusicZero(zero) && static_cast<double>(platform::MonotonicMicroseconds()) >= zero;
  });
  return TRUE;
}

namespace bass {
void SetMusicStartMs(std::int64_t ms, std::optional<std::int64_t> counterAtStartUs) {
  gMusicStartMs = ms > 0 ? ms : 0;
  gCounterAtStartUs = counterAtStartUs;
}
}  // namespace bass

BOOL BASS_Stop() {
  if (!gOpen) return FALSE;
  platform::SetClockSource(nullptr);
  Mix_HaltMusic();
  return TRUE;
}

BOOL BASS_Free() {
  if (!gOpen) return FALSE;
  platform::SetClockSource(nullptr);
  Mix_HaltMusic();
  Mix_SetPostMix(nullptr, nullptr);
  if (gMusic != nullptr) Mix_FreeMusic(gMusic);
  gMusic = nullptr;
  gMusicBytes = {};
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  {
    std::lock_guard<std::mutex> lock(gClockLock);
    gClock.reset();
  }
  gMusicPending = false;
  gOpen = false;
  return TRUE;
}
