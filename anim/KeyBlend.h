// The three blends of a key segment, component by component.
#pragma once

#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

// Writes the blend of a towards b at s by the interpolation code `mode` into
// `out` and returns true; an unknown code writes nothing and returns false.
bool BlendKeyValue(std::int32_t mode, const D3DXVECTOR3& a, const D3DXVECTOR3& b, float s, D3DXVECTOR3& out);
