// The show's time as the listener hears it, worked out from the moments the
// audio device asks for buffers. Pure: every time is a host time in
// microseconds passed in by the caller, so a test can script any device.
//
// The model: when the device asks for buffer k it has taken buffers 0..k-1,
// and it still holds `queuedFrames` of them before they are heard. So at that
// moment at least k * bufferFrames - queuedFrames frames have been heard; a
// late request only makes that bound looser. The lowest of the recent bounds
// (a lower envelope) tracks the device's crystal against the host clock,
// drift included, without following a scheduler's jitter.
//
// The show time follows that estimate: never ahead of it, catching up from
// behind at a bounded slew, holding still once the device has missed a
// request (a stall, or an underrun), re-anchoring at once after a missed
// request or a jump of more than kReanchorMicroseconds, and running on the
// host clock alone if the device has not asked for anything in
// kGiveUpMicroseconds.
#pragma once

#include <array>
#include <cstdint>

namespace bass {

class AudioClock {
 public:
  static constexpr std::int64_t kReanchorMicroseconds = 100'000;
  static constexpr std::int64_t kGiveUpMicroseconds = 2'500'000;
  // How fast the show may catch up with the sound: 5 ms per second.
  static constexpr double kSlew = 0.005;
  // The show holds once the device is this many buffer periods past its last
  // request; a request is due every period, so one missed request stops it.
  static constexpr double kHoldPeriods = 2.0;

  AudioClock(int sampleRate, int bufferFrames, int queuedFrames);

  // The device asks for one more buffer at `hostUs`; `musicStartsHere` marks
  // the buffer whose first frame is the music's first frame.
  void OnBuffer(std::int64_t hostUs, bool musicStartsHere = false);
  // The music was asked to start at `hostUs` (it begins with the next buffer).
  void RequestMusic(std::int64_t hostUs);
  // Positive: the sound reaches the listener this much later than the
  // device's own latency says (Bluetooth, HDMI, an amplifier).
  void SetOffsetMicroseconds(std::int64_t offsetUs) { offsetUs_ = offsetUs; }

  // Show time at `hostUs`: 0 until the music is heard, then the heard position
  // of the music, smooth and never decreasing. Call with non-decreasing times.
  std::int64_t ShowMicroseconds(std::int64_t hostUs);

  // Host time at which the music's first frame is heard, by the current
  // estimate; false until the music's first buffer has been asked for.
  bool MusicZero(double& hostUs) const;
  // The last three requests came each within 1.5 buffer periods of the last.
  bool Steady() const;
  std::int64_t Buffers() const { return buffers_; }
  std::int64_t LastBufferMicroseconds() const { return lastBufferUs_; }
  double PeriodMicroseconds() const { return periodUs_; }

 private:
  static constexpr int kWindow = 64;  // 1.5 s of requests: long enough to hold a prompt one

  double StreamZero() const;  // host time at which stream frame 0 is heard

  double rate_;
  double periodUs_;
  int bufferFrames_;
  int queuedFrames_;
  std::int64_t offsetUs_ = 0;

  std::int64_t buffers_ = 0;
  std::int64_t lastBufferUs_ = 0;
  std::array<std::int64_t, 3> lastGaps_{};  // the last three request intervals
  std::array<double, kWindow> zeros_{};     // stream-zero bounds, newest last
  int zeroCount_ = 0;
  int zeroNext_ = 0;

  bool musicRequested_ = false;
  std::int64_t musicRequestUs_ = 0;
  bool musicKnown_ = false;
  std::int64_t musicBuffer_ = 0;

  bool reading_ = false;   // ShowMicroseconds has run since the music was asked for
  double showZero_ = 0.0;  // host time of show time 0, as the show runs
  std::int64_t lastReadUs_ = 0;
  double lastShowUs_ = 0.0;
  bool anchored_ = false;
};

}  // namespace bass
