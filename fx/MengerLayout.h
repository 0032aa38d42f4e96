// Where the swarm's instances rest: the cube centres of a level-3 Menger
// sponge on a unit grid. Instance n has three base-20 digits,
// n = 400 i + 20 j + l, and rests at M1[i] + 3 M1[j] + 9 M1[l], where M1 lists
// the 20 sub-cubes a sponge level keeps.
#pragma once

#include "platform/d3dx/D3DXMath.h"

constexpr int kMengerCellsPerLevel = 20;
constexpr int kSwarmInstanceCount = kMengerCellsPerLevel * kMengerCellsPerLevel * kMengerCellsPerLevel;

struct MengerDigits {
  int i, j, l;  // 400 i + 20 j + l
};

constexpr MengerDigits SplitMengerIndex(int n) {
  return {n / (kMengerCellsPerLevel * kMengerCellsPerLevel), (n / kMengerCellsPerLevel) % kMengerCellsPerLevel,
          n % kMengerCellsPerLevel};
}

// The level-1 offsets: every (x, y, z) in {-1, 0, 1}^3 with at most one zero,
// y outermost, then z, then x innermost.
D3DXVECTOR3 MengerOffset(int cell);

// Rest position of instance n (0 <= n < 8000), from -13 to 13 on each axis.
D3DXVECTOR3 MengerRestPosition(int n);
