/*
 * Keeps the working points in its own array, generated once by Initialize and edited in place by
 * the reveal, and copies them whole into the inherited vertices before each upload. Render needs a
 * successful Initialize, since it reads both arrays.
 */
#include "fx/CurveTracer.h"

#include <algorithm>
#include <new>

#include "base/Timer.h"
#include "fx/CurveReveal.h"
#include "fx/CurveShapes.h"

bool CurveTracer::Initialize(const CurveSettings& newSettings) {
  settings = newSettings;
  bool bufferCreated = false;
  if (!CreatePoints(settings.textureName, settings.particleCount, bufferCreated)) return false;
  particles.reset(new (std::nothrow) BillboardVertex[static_cast<std::size_t>(pointCount)]());
  if (!particles) return false;

  GenerateCurve(settings, particles.get(), pointCount);
  FillVertices();
  return bufferCreated;
}

void CurveTracer::FillVertices() {
  std::copy(particles.get(), particles.get() + pointCount, vertices.get());
  UploadVertices();
}

void CurveTracer::Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  if (settings.animated) {
    // With 2500 points, 2490 revealed and a 16 ms frame, type 9 reaches 2506 and wraps to 0, so
    // that frame asks for no points.
    RevealCurve(settings.curveType, timer->frameDeltaMs, timer->elapsedMs, particles.get(), pointCount, activeCount);
    FillVertices();
  }
  DrawPoints(settings.blendMode, settings.animated ? activeCount : pointCount, world, view, projection);
}

void CurveTracer::Shutdown() {
  particles.reset();
  ReleasePoints();
  settings.textureName.clear();
}
