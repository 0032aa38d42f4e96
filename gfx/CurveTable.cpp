#include "gfx/CurveTable.h"

#include <cmath>

#include "platform/crt/Rand.h"

int ClampCurveCount(std::int32_t requested) {
  if (requested <= 0) return 0;
  return requested > kCurveTableEntries ? kCurveTableEntries : requested;
}

int ComputeCurveTable(CurveEntry* table, std::int32_t count, std::int32_t elapsedMs) {
  const int n = ClampCurveCount(count);
  // Every intermediate is a float, as the table has always been computed.
  const float a = static_cast<float>(elapsedMs) * 0.001f;
  const float s = static_cast<float>(std::sin(static_cast<double>(a)));
  const float base = s * 0.005f;

  for (int i = 0; i < n; ++i) {
    const float v = static_cast<float>(n - i) * base;
    const float v2 = v * v;
    table[i].x = v2 * v2;
    table[i].y = 0.0f;
    table[i].z = 0.0f;
  }
  for (int i = 0; i < n; ++i) {
    const float w = base * static_cast<float>(n - i);
    const float r = static_cast<float>(crt::rand());
    // With base 0 the divisor is infinite and every jitter is 0.
    const float q = 32767.0f / w;
    const float u = r / q;
    const float u2 = u * u;
    table[i].w = u2 * u2 * 0.4f;
  }
  return n;
}
