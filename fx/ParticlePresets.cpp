/*
 * Keeps the built-in particle presets as a constant table and expands a chosen row into a full
 * ParticleSettings record. Fields that a row lacks, such as the box centre and the attractor
 * positions, keep the record's defaults until a caller writes them.
 */
#include "fx/ParticleSettings.h"

#include <iterator>

namespace {

// Colours are byte fractions in the presets.
constexpr float Byte(int value) { return static_cast<float>(value) / 255.0f; }

// The fields every preset gives, in the settings' order.
struct PresetRow {
  // The table fills these fields by position, so reordering them means reordering every row. The
  // pointer refers to a string literal, which LoadPreset copies into the settings' own string.
  const wchar_t* textureName;
  int particleCount;
  D3DXVECTOR3 emitterPosition, spawnBox, velocityRange;
  D3DXVECTOR2 startSize;
  float startSizeVariation;
  D3DXVECTOR2 endSize;
  float endSizeVariation;
  D3DXVECTOR4 startColor, endColor;
  float ageRate, ageRateVariation;
  D3DXVECTOR3 viewPosition, gravity;
  bool attractorsEnabled;
  float attractorADivisor, attractorBDivisor;
  bool boxEnabled;
  D3DXVECTOR3 boxHalfExtent, bounceRange;
};

// Velocity ranges are full widths: 0.004 in preset 0 means -0.002 to 0.002 units per millisecond
// on each axis, and its zero spawn box starts every particle at the emitter. In preset 3 the
// variation of 10 spreads the rate from 0.0006 to 0.0066, so lives run from about 1.7 seconds down
// to 0.15.
const PresetRow kPresets[] = {
    // 0: the particle box of section 5.
    {L"particletexture.jpg", 100000, {0, 0, 0}, {0, 0, 0}, {0.004f, 0.004f, 0.004f}, {0.4f, 0.4f}, 1.0f,
     {0, 0}, 0.0f, {1.0f, Byte(99), Byte(71), 0}, {Byte(25), Byte(25), Byte(112), 0}, 0.0001f, 1.0f,
     {0, 0, -15}, {0, -2e-06f, 0}, false, 200.0f, 400.0f, true, {5, 3, 3}, {0.5f, 0.5f, 0.5f}},
    // 1: a wide fountain.
    {L"particletexture.jpg", 50000, {0, 4, 0}, {10, 0, 10}, {0.001f, 0.004f, 0.001f}, {0.3f, 0.3f}, 0.0f,
     {0, 0}, 0.0f, {1, 1, 1, 0}, {Byte(68), Byte(68), Byte(68), 0}, 0.00015f, 1.0f, {0, 0, -15},
     {0, -1e-06f, 0}, false, 500.0f, 250.0f, true, {50, 3, 50}, {0, 0, 0}},
    // 2: the bees of section 6.
    {L"AtariBee.jpg", 500, {0, 0, 0}, {10, 10, 5}, {0, 0, 0}, {2, 2}, 0.0f, {1.5f, 1.5f}, 0.0f,
     {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, Byte(1)}, 0.00025f, 0.0f, {0, 0, -10}, {0, -2e-07f, 0}, false,
     500.0f, 250.0f, false, {50, 3, 50}, {0, 0, 0}},
    // 3: rising fire between two attractors.
    {L"fireparticle.png", 20000, {0, -5, 0}, {10, 1, 10}, {0, 0, 0}, {5, 5}, 2.0f, {0, 0}, 0.0f,
     {0.1f, 0.1f, 0.1f, 0.1f}, {Byte(68), 0, 0, Byte(1)}, 0.0006f, 10.0f, {0, 0, -20}, {0, 1e-06f, 0},
     true, 200.0f, 400.0f, false, {50, 3, 50}, {0, 0, 0}},
};

}  // namespace

ParticleSettings ParticleSettings::LoadPreset(int index) {
  ParticleSettings settings;
  // The check covers both ends before the table is indexed; a bad index yields the default record
  // with a particle count of 0.
  if (index < 0 || index >= static_cast<int>(std::size(kPresets))) return settings;
  const PresetRow& row = kPresets[index];
  settings.textureName = row.textureName;
  // Additive blending is common to all presets, so it is set here and not in the rows.
  settings.blendMode = 1;
  settings.particleCount = row.particleCount;
  settings.emitterPosition = row.emitterPosition;
  settings.spawnBox = row.spawnBox;
  settings.velocityRange = row.velocityRange;
  settings.startSize = row.startSize;
  settings.startSizeVariation = row.startSizeVariation;
  settings.endSize = row.endSize;
  settings.endSizeVariation = row.endSizeVariation;
  settings.startColor = row.startColor;
  settings.endColor = row.endColor;
  settings.ageRate = row.ageRate;
  settings.ageRateVariation = row.ageRateVariation;
  settings.viewPosition = row.viewPosition;
  settings.gravityEnabled = true;
  settings.gravity = row.gravity;
  // One row switch drives both attractors, while the settings keep two flags that can be changed
  // separately later.
  settings.attractorAEnabled = row.attractorsEnabled;
  settings.attractorADivisor = row.attractorADivisor;
  settings.attractorBEnabled = row.attractorsEnabled;
  settings.attractorBDivisor = row.attractorBDivisor;
  settings.boxEnabled = row.boxEnabled;
  // Copied even when the box is off, so a caller can switch boxEnabled on later and find usable
  // extents.
  settings.boxHalfExtent = row.boxHalfExtent;
  // A zero range, as in preset 1, removes the velocity component that hit a face instead of
  // reversing it.
  settings.bounceRange = row.bounceRange;
  return settings;
}
