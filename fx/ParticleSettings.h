// Every tunable of a particle system. The sections steer a running system by
// writing a few of these fields between frames (emitter, forces, box switch).
#pragma once

#include <string>

#include "platform/d3dx/D3DXMath.h"

struct ParticleSettings {
  std::wstring textureName;       // picture under "data\"
  int blendMode = 0;              // 0 alpha, 1 additive, other: leave the blend state
  int particleCount = 0;
  D3DXVECTOR3 emitterPosition;    // centre of the spawn box
  D3DXVECTOR3 spawnBox;           // full size of the spawn box per axis
  D3DXVECTOR3 velocityRange;      // full width of the birth velocity interval, units per ms
  D3DXVECTOR2 startSize;
  float startSizeVariation = 0;   // birth size factor 1 + U(0, this)
  D3DXVECTOR2 endSize;
  float endSizeVariation = 0;     // end size factor 1 + U(0, this)
  D3DXVECTOR4 startColor;         // alpha unused
  D3DXVECTOR4 endColor;           // alpha unused
  float ageRate = 0;              // life fraction per ms
  float ageRateVariation = 0;     // rate = ageRate + U(0, ageRate * this)
  D3DXVECTOR3 viewPosition;       // eye the sections look from; not simulated
  bool gravityEnabled = false;
  D3DXVECTOR3 gravity;
  bool attractorAEnabled = false;
  D3DXVECTOR3 attractorAPosition;
  float attractorADivisor = 0;    // pull = frame time / this units
  bool attractorBEnabled = false;
  D3DXVECTOR3 attractorBPosition;
  float attractorBDivisor = 0;
  bool boxEnabled = false;
  D3DXVECTOR3 boxCenter;
  D3DXVECTOR3 boxHalfExtent;
  D3DXVECTOR3 bounceRange;        // reflected velocity times -U(0, this) per axis

  // Presets 0 to 3: the particle box, a fountain, the bees and a fire. Other
  // indices give the zeroed record (no particles).
  static ParticleSettings LoadPreset(int index);
};
