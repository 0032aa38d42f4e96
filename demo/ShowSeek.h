// Reaching a moment of the show without drawing the frames before it. The
// show has state (first entries into sections, scene clocks, particles,
// tumble angles that add up frame times), so a moment is reached by running
// every frame before it at an exact rate; with the device's draws skipped
// those frames cost only their CPU work. Every render target is cleared
// before it is drawn in each frame, so the first frame drawn afterwards is
// bit for bit the one a full replay draws.
//
// The show runs on the platform's virtual clock: frame k at `rate` sets it to
// clockOriginUs + k / rate (to the microsecond), then runs timer.Frame() and
// demo.Frame(). The timer must have been started (Timer::Initialize) with the
// virtual clock at clockOriginUs. Afterwards the virtual clock stays on at the
// last frame's time: a player that goes on in real time keeps it on and moves
// it by the real time that passes, so the show's clocks run on unbroken.
#pragma once

#include <cstdint>
#include <functional>

class DemoGraphics;
class Timer;

// An exact frame rate: num frames per den seconds (60, or 60000/1001).
struct ShowFrameRate {
  std::int64_t num = 60;
  std::int64_t den = 1;
};

// Frame k's time at `rate`, rounded to the nearest microsecond; computed from
// k, never by adding up a step, so no frame drifts. With num, den <= 1e6 and
// at most 1000 frames per second over the show, every product stays far
// inside 64 bits.
inline std::int64_t ShowFrameTimeUs(const ShowFrameRate& rate, std::int64_t k) {
  return (2 * k * rate.den * 1000000 + rate.num) / (2 * rate.num);
}

// One frame of the show at clockOriginUs + frameUs on the virtual clock,
// drawn or with its draws, clears and present skipped. False once the show is
// over (its last frame ran).
bool StepShow(DemoGraphics& demo, Timer& timer, std::int64_t clockOriginUs, std::int64_t frameUs, bool drawn);

struct ShowSeekResult {
  std::int64_t frames = 0;   // frames run
  std::int64_t lastUs = -1;  // the last one's time after the origin (-1: none)
  bool showOver = false;     // the show ended before the target
  bool stopped = false;      // afterFrame asked to stop
};

// Runs, draws skipped, every frame k = 0, 1, ... of `rate` whose time is
// before targetUs, so that the frame at targetUs (drawn by the caller) is the
// one a full replay would show there. `afterFrame`, when given, is called
// with the count of frames run after each one (progress, a quit request) and
// stops the seek by returning false.
ShowSeekResult SeekShow(DemoGraphics& demo, Timer& timer, std::int64_t clockOriginUs, const ShowFrameRate& rate,
                        std::int64_t targetUs, const std::function<bool(std::int64_t)>& afterFrame = {});
