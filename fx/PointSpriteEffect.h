// What the two point-sprite effects (particle systems and curve tracers)
// share: the borrowed pointers, one BillboardVertex per point in a CPU array
// and a dynamic vertex buffer, the picture, and the draw as a point list with
// no culling, no depth and the effect's blend mode through the billboard
// renderer. The members come first in both effects, in this order.
#pragma once

#include <memory>
#include <string>

#include "fx/BillboardVertex.h"
#include "platform/d3d11/D3D11.h"

class BillboardShader;
class RenderStateManager;
class TextureCache;
class Timer;

// Blend modes of the effects' settings; any other value keeps the blend state
// that was bound last.
constexpr int kBlendModeAlpha = 0;
constexpr int kBlendModeAdditive = 1;

class PointSpriteEffect {
 public:
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  RenderStateManager* renderStates = nullptr;
  TextureCache* textureCache = nullptr;
  BillboardShader* billboardShader = nullptr;
  Timer* timer = nullptr;
  int pointCount = 0;
  ID3D11ShaderResourceView* texture = nullptr;  // the cache's; null when the picture is missing
  ID3D11Buffer* vertexBuffer = nullptr;         // dynamic, pointCount records
  std::unique_ptr<BillboardVertex[]> vertices;  // CPU copy uploaded each frame

 protected:
  // The first steps of both Initialize: look up the picture (a missing one is
  // no failure), allocate `count` zeroed vertices and create the buffer from
  // a zeroed array. False when an allocation fails; `bufferCreated` tells
  // whether the buffer exists (the effect's result, after its own steps).
  bool CreatePoints(const std::wstring& textureName, int count, bool& bufferCreated);
  // `vertices` into the buffer through a write-discard map; a failed map
  // keeps last frame's points.
  void UploadVertices();
  // Binds the buffer, topology and states, then the billboard renderer draws
  // the first `count` points.
  void DrawPoints(int blendMode, int count, const D3DXMATRIX& world, const D3DXMATRIX& view,
                  const D3DXMATRIX& projection);
  // Frees the vertices and releases the buffer; the picture is the cache's.
  void ReleasePoints();
};
