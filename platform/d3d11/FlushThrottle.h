// A bound on how much work the context's Flush leaves queued in the driver.
// A software rasterizer (llvmpipe) bins every triangle sent before it draws
// it, and a flush only hands the binned work over: a program that sends a
// large draw in flushed batches faster than the rasterizer's threads draw
// them has every batch's bins alive at once (the swarm's 8000 instances held
// about 480 MB at 1920 x 1080). Each flush here places a fence, and waits for
// the oldest fences until at most `inFlight` flushed batches wait in the
// driver besides the one being sent. While the driver
// keeps up the wait returns at once; when it does not, the frame waits for
// the same drawing at its end anyway.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <deque>

namespace d3d11 {

class FlushThrottle {
 public:
  explicit FlushThrottle(int inFlight) : inFlight_(inFlight) {}
  // Deletes the fences left; the owning GL context must be current.
  ~FlushThrottle();
  FlushThrottle(const FlushThrottle&) = delete;
  FlushThrottle& operator=(const FlushThrottle&) = delete;

  // glFlush with a fence behind it; then waits until at most `inFlight`
  // flushes are still being drawn.
  void Flush();

  int Pending() const { return int(fences_.size()); }
  // How often a flush had to wait for the driver (tests, benchmarks).
  std::uint64_t Waits() const { return waits_; }

 private:
  int inFlight_;
  std::deque<GLsync> fences_;
  std::uint64_t waits_ = 0;
};

}  // namespace d3d11
