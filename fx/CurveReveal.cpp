#include "fx/CurveReveal.h"

#include <cmath>

namespace {

// Points added this frame, truncated toward zero (in whole numbers: 1.5 dt
// truncated is 3 dt / 2 truncated).
std::int64_t RevealStep(int curveType, std::int64_t frameDeltaMs) {
  return curveType == 10 ? frameDeltaMs * 3 / 2 : frameDeltaMs;
}

D3DXVECTOR4 RevealColor(int curveType, float f) {
  switch (curveType) {
    case 9: return {0.0490196f - 0.00784314f * f, 0.0490196f - 0.0284314f * f, 0.219608f - 0.213726f * f, 0.0f};
    case 10: return {0.025f * f, 0.00392157f + 0.0210784f * f, 0.0f, 0.0f};
    default: {
      const float fade = 0.205882f * f;
      return {0.205882f - 0.155882f * f, 0.205882f - fade, 0.205882f - fade, 0.0f};
    }
  }
}

}  // namespace

void RevealCurve(int curveType, std::int64_t frameDeltaMs, std::int64_t elapsedMs, BillboardVertex* points,
                 int count, int& activeCount) {
  if (curveType != 9 && curveType != 10 && curveType != 11) return;
  // In 64 bits, so that no frame time can overflow the count; a count that
  // would fall below zero (a clock running backward) stays at zero.
  const std::int64_t next = activeCount + RevealStep(curveType, frameDeltaMs);
  activeCount = next >= count || next < 0 ? 0 : static_cast<int>(next);
  if (activeCount == 0) return;

  const float step = 1.0f / static_cast<float>(activeCount);
  // Type 10 wobbles its sprites along the curve, slowly over the show.
  const float seconds = static_cast<float>(elapsedMs) / 1000.0f;
  const float widthWave = seconds * 0.001f;
  const float heightWave = seconds * 0.0012f;
  for (int i = 0; i < activeCount; ++i) {
    const float f = static_cast<float>(i) * step;
    float width = 0.1f + 4.9f * f;
    float height = width;
    if (curveType == 10) {
      const float n = static_cast<float>(i);
      width += 2.0f * std::sin(n * widthWave) + 0.6f;
      height += 2.0f * std::cos(n * heightWave) + 0.4f;
    }
    points[i].size = D3DXVECTOR2(width, height);
    points[i].color = RevealColor(curveType, f);
  }
}
