// The point record of every point-sprite effect (particle systems and curve
// tracers): the billboard geometry shader grows each one into a camera-facing
// quad of `size`, tinted by `color`.
#pragma once

#include <cstddef>

#include "platform/d3dx/D3DXMath.h"

struct BillboardVertex {
  D3DXVECTOR3 position;  // point centre in object space
  D3DXVECTOR2 size;      // quad width and height
  D3DXVECTOR4 color;
};

// The billboard input layout reads these offsets (POSITION 0, SIZE 12, COLOR 20)
// and the effects upload whole arrays of records, so the struct stays packed.
static_assert(sizeof(BillboardVertex) == 36);
static_assert(offsetof(BillboardVertex, size) == 12);
static_assert(offsetof(BillboardVertex, color) == 20);

constexpr unsigned int kBillboardVertexStride = sizeof(BillboardVertex);
