// Points laid once along a closed curve and revealed progressively: each
// rendered frame shows more of them (by the frame time), re-sized and
// re-coloured from the oldest to the newest, and starts over once all are
// out. Drawn additively as camera-facing sprites through the billboard
// renderer.
//
// Creation: construct, store the borrowed pointers, Initialize with
// CurveSettings::LoadPreset(9, 10 or 11). Each Initialize restarts the
// process-wide random sequence from seed 1337.
#pragma once

#include <memory>

#include "fx/BillboardVertex.h"
#include "fx/CurveSettings.h"
#include "platform/d3d11/D3D11.h"

class BillboardShader;
class RenderStateManager;
class TextureCache;
class Timer;

class CurveTracer {
 public:
  bool Initialize(const CurveSettings& newSettings);
  // The reveal step (when animated), the upload, the draw of the revealed
  // points (all of them when not animated).
  void Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  void Shutdown();

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  RenderStateManager* renderStates = nullptr;
  TextureCache* textureCache = nullptr;
  BillboardShader* billboardShader = nullptr;
  Timer* timer = nullptr;
  int pointCount = 0;
  ID3D11ShaderResourceView* texture = nullptr;  // the cache's; null when missing
  ID3D11Buffer* vertexBuffer = nullptr;
  std::unique_ptr<BillboardVertex[]> vertices;
  CurveSettings settings;
  std::unique_ptr<BillboardVertex[]> particles;  // the points
  int activeCount = 0;                           // points revealed

 private:
  void FillVertices();
};
