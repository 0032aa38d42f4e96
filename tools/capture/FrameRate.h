// The capture tool's frame rate as an exact fraction (60, or 60000/1001 for
// NTSC-style video), and the times of its frames. Every time is computed from
// the frame's index in integers, never by adding up a step, so frame 100000 is
// exactly where it belongs: an export neither drifts nor drops or repeats a
// frame against the soundtrack.
#pragma once

#include <cstdint>
#include <string>

#include "demo/ShowSeek.h"

// The show's own exact rate: num frames per den seconds.
using FrameRate = ShowFrameRate;

// "N" or "N/D", a rate from 1 to 1000 frames per second with N and D at most
// 1000000. False with a one-line reason in `error` otherwise.
bool ParseFrameRate(const std::string& text, FrameRate& rate, std::string& error);

// Frame k's time rounded to the nearest microsecond (the virtual clock's unit).
inline std::int64_t FrameTimeUs(const FrameRate& rate, std::int64_t k) { return ShowFrameTimeUs(rate, k); }

// The first frame whose exact time is at or after `ms`, and the last one whose
// exact time is at or before it (so "at most 136000 ms" is decided on the
// fraction, not on a rounded time).
std::int64_t FirstFrameAtOrAfterMs(const FrameRate& rate, std::int64_t ms);
std::int64_t LastFrameAtOrBeforeMs(const FrameRate& rate, std::int64_t ms);

// The sample, at `sampleRate`, nearest to frame k's exact time.
std::int64_t FrameStartSample(const FrameRate& rate, std::int64_t k, std::int64_t sampleRate);
