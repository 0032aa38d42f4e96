// What the two point-sprite effects (particle systems and curve tracers)
// share: the borrowed pointers, one BillboardVertex per point in a CPU array,
// a dynamic vertex buffer that gets each point once per corner of its quad
// and a fixed index list of two triangles per point, the picture, and the
// draw with no culling, no depth and the effect's blend mode through the
// billboard renderer. Under additive blending the quads are cut down to the
// picture's footprint (SpriteFootprint.h), measured once per picture. The
// members come first in both effects, in this order.
#pragma once

#include <memory>
#include <string>

#include "fx/BillboardVertex.h"
#include "fx/SpriteFootprint.h"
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
  ID3D11Buffer* vertexBuffer = nullptr;         // dynamic, 4 records per point
  ID3D11Buffer* indexBuffer = nullptr;          // 6 indices per point, never changed
  std::unique_ptr<BillboardVertex[]> vertices;  // CPU copy uploaded each frame, one per point

 protected:
  // The first steps of both Initialize: look up the picture (a missing one is
  // no failure), allocate `count` zeroed vertices and create the buffer from
  // a zeroed array, and the index list. False when an allocation fails;
  // `bufferCreated` tells whether both buffers exist (the effect's result,
  // after its own steps).
  bool CreatePoints(const std::wstring& textureName, int count, bool& bufferCreated);
  // `vertices` into the buffer, each four times, through a write-discard
  // map; a failed map keeps last frame's points.
  void UploadVertices();
  // Binds the buffer, topology and states, then the billboard renderer draws
  // the first `count` points.
  void DrawPoints(int blendMode, int count, const D3DXMATRIX& world, const D3DXMATRIX& view,
                  const D3DXMATRIX& projection);
  // Frees the vertices and releases the buffers; the picture is the cache's.
  void ReleasePoints();

 private:
  // The footprint of `texture`, measured when the picture changed.
  const SpriteFootprint& Footprint();

  ID3D11ShaderResourceView* measuredTexture = nullptr;
  SpriteFootprint measured{};
};
