/*
 * Runs the show frame by frame on the virtual clock. SeekShow repeats StepShow undrawn until the
 * target time, the show's end or a stop from the callback.
 */
#include "demo/ShowSeek.h"

#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "gfx/GraphicsDevice.h"
#include "platform/d3d11/D3D11DrawSkip.h"
#include "platform/win32/Clock.h"

bool StepShow(DemoGraphics& demo, Timer& timer, std::int64_t clockOriginUs, std::int64_t frameUs, bool drawn) {
  ID3D11DeviceContext* context = demo.graphicsDevice->context;
  const bool wasSkipped = d3d11::DrawsSkipped(context);
  d3d11::SetDrawsSkipped(context, !drawn);
  // The clock moves first, so both Frame calls below work at this frame's time.
  platform::SetVirtualClockMicroseconds(clockOriginUs + frameUs);
  timer.Frame();
  const bool more = demo.Frame();
  d3d11::SetDrawsSkipped(context, wasSkipped);
  return more;
}

ShowSeekResult SeekShow(DemoGraphics& demo, Timer& timer, std::int64_t clockOriginUs, const ShowFrameRate& rate,
                        std::int64_t targetUs, const std::function<bool(std::int64_t)>& afterFrame) {
  ShowSeekResult result;
  for (std::int64_t k = 0;; ++k) {
    const std::int64_t us = ShowFrameTimeUs(rate, k);
    // A frame exactly at the target is left to the caller: at 60 per second and 50000 us, frames 0
    // to 2 run and frame 3 does not.
    if (us >= targetUs) break;
    ++result.frames;
    result.lastUs = us;
    if (!StepShow(demo, timer, clockOriginUs, us, false)) {
      result.showOver = true;
      break;
    }
    if (afterFrame && !afterFrame(result.frames)) {
      result.stopped = true;
      break;
    }
  }
  return result;
}
