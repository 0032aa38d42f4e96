/*
 * Runs a separate sound server for audio tests and provides the means to compare what it played
 * with the music as decoded. PrivatePulse::Start spawns the server, and UseForThisProcess then
 * points the process at it. MonitorRecorder collects the left channel on its own thread, with
 * lock_ guarding the samples and the time estimate. DecodeMusicStart gets reference samples
 * through a mixer callback; FindOnset, FirstDifference and Match work on plain sample vectors to
 * line the two up and compare them.
 */
#include "support/PrivatePulse.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/win32/Clock.h"

extern char** environ;

namespace audio_test {

namespace fs = std::filesystem;

PrivatePulse::~PrivatePulse() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(10'000);
    // If the loop reaped the child, this returns -1 and not 0, so SIGKILL goes to a process that
    // outlived the 200 waits of 10 ms.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

bool PrivatePulse::Start(std::string& error) {
  char pattern[] = "/tmp/tessary-pulse-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    error = "mkdtemp failed";
    return false;
  }
  folder_ = pattern;
  fs::create_directories(folder_ + "/home");
  const std::string socket = folder_ + "/native";
  server_ = "unix:" + socket;
  std::ofstream(folder_ + "/client.conf") << "autospawn = no\n";

  const std::string home = "HOME=" + folder_ + "/home";
  const std::string runtime = "XDG_RUNTIME_DIR=" + folder_;
  const std::string pulseRuntime = "PULSE_RUNTIME_PATH=" + folder_;
  const std::string pulseState = "PULSE_STATE_PATH=" + folder_ + "/state";
  const std::string sink = "--load=module-null-sink sink_name=tessary rate=44100 format=s16le channels=2";
  const std::string protocol = "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket;
  std::vector<std::string> args = {"pulseaudio",        "-n",          "--daemonize=no", "--system=no",
                                   "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
                                   "--high-priority=no", "--disable-shm=yes", "--log-target=stderr",
                                   "--log-level=error", "-F", "/dev/null", sink, protocol};
  // argv and envp hold pointers into the strings of args and envStrings, so neither vector may
  // change before the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = {home, runtime, pulseRuntime, pulseState, "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) {
    pid_ = -1;
    error = "could not start pulseaudio (is the pulseaudio package installed?)";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is already reaped; forgetting its PID keeps the destructor from signalling
      // another process that was since given the number.
      pid_ = -1;
      error = "pulseaudio exited at start-up";
      return false;
    }
    if (fs::exists(socket)) {
      pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
      int code = 0;
      // The socket file can exist before the server and its sink answer, so a real recording
      // connection to the monitor decides readiness.
      pa_simple* probe = pa_simple_new(server_.c_str(), "tessary-test", PA_STREAM_RECORD, "tessary.monitor", "probe",
                                       &spec, nullptr, nullptr, &code);
      if (probe != nullptr) {
        pa_simple_free(probe);
        return true;
      }
    }
    usleep(20'000);
  }
  error = "pulseaudio did not answer within 10 s";
  return false;
}

// Needs the paths set by Start, and must run before SDL opens its audio, since the variables are
// read then.
void PrivatePulse::UseForThisProcess() const {
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  setenv("PULSE_SERVER", server_.c_str(), 1);
  setenv("PULSE_CLIENTCONFIG", (folder_ + "/client.conf").c_str(), 1);
}

bool MonitorRecorder::Start(const std::string& server, std::string& error) {
  pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = static_cast<std::uint32_t>(-1);
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = static_cast<std::uint32_t>(-1);
  // 441 frames of two 2-byte samples, 1764 bytes: small pieces arrive soon after they are
  // consumed, which tightens the estimate in Run.
  attr.fragsize = 441 * 4;  // 10 ms
  int code = 0;
  pa_simple* stream = pa_simple_new(server.c_str(), "tessary-test", PA_STREAM_RECORD, "tessary.monitor",
                                    "monitor", &spec, nullptr, &attr, &code);
  if (stream == nullptr) {
    error = std::string("recording the monitor: ") + pa_strerror(code);
    return false;
  }
  // Set before the thread starts, or Run could find it false and leave at once. From here the
  // thread owns the stream and frees it.
  running_ = true;
  thread_ = std::thread([this, stream] { Run(stream); });
  return true;
}

void MonitorRecorder::Run(void* handle) {
  pa_simple* stream = static_cast<pa_simple*>(handle);
  std::vector<std::int16_t> chunk(441 * 2);
  while (running_.load()) {
    int code = 0;
    if (pa_simple_read(stream, chunk.data(), chunk.size() * sizeof(std::int16_t), &code) < 0) break;
    // Taken before the lock, so that waiting for a reader does not add to the arrival time.
    const double arrived = static_cast<double>(platform::MonotonicMicroseconds());
    std::lock_guard<std::mutex> lock(lock_);
    for (std::size_t i = 0; i < chunk.size(); i += 2) left_.push_back(chunk[i]);
    const std::int64_t frames = static_cast<std::int64_t>(left_.size());
    frames_.store(frames);
    // Arrival time less the length of what has arrived: 44100 frames by 5,000,000 us put frame 0
    // at 4,000,000. A read 3 ms late would say 4,003,000, and the minimum discards it.
    zeroUs_ = std::min(zeroUs_, arrived - static_cast<double>(frames) * 1e6 / kRate);
  }
  pa_simple_free(stream);
}

// Run looks at the flag between reads, so the join waits for the read in progress. After a first
// Stop, or without a Start, there is nothing to join and the destructor's call passes through.
void MonitorRecorder::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
}

std::vector<std::int16_t> MonitorRecorder::Left() const {
  std::lock_guard<std::mutex> lock(lock_);
  return left_;
}

double MonitorRecorder::FrameZeroMicroseconds() const {
  std::lock_guard<std::mutex> lock(lock_);
  return zeroUs_;
}

namespace {
// What DecodeMusicStart shares with the audio thread: lock guards the samples behind left, which
// belong to the caller's MusicStart, and the two flags decide when recording begins.
struct Capture {
  std::mutex lock;
  std::vector<std::int16_t>* left;
  std::atomic<bool> armed{false};
  std::atomic<bool> started{false};
};
Capture* gCapture = nullptr;
// Called on SDL's audio thread with interleaved stereo. It skips blocks until music is playing,
// then records from there on; a 4096-byte block holds 2048 samples, of which the 1024 at even
// places are the left channel.
void CaptureMix(void*, Uint8* stream, int length) {
  if (!gCapture->started.load()) {
    if (!gCapture->armed.load() || Mix_PlayingMusic() == 0) return;
    gCapture->started = true;
  }
  const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
  std::lock_guard<std::mutex> lock(gCapture->lock);
  for (int i = 0; i + 1 < length / 2; i += 2) gCapture->left->push_back(samples[i]);
}
}  // namespace

bool DecodeMusicStart(const std::string& path, MusicStart& music, std::string& error, std::int64_t fromMs) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  bool ok = false;
  // Allowing no changes makes SDL convert where needed, so CaptureMix can count on 16-bit stereo
  // at kRate.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) {
    Mix_Music* track = Mix_LoadMUS(path.c_str());
    if (track != nullptr) {
      Capture capture;
      capture.left = &music.left;
      gCapture = &capture;
      Mix_SetPostMix(CaptureMix, nullptr);
      capture.armed = true;
      // From a point in the music the way the program starts there.
      if (fromMs > 0)
        Mix_FadeInMusicPos(track, 0, 0, static_cast<double>(fromMs) / 1000.0);
      else
        Mix_PlayMusic(track, 0);
      // The dummy driver runs in real time: wait for an onset and a second after it.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // With an onset at frame 4410 the wait ends once more than 48510 frames are held; without
      // one it runs to the deadline and fails below. The sleep comes before the lock, so the
      // callback can append meanwhile.
      while (std::chrono::steady_clock::now() < deadline) {
        SDL_Delay(20);
        std::lock_guard<std::mutex> lock(capture.lock);
        const std::int64_t onset = FindOnset(music.left, 0);
        if (onset >= 0 && static_cast<std::int64_t>(music.left.size()) > onset + kRate) break;
      }
      Mix_HaltMusic();
      // The hook goes before gCapture, which CaptureMix uses without a null test, and before
      // capture leaves scope.
      Mix_SetPostMix(nullptr, nullptr);
      gCapture = nullptr;
      Mix_FreeMusic(track);
      music.onset = FindOnset(music.left, 0);
      ok = music.onset >= 0;
      if (!ok) error = "no onset in the music's first seconds";
    } else {
      error = Mix_GetError();
    }
    Mix_CloseAudio();
  } else {
    error = Mix_GetError();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The variable is removed here, so UseForThisProcess has to come after this call for its driver
  // choice to last.
  unsetenv("SDL_AUDIODRIVER");
  return ok;
}

std::int64_t FindOnset(const std::vector<std::int16_t>& left, std::int64_t from) {
  for (std::int64_t i = std::max<std::int64_t>(0, from); i < static_cast<std::int64_t>(left.size()); ++i) {
    if (std::abs(static_cast<int>(left[static_cast<std::size_t>(i)])) >= kOnsetLevel) return i;
  }
  return -1;
}

// A complete match returns reference.size(). Running off either end of recorded also stops the
// count: with 150 frames recorded and at = 100, the result is at most 50.
std::int64_t FirstDifference(const std::vector<std::int16_t>& recorded, std::int64_t at,
                             const std::vector<std::int16_t>& reference) {
  std::int64_t j = 0;
  for (; j < static_cast<std::int64_t>(reference.size()); ++j) {
    const std::int64_t r = at + j;
    if (r < 0 || r >= static_cast<std::int64_t>(recorded.size())) break;
    if (std::abs(recorded[static_cast<std::size_t>(r)] - reference[static_cast<std::size_t>(j)]) > 2) break;
  }
  return j;
}

// 1 means the same shape at whatever positive gain: {100, -200} against {50, -100} gives 25000 /
// sqrt(50000 * 12500) = 1. A range that leaves either vector, or a silent side, gives 0.
double Match(const std::vector<std::int16_t>& recorded, std::int64_t at, const std::vector<std::int16_t>& reference,
             std::int64_t referenceAt, std::int64_t count) {
  double dot = 0, a2 = 0, b2 = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t r = at + i;
    const std::int64_t f = referenceAt + i;
    if (r < 0 || f < 0 || r >= static_cast<std::int64_t>(recorded.size()) ||
        f >= static_cast<std::int64_t>(reference.size()))
      return 0.0;
    const double a = recorded[static_cast<std::size_t>(r)];
    const double b = reference[static_cast<std::size_t>(f)];
    dot += a * b;
    a2 += a * a;
    b2 += b * b;
  }
  return a2 > 0 && b2 > 0 ? dot / std::sqrt(a2 * b2) : 0.0;
}

}  // namespace audio_test
