// Points laid once along a closed curve and revealed progressively: each
// rendered frame shows more of them (by the frame time), re-sized and
// re-coloured from the oldest to the newest, and starts over once all are
// out. Drawn additively as camera-facing sprites through the billboard
// renderer.
//
// Creation: construct, store the borrowed pointers (PointSpriteEffect),
// Initialize with CurveSettings::LoadPreset(9, 10 or 11). Each Initialize
// restarts the process-wide random sequence from seed 1337.
#pragma once

#include <memory>

#include "fx/CurveSettings.h"
#include "fx/PointSpriteEffect.h"

class CurveTracer : public PointSpriteEffect {
 public:
  bool Initialize(const CurveSettings& newSettings);
  // The reveal step (when animated), the upload, the draw of the revealed
  // points (all of them when not animated).
  void Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  void Shutdown();

  CurveSettings settings;
  std::unique_ptr<BillboardVertex[]> particles;  // the points
  int activeCount = 0;                           // points revealed

 private:
  void FillVertices();
};
