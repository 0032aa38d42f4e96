#include "platform/bass/AudioClock.h"

#include <algorithm>
#include <cmath>

namespace bass {

AudioClock::AudioClock(int sampleRate, int bufferFrames, int queuedFrames)
    : rate_(static_cast<double>(sampleRate)),
      periodUs_(static_cast<double>(bufferFrames) * 1e6 / static_cast<double>(sampleRate)),
      bufferFrames_(bufferFrames),
      queuedFrames_(queuedFrames) {}

void AudioClock::OnBuffer(std::int64_t hostUs, bool musicStartsHere) {
  const double heardFrames = static_cast<double>(buffers_) * bufferFrames_ - queuedFrames_;
  const double bound = static_cast<double>(hostUs) - heardFrames * 1e6 / rate_;
  if (buffers_ > 0) {
    const std::int64_t gap = hostUs - lastBufferUs_;
    lastGaps_ = {lastGaps_[1], lastGaps_[2], gap};
    // A missed request means the device ran dry (its queue holds one buffer)
    // or stalled: the frames counted before were not all heard on time, so
    // what came before says nothing about now.
    const bool missed = static_cast<double>(gap) > kHoldPeriods * periodUs_;
    if (zeroCount_ > 0 && (missed || std::fabs(bound - StreamZero()) > kReanchorMicroseconds)) {
      zeroCount_ = 0;
      zeroNext_ = 0;
    }
  }
  zeros_[static_cast<std::size_t>(zeroNext_)] = bound;
  zeroNext_ = (zeroNext_ + 1) % kWindow;
  zeroCount_ = std::min(zeroCount_ + 1, kWindow);
  if (musicStartsHere) {
    musicKnown_ = true;
    musicBuffer_ = buffers_;
  }
  ++buffers_;
  lastBufferUs_ = hostUs;
}

void AudioClock::RequestMusic(std::int64_t hostUs) {
  musicRequested_ = true;
  musicRequestUs_ = hostUs;
}

double AudioClock::StreamZero() const {
  return *std::min_element(zeros_.begin(), zeros_.begin() + zeroCount_);
}

bool AudioClock::MusicZero(double& hostUs) const {
  if (!musicKnown_ || zeroCount_ == 0) return false;
  hostUs = StreamZero() + static_cast<double>(musicBuffer_) * periodUs_ + static_cast<double>(offsetUs_);
  return true;
}

bool AudioClock::Steady() const {
  if (buffers_ < 4) return false;
  const double limit = 1.5 * periodUs_;
  return std::all_of(lastGaps_.begin(), lastGaps_.end(),
                     [limit](std::int64_t gap) { return static_cast<double>(gap) <= limit; });
}

std::int64_t AudioClock::ShowMicroseconds(std::int64_t hostUs) {
  if (!musicRequested_) return 0;
  const double t = static_cast<double>(hostUs);
  if (!reading_) {
    reading_ = true;
    lastReadUs_ = hostUs;
  }
  const double dt = static_cast<double>(std::max<std::int64_t>(0, hostUs - lastReadUs_));
  const std::int64_t lastSign = musicKnown_ ? lastBufferUs_ : std::max(lastBufferUs_, musicRequestUs_);
  const bool givenUp = hostUs - lastSign > kGiveUpMicroseconds;

  double zero = 0.0;
  double show = 0.0;
  if (givenUp) {
    // Nothing from the device for this long: the host clock alone.
    show = lastShowUs_ + dt;
    showZero_ = t - show;
  } else if (!MusicZero(zero)) {
    show = lastShowUs_;  // the music has not reached the device yet
    showZero_ = t - show;
  } else {
    if (!anchored_) {
      anchored_ = true;
      showZero_ = zero;
    } else if (showZero_ > zero) {
      // Behind the sound: catch up at the slew, or at once when far behind.
      const double behind = showZero_ - zero;
      showZero_ = behind > kReanchorMicroseconds ? zero : showZero_ - std::min(behind, kSlew * dt);
    }
    showZero_ = std::max(showZero_, zero);  // never ahead of the sound
    show = t - showZero_;
    // A device that has missed a whole request has stopped (a stall, or an
    // underrun while the program was starved): hold until it asks again.
    const double cap = std::min(t, static_cast<double>(lastBufferUs_) + kHoldPeriods * periodUs_) - zero;
    if (show > cap) {
      show = cap;
      showZero_ = t - show;
    }
  }
  show = std::max(show, lastShowUs_);
  lastShowUs_ = show;
  lastReadUs_ = hostUs;
  return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(show)));
}

}  // namespace bass
