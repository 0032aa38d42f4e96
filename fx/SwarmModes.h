// The swarm's animation modes: each instance swings away from its rest
// position by amounts that grow with the cube of its position digits.
#pragma once

#include <cstdint>

#include "fx/InstanceVertices.h"

// Writes the positions of `instances` for `mode` at the show time `elapsedMs`:
// mode 0 puts every instance at rest; modes 1 to 3 add, for instance
// 400 i + 20 j + l, (Ax i^3 sin(Fx x), Ay j^3 sin(Fy x), Az l^3 sin(Fz x)) with
// x = elapsedMs * 0.0001; any other mode leaves the positions as they are.
// Colours and scales are never touched.
void ApplySwarmMode(int mode, std::int64_t elapsedMs, const D3DXVECTOR3* restPositions, InstanceRecord* instances,
                    int count);
