#include "fx/CurveTracer.h"

#include <algorithm>
#include <new>

#include "app/Timer.h"
#include "fx/CurveReveal.h"
#include "fx/CurveShapes.h"
#include "fx/EffectBuffers.h"
#include "fx/PointSpriteDraw.h"

bool CurveTracer::Initialize(const CurveSettings& newSettings) {
  settings = newSettings;
  texture = LookUpEffectTexture(textureCache, settings.textureName);

  pointCount = settings.particleCount;
  if (pointCount <= 0) return false;
  const auto count = static_cast<std::size_t>(pointCount);
  std::unique_ptr<BillboardVertex[]> initial(new (std::nothrow) BillboardVertex[count]());
  vertices.reset(new (std::nothrow) BillboardVertex[count]());
  particles.reset(new (std::nothrow) BillboardVertex[count]());
  if (!initial || !vertices || !particles) return false;

  const bool created =
      CreateVertexBuffer(device, initial.get(), count * sizeof(BillboardVertex), true, &vertexBuffer);
  initial.reset();

  GenerateCurve(settings, particles.get(), pointCount);
  FillVertices();
  return created;
}

void CurveTracer::FillVertices() {
  std::copy(particles.get(), particles.get() + pointCount, vertices.get());
  if (vertexBuffer) {
    UploadDiscard(context, vertexBuffer, vertices.get(), static_cast<std::size_t>(pointCount) * sizeof(BillboardVertex));
  }
}

void CurveTracer::Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  if (settings.animated) {
    RevealCurve(settings.curveType, timer->frameDeltaMs, timer->elapsedMs, particles.get(), pointCount, activeCount);
    FillVertices();
  }
  const int drawn = settings.animated ? activeCount : pointCount;
  DrawPointSprites({context, renderStates, billboardShader, vertexBuffer, texture, settings.blendMode}, drawn, world,
                   view, projection);
}

void CurveTracer::Shutdown() {
  particles.reset();
  vertices.reset();
  ReleaseAndClear(vertexBuffer);
  settings.textureName.clear();
  texture = nullptr;
}
