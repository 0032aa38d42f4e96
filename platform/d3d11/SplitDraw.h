// An indexed, instanced draw split over worker contexts: software GL shades
// and bins the vertices of a draw on the one thread that issues it, so a draw
// of many instances keeps one core busy while the others wait. The device's
// own context draws the first part into the bound targets; each worker draws
// one of the following parts into a layer of its own (SplitWorkers.h); a
// merge pass then keeps, per pixel, the least depth (on a tie the earlier
// part), so the picture and the depth are exactly what the one draw gives
// (SplitTargets.h).
//
// Only draws whose result does not depend on the order beyond depth are
// split: one colour target of a format that reads back exactly (RGBA8 unorm,
// RGBA16F, RGBA32F), a 24-bit depth buffer with the test LESS and writes on,
// no stencil (unless the caller never reads what the draw does to it), no
// blend, a full write mask, no scissor, one viewport, and no
// textures read. Any other draw, or a device whose context other contexts
// cannot share (not EGL), is refused and the caller draws as usual.
#pragma once

#include "platform/d3d11/D3D11.h"

namespace d3d11 {

struct SplitDraw {
  UINT indexCountPerInstance = 0;
  UINT instanceCount = 0;
  UINT startIndex = 0;
  INT baseVertex = 0;
  UINT startInstance = 0;
  // Each context flushes after at most this many instances (0: the device's
  // part unbatched; workers use smaller batches on large targets): a
  // software rasterizer keeps every binned triangle until the next flush.
  UINT instancesPerFlush = 0;
  // Worker contexts to use besides the device's own (made on first use and
  // kept by the device, as many as asked for then, at most 15; a later draw
  // asking for more uses those).
  int workers = 0;
  // The caller never reads the stencil this draw changes (every later stencil
  // test passes whatever it holds): a stencil test may be on, and the stencil
  // is left as the device's own part alone leaves it.
  bool stencilUnread = false;
};

// Why `draw` with the context's current state cannot be split (null: it
// can).
const char* SplitRefusal(ID3D11DeviceContext* context, const SplitDraw& draw);

// Draws as DrawIndexedInstanced would, split. False when nothing was drawn
// because the draw cannot be split (SplitRefusal, or no worker contexts):
// the caller then draws it itself. Draws that are skipped (D3D11DrawSkip.h)
// are refused as well, so that the caller's draw skips them the usual way.
bool DrawIndexedInstancedSplit(ID3D11DeviceContext* context, const SplitDraw& draw);

}  // namespace d3d11
