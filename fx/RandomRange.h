// U(0, r): one draw of the process-wide generator scaled into [0, r]. Every
// effect draws through here, so the scaling (divide by 32767 / r, in float)
// is the same everywhere and the shared sequence is consumed one value per
// call. A range of 0 divides by infinity and gives 0, never a non-number.
#pragma once

#include "platform/crt/Rand.h"

inline float RandomUpTo(float range) {
  return static_cast<float>(crt::rand()) / (static_cast<float>(crt::kRandMax) / range);
}

// One draw as a fraction in [0, 1].
inline float RandomFraction() { return static_cast<float>(crt::rand()) / static_cast<float>(crt::kRandMax); }
