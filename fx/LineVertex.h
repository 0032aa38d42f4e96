// The vertex of a line list: a position and a colour.
#pragma once

#include <cstddef>

#include "platform/d3dx/D3DXMath.h"

struct LineVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR4 color;
};

static_assert(sizeof(LineVertex) == 28 && offsetof(LineVertex, color) == 12);

constexpr unsigned int kLineVertexStride = sizeof(LineVertex);
