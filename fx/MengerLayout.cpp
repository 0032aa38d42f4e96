/*
 * Builds the table of 20 kept sub-cubes once at start-up, then sums three scaled entries of it to
 * place an instance.
 */
#include "fx/MengerLayout.h"

#include <array>

namespace {

std::array<D3DXVECTOR3, kMengerCellsPerLevel> BuildOffsets() {
  std::array<D3DXVECTOR3, kMengerCellsPerLevel> offsets{};
  int next = 0;
  for (int y = -1; y <= 1; ++y) {
    for (int z = -1; z <= 1; ++z) {
      for (int x = -1; x <= 1; ++x) {
        // Of the 27 cells, six face centres have two zeros and the core three, which leaves
        // exactly the 20 that the array holds.
        const int zeros = (x == 0) + (y == 0) + (z == 0);
        if (zeros > 1) continue;  // a face centre or the core: carved away
        offsets[next++] = D3DXVECTOR3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
      }
    }
  }
  return offsets;
}

const std::array<D3DXVECTOR3, kMengerCellsPerLevel> kOffsets = BuildOffsets();

}  // namespace

D3DXVECTOR3 MengerOffset(int cell) { return kOffsets[cell]; }

D3DXVECTOR3 MengerRestPosition(int n) {
  // For n = 1 the digits are 0, 0, 1, giving (-1,-1,-1) + (-3,-3,-3) + (0,-9,-9) = (-4,-13,-13).
  const MengerDigits d = SplitMengerIndex(n);
  return kOffsets[d.i] + 3.0f * kOffsets[d.j] + 9.0f * kOffsets[d.l];
}
