#include "fx/SwarmModes.h"

#include <cmath>

#include "fx/MengerLayout.h"

namespace {

struct SwarmWave {
  D3DXVECTOR3 amplitude;
  D3DXVECTOR3 frequency;
};

// Modes 1 to 3: a swing along z only; along y and z; a fast tumble on all axes.
const SwarmWave kWaves[3] = {
    {{0.0f, 0.0f, 0.0025f}, {5.0f, 5.0f, 5.0f}},
    {{0.0f, 0.005f, 0.005f}, {5.0f, 5.0f, 5.0f}},
    {{0.001f, 0.002f, -0.003f}, {30.0f, -20.0f, 10.14f}},
};

// digit^3, per digit, so that the per-instance work is table lookups.
float DigitCube(int digit) {
  const float d = static_cast<float>(digit);
  return d * d * d;
}

}  // namespace

void ApplySwarmMode(int mode, std::int64_t elapsedMs, const D3DXVECTOR3* restPositions, InstanceRecord* instances,
                    int count) {
  if (mode == 0) {
    for (int n = 0; n < count; ++n) instances[n].position = restPositions[n];
    return;
  }
  if (mode < 1 || mode > 3) return;

  const SwarmWave& wave = kWaves[mode - 1];
  const float x = static_cast<float>(elapsedMs) * 0.0001f;
  // One sine per axis per frame, then one scaled offset per digit value.
  const D3DXVECTOR3 swing(std::sin(wave.frequency.x * x), std::sin(wave.frequency.y * x),
                          std::sin(wave.frequency.z * x));
  float offsetX[kMengerCellsPerLevel], offsetY[kMengerCellsPerLevel], offsetZ[kMengerCellsPerLevel];
  for (int d = 0; d < kMengerCellsPerLevel; ++d) {
    const float cube = DigitCube(d);
    offsetX[d] = wave.amplitude.x * cube * swing.x;
    offsetY[d] = wave.amplitude.y * cube * swing.y;
    offsetZ[d] = wave.amplitude.z * cube * swing.z;
  }
  for (int n = 0; n < count; ++n) {
    const MengerDigits d = SplitMengerIndex(n);
    instances[n].position = restPositions[n] + D3DXVECTOR3(offsetX[d.i], offsetY[d.j], offsetZ[d.l]);
  }
}
