// The wireframe of an axis-aligned box centred on the origin, as a line list.
#pragma once

#include <array>

#include "platform/d3dx/D3DXMath.h"

constexpr int kBoxOutlinePointCount = 24;

// Twelve edges, two points each: the four along x (top front, bottom front,
// top back, bottom back), the four along y, the four along z.
std::array<D3DXVECTOR3, kBoxOutlinePointCount> BoxOutlinePoints(const D3DXVECTOR3& halfExtent);

// The colour of the particle box's outline: a dim teal.
inline D3DXVECTOR4 BoxOutlineColor() { return D3DXVECTOR4(0.0705882f, 0.204902f, 0.2f, 0.0f); }
