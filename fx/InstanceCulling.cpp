#include "fx/InstanceCulling.h"

#include <algorithm>
#include <cmath>

namespace {

// Clip-space column `k` of a row-vector matrix: the coefficients of that
// clip coordinate as a function of the object-space point.
D3DXVECTOR4 Column(const D3DXMATRIX& m, int k) { return D3DXVECTOR4(m.m[0][k], m.m[1][k], m.m[2][k], m.m[3][k]); }

D3DXVECTOR4 Normalised(const D3DXVECTOR4& p) {
  const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  if (!(length > 0.0f)) return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);  // no plane: everything inside
  return D3DXVECTOR4(p.x / length, p.y / length, p.z / length, p.w / length);
}

float LargestScale(const D3DXVECTOR3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace

SidePlanes ExtractSidePlanes(const D3DXMATRIX& objectToClip) {
  const D3DXVECTOR4 x = Column(objectToClip, 0), y = Column(objectToClip, 1), w = Column(objectToClip, 3);
  // Inside the clip volume: -w <= x <= w and -w <= y <= w.
  return SidePlanes{{Normalised(w + x), Normalised(w - x), Normalised(w + y), Normalised(w - y)}};
}

bool SphereOutside(const SidePlanes& planes, const D3DXVECTOR3& centre, float radius) {
  // The vertex stage multiplies by the three matrices one after another; the
  // product here rounds differently. A thousandth of the size of the terms
  // plus a hundredth of a unit is far beyond that difference and costs next
  // to no culling.
  const float size = std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(centre.z) + radius;
  for (const D3DXVECTOR4& p : planes.plane) {
    const float distance = p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w;
    const float margin = radius + 0.001f * (size + std::fabs(p.w)) + 0.01f;
    if (distance < -margin) return true;
  }
  return false;
}

int CopyVisibleInstances(const SidePlanes& planes, float meshRadius, const InstanceRecord* instances, int count,
                         InstanceRecord* out) {
  int kept = 0;
  for (int n = 0; n < count; ++n) {
    const InstanceRecord& r = instances[n];
    if (SphereOutside(planes, r.position, meshRadius * LargestScale(r.scale))) continue;
    out[kept++] = r;
  }
  return kept;
}
