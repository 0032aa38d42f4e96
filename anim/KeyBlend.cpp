/*
 * Blends one pair of vectors per call and uses s as given, without clamping it.
 */
#include "anim/KeyBlend.h"

#include "anim/InterpolationMode.h"

bool BlendKeyValue(std::int32_t mode, const D3DXVECTOR3& a, const D3DXVECTOR3& b, float s, D3DXVECTOR3& out) {
  // With zero tangents b's weight is 3s² - 2s³, so s = 0.25 gives 0.15625.
  static const D3DXVECTOR3 kZeroTangent(0.0f, 0.0f, 0.0f);
  switch (static_cast<InterpolationMode>(mode)) {
    case InterpolationMode::Smooth:
      D3DXVec3Hermite(&out, &a, &kZeroTangent, &b, &kZeroTangent, s);
      return true;
    case InterpolationMode::Linear:
      D3DXVec3Lerp(&out, &a, &b, s);
      return true;
    case InterpolationMode::Step:
      out = a;
      return true;
  }
  return false;
}
