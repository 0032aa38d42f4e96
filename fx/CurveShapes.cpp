#include "fx/CurveShapes.h"

#include <cmath>

#include "platform/crt/Rand.h"

namespace {

constexpr unsigned int kTracerSeed = 1337;

// sin(k * c) with c in degrees.
inline float SinDegrees(float k, float c) { return std::sin(D3DXToRadian(k * c)); }

// Type 9 (and 11): each axis is a circle harmonic rippled ten times faster.
D3DXVECTOR3 RippledCurve(float c) {
  return D3DXVECTOR3(2.5f * SinDegrees(1, c) + SinDegrees(1, c) * SinDegrees(10, c),
                     2.5f * SinDegrees(2, c) + SinDegrees(2, c) * SinDegrees(20, c),
                     2.5f * SinDegrees(3, c) + SinDegrees(3, c) * SinDegrees(30, c));
}

// Type 10: the ripple rides on twice the base harmonic.
D3DXVECTOR3 DoubledRippleCurve(float c) {
  return D3DXVECTOR3(2.5f * SinDegrees(1, c) + SinDegrees(2, c) * SinDegrees(20, c),
                     2.5f * SinDegrees(2, c) + SinDegrees(4, c) * SinDegrees(40, c),
                     2.5f * SinDegrees(3, c) + SinDegrees(6, c) * SinDegrees(60, c));
}

// Dark red fading toward a dimmer red (types 9 and 10).
D3DXVECTOR4 EmberGradient(float t) {
  const float g = 0.0360784f - 0.0109804f * t;
  return D3DXVECTOR4(0.0803922f - 0.0552941f * t, g, g, 0.0f);
}

// Grey fading toward black (type 11).
D3DXVECTOR4 AshGradient(float t) {
  const float v = 0.1f - 0.074902f * t;
  return D3DXVECTOR4(v, v, v, 0.0f);
}

}  // namespace

void GenerateCurve(const CurveSettings& settings, BillboardVertex* points, int count) {
  const int type = settings.curveType;
  if (type != 9 && type != 10 && type != 11) return;
  crt::srand(kTracerSeed);
  const float degreesPerPoint = 360.0f / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float c = static_cast<float>(i) * degreesPerPoint;
    const float t = static_cast<float>(i) / static_cast<float>(count);
    BillboardVertex& point = points[i];
    point.position = type == 10 ? DoubledRippleCurve(c) : RippledCurve(c);
    point.size = settings.pointSize;
    point.color = type == 11 ? AshGradient(t) : EmberGradient(t);
  }
}
