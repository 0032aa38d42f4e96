// One simulated particle. Sizes and colours run linearly from the start
// values to the end values as `age` goes from 0 to 1.
#pragma once

#include "platform/d3dx/D3DXMath.h"

struct Particle {
  D3DXVECTOR3 position;
  D3DXVECTOR3 velocity;  // units per millisecond
  D3DXVECTOR2 currentSize;
  D3DXVECTOR2 startSize;
  D3DXVECTOR2 endSize;
  D3DXVECTOR4 currentColor;
  D3DXVECTOR4 startColor;
  D3DXVECTOR4 endColor;
  float age;      // 0 at birth; reborn once it exceeds 1
  float ageRate;  // life fraction per millisecond
};

static_assert(sizeof(Particle) == 104);
