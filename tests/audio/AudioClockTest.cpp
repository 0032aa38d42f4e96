// The show clock's discipline against scripted devices: a simulated output
// consumes frames on its own crystal, asks for a buffer whenever its queue
// falls to one buffer (late by a scheduler's jitter), and may stall or run
// dry. The clock sees only the moments of the requests; each case compares
// the show time it gives, frame by frame, with what the device has played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/bass/AudioClock.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 1024;
constexpr double kPeriodUs = kBuffer * 1e6 / kRate;
constexpr std::int64_t kFrameUs = 16'667;
// A device that stops without warning is found out one missed request later:
// until then the show runs on, at most this far ahead.
constexpr double kHoldAheadMs = bass::AudioClock::kHoldPeriods * kPeriodUs / 1000;

struct Device {
  double ppm = 0.0;                // crystal error: + plays fast
  std::int64_t stallStartUs = -1;  // host time the device stops consuming
  std::int64_t stallUs = 0;        // for this long
  std::int64_t lateStartUs = -1;   // host time the program's thread stops feeding
  std::int64_t lateUs = 0;         // for this long (an underrun when longer than the queue)
  int jitterUs = 2'000;            // requests are late by up to this much
  bool silent = false;             // never asks for anything
};

struct Case {
  const char* name;
  Device device;
  std::int64_t musicAfterUs;  // music asked for this long after the device opened
  std::int64_t settledAfterUs;  // offsets are judged from this host time on
  double maxForwardStepMs;    // largest frame delta above the frame interval
  double maxBackwardStepMs;   // largest frame delta below it (holds)
  double maxAheadMs;          // the show ahead of the heard music, anywhere
};

struct Outcome {
  double worstSettledMs = 0.0;  // |show - heard| after settling
  double forwardStepMs = 0.0;
  double backwardStepMs = 0.0;
  double aheadMs = -1e9;
  std::int64_t finalShowMs = 0;
};

// Runs 8 s of host time in 100 µs steps.
Outcome Simulate(const Case& c) {
  bass::AudioClock clock(kRate, kBuffer, kBuffer);
  const double framesPerUs = kRate / 1e6 * (1.0 + c.device.ppm * 1e-6);
  double played = 0.0;           // frames heard
  std::int64_t written = 0;      // frames given to the device
  std::int64_t askAt = 0;        // pending request time (-1: none)
  std::int64_t musicFrame = -1;  // stream frame of the music's first frame
  bool musicAsked = false;
  bool musicMarked = false;
  std::uint32_t seed = 12345;
  Outcome out;
  std::int64_t lastShow = -1;
  std::int64_t nextFrame = 0;
  for (std::int64_t t = 0; t <= 8'000'000; t += 100) {
    const bool stalled = c.device.stallStartUs >= 0 && t >= c.device.stallStartUs &&
                         t < c.device.stallStartUs + c.device.stallUs;
    if (!c.device.silent && !stalled) played = std::min(played + framesPerUs * 100.0, static_cast<double>(written));
    if (!c.device.silent && askAt < 0 && written - played <= kBuffer) {
      seed = seed * 1664525u + 1013904223u;
      askAt = t + static_cast<std::int64_t>((seed >> 8) % static_cast<std::uint32_t>(c.device.jitterUs + 1));
    }
    const bool late = c.device.lateStartUs >= 0 && t >= c.device.lateStartUs &&
                      t < c.device.lateStartUs + c.device.lateUs;
    if (askAt >= 0 && t >= askAt && !late) {
      const bool first = musicAsked && !musicMarked;
      if (first) {
        musicMarked = true;
        musicFrame = written;
      }
      clock.OnBuffer(t, first);
      written += kBuffer;
      askAt = -1;
    }
    if (!musicAsked && t >= c.musicAfterUs) {
      musicAsked = true;
      clock.RequestMusic(t);
    }
    if (musicAsked && t >= nextFrame) {
      nextFrame = t + kFrameUs;
      const std::int64_t show = clock.ShowMicroseconds(t);
      // The music's own time: frames at its nominal rate.
      const double heardUs = musicFrame < 0 ? 0.0 : std::max(0.0, (played - musicFrame) * 1e6 / kRate);
      out.aheadMs = std::max(out.aheadMs, (show - heardUs) / 1000.0);
      if (t >= c.settledAfterUs) out.worstSettledMs = std::max(out.worstSettledMs, std::fabs(show - heardUs) / 1000.0);
      if (lastShow >= 0 && lastShow > 0) {
        const double step = static_cast<double>(show - lastShow - kFrameUs) / 1000.0;
        out.forwardStepMs = std::max(out.forwardStepMs, step);
        out.backwardStepMs = std::max(out.backwardStepMs, -step);
      }
      lastShow = show;
      out.finalShowMs = show / 1000;
    }
  }
  return out;
}

const Case kCases[] = {
    // name, device, music after, settled after, forward step, backward step, ahead
    {"steady start", {}, 1'000'000, 1'000'000, 0.2, 0.5, 1.0},
    {"0.5 s stall after the first buffer", {0, 1'030'000, 500'000}, 1'000'000, 2'500'000, 0.2, kFrameUs / 1000.0, kHoldAheadMs},
    {"1.0 s stall after the first buffer", {0, 1'030'000, 1'000'000}, 1'000'000, 3'000'000, 0.2, kFrameUs / 1000.0, kHoldAheadMs},
    {"2.0 s stall after the first buffer", {0, 1'030'000, 2'000'000}, 1'000'000, 4'000'000, 0.2, kFrameUs / 1000.0, kHoldAheadMs},
    {"crystal 200 ppm fast", {200}, 1'000'000, 1'000'000, 0.2, 0.5, 1.0},
    {"crystal 200 ppm slow", {-200}, 1'000'000, 1'000'000, 0.2, 0.5, 1.0},
    {"underrun in the middle", {0, -1, 0, 4'000'000, 150'000}, 1'000'000, 5'200'000, 0.2, kFrameUs / 1000.0, kHoldAheadMs},
    {"short underrun in the middle", {0, -1, 0, 4'000'000, 60'000}, 1'000'000, 5'200'000, 0.2, kFrameUs / 1000.0, kHoldAheadMs},
    {"loaded machine: requests up to 10 ms late", {0, -1, 0, -1, 0, 10'000}, 1'000'000, 2'000'000, 0.2, 10.0, 1.0},
};

TEST(AudioClockTest, FollowsTheHeardMusicOverScriptedDevices) {
  std::printf("%-44s %10s %10s %10s %10s\n", "case", "settled", "fwd step", "back step", "ahead");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Simulate(c);
    std::printf("%-44s %8.2fms %8.2fms %8.2fms %8.2fms\n", c.name, o.worstSettledMs, o.forwardStepMs,
                o.backwardStepMs, o.aheadMs);
    EXPECT_LE(o.worstSettledMs, 5.0);
    EXPECT_LE(o.forwardStepMs, c.maxForwardStepMs + 1.0);  // + the millisecond of rounding
    EXPECT_LE(o.backwardStepMs, c.maxBackwardStepMs + 1.0);
    EXPECT_LE(o.aheadMs, c.maxAheadMs + 0.1);
    EXPECT_GT(o.finalShowMs, 4'000);  // the show went on
  }
}

TEST(AudioClockTest, ADeviceThatNeverAsksLeavesTheShowOnTheHostClock) {
  Case c{"never calls back", {}, 1'000'000, 0, 0, 0, 0};
  c.device.silent = true;
  const Outcome o = Simulate(c);
  // Held at 0 while the sound may still come, then the host clock: 7 s of
  // show less the wait, with no step anywhere.
  const std::int64_t expectedMs = (7'000'000 - bass::AudioClock::kGiveUpMicroseconds) / 1000;
  EXPECT_NEAR(static_cast<double>(o.finalShowMs), static_cast<double>(expectedMs), 20.0);
  EXPECT_LE(o.forwardStepMs, 1.0);
}

TEST(AudioClockTest, OffsetDelaysTheShowByTheListenersLatency) {
  for (const std::int64_t offsetMs : {-40, 0, 25, 180}) {
    bass::AudioClock plain(kRate, kBuffer, kBuffer);
    bass::AudioClock shifted(kRate, kBuffer, kBuffer);
    shifted.SetOffsetMicroseconds(offsetMs * 1000);
    std::int64_t t = 0;
    for (int k = 0; k < 200; ++k, t = static_cast<std::int64_t>(k * kPeriodUs)) {
      plain.OnBuffer(t, k == 20);
      shifted.OnBuffer(t, k == 20);
      if (k == 19) {
        plain.RequestMusic(t);
        shifted.RequestMusic(t);
      }
      if (k > 19) {
        plain.ShowMicroseconds(t);
        shifted.ShowMicroseconds(t);
      }
    }
    double zeroA = 0, zeroB = 0;
    ASSERT_TRUE(plain.MusicZero(zeroA));
    ASSERT_TRUE(shifted.MusicZero(zeroB));
    EXPECT_NEAR(zeroB - zeroA, offsetMs * 1000.0, 1.0);
    // A later sound holds the show back by the offset once settled (the
    // catch-up from an earlier one is slewed, so only compare where it holds).
    if (offsetMs >= 0) {
      EXPECT_NEAR(plain.ShowMicroseconds(t) - shifted.ShowMicroseconds(t), offsetMs * 1000.0, 1000.0);
    }
  }
}

TEST(AudioClockTest, CadenceIsSteadyAfterThreeRegularRequests) {
  bass::AudioClock clock(kRate, kBuffer, kBuffer);
  const std::int64_t period = static_cast<std::int64_t>(kPeriodUs);
  std::int64_t t = 0;
  clock.OnBuffer(t);
  clock.OnBuffer(t += period);
  clock.OnBuffer(t += 2 * period);  // a late one
  clock.OnBuffer(t += period);
  clock.OnBuffer(t += period);
  EXPECT_FALSE(clock.Steady());
  clock.OnBuffer(t += period);
  EXPECT_TRUE(clock.Steady());
  clock.OnBuffer(t += 700'000);  // a stall
  EXPECT_FALSE(clock.Steady());
}

}  // namespace
