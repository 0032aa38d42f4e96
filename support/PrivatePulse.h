// A PulseAudio server of the test's (or benchmark's) own: a private runtime folder, one null
// sink at 44.1 kHz s16 stereo, anonymous access on a socket in that folder,
// no system daemon and no autospawn; ended by its PID. And a recorder of the
// null sink's monitor: what the server consumed, frame by frame, placed on the
// host's monotonic clock.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio_test {

constexpr int kRate = 44100;

class PrivatePulse {
 public:
  PrivatePulse() = default;
  PrivatePulse(const PrivatePulse&) = delete;
  PrivatePulse& operator=(const PrivatePulse&) = delete;
  ~PrivatePulse();

  // Starts the server and waits (at most 10 s) until it answers.
  bool Start(std::string& error);
  // Points this process's SDL and libpulse at the server.
  void UseForThisProcess() const;
  const std::string& Server() const { return server_; }

 private:
  std::string folder_;
  std::string server_;
  pid_t pid_ = -1;
};

// Records the null sink's monitor on a thread of its own. Frame k of the
// recording was consumed by the sink at about FrameZeroMicroseconds() +
// k / rate: each read's arrival bounds that from above, and the lowest bound
// over the whole recording is taken (the sink renders on the same monotonic
// clock, so the mapping does not drift).
class MonitorRecorder {
 public:
  ~MonitorRecorder() { Stop(); }
  bool Start(const std::string& server, std::string& error);
  void Stop();
  // The left channel so far, and the frame count at a host time.
  std::vector<std::int16_t> Left() const;
  std::int64_t FramesSoFar() const { return frames_.load(); }
  double FrameZeroMicroseconds() const;

 private:
  void Run(void* stream);
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<std::int64_t> frames_{0};
  mutable std::mutex lock_;
  std::vector<std::int16_t> left_;
  double zeroUs_ = 1e300;
};

// The music as SDL_mixer decodes it: its first frames (from its beginning,
// or from `fromMs` on as the player's --start plays it), captured through
// SDL's dummy driver with the mixer set up as the program sets it up.
struct MusicStart {
  std::vector<std::int16_t> left;  // the first frames, left channel
  std::int64_t onset = -1;         // first frame of |sample| >= kOnsetLevel
};
constexpr int kOnsetLevel = 256;
bool DecodeMusicStart(const std::string& path, MusicStart& music, std::string& error, std::int64_t fromMs = 0);

// The first frame at or after `from` whose |sample| reaches kOnsetLevel; -1 if none.
std::int64_t FindOnset(const std::vector<std::int16_t>& left, std::int64_t from);
// How many frames of `recorded` from `at` equal `reference` from its start
// (within 2 LSB): where a stall or an underrun first broke the music up.
std::int64_t FirstDifference(const std::vector<std::int16_t>& recorded, std::int64_t at,
                             const std::vector<std::int16_t>& reference);
// Normalised correlation of `recorded` from `at` against `reference` from
// `referenceAt`, over `count` frames.
double Match(const std::vector<std::int16_t>& recorded, std::int64_t at, const std::vector<std::int16_t>& reference,
             std::int64_t referenceAt, std::int64_t count);

}  // namespace audio_test
