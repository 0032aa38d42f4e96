// A CPU-simulated cloud of textured point sprites: born in a box around an
// emitter, moved by their velocities, gravity, two attractors and a bounce
// box, ageing through a size and colour ramp, reborn at the end of life. Each
// Render simulates one step, uploads one point per particle and draws them
// through the billboard renderer.
//
// Creation: construct, store the borrowed pointers (PointSpriteEffect),
// Initialize with a preset (ParticleSettings::LoadPreset). Between frames
// callers may write the settings' emitterPosition, gravityEnabled,
// attractorAEnabled, attractorAPosition, attractorBEnabled and boxEnabled.
#pragma once

#include <cstdint>
#include <memory>

#include "fx/Particle.h"
#include "fx/ParticleSettings.h"
#include "fx/PointSpriteEffect.h"

class ParticleSystem : public PointSpriteEffect {
 public:
  // Copies the settings, finds the picture, allocates the arrays, creates the
  // point buffer and gives every particle its birth. False when an
  // allocation or the buffer fails.
  bool Initialize(const ParticleSettings& newSettings);
  // One simulation step with the timer's frame time, the upload, the draw.
  // A system that is not rendered does not advance.
  void Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  void Shutdown();

  ParticleSettings settings;
  std::unique_ptr<Particle[]> particles;
  // Room for one step's bounces, drawn after the sweep (see ParticleStep.h).
  std::unique_ptr<std::uint32_t[]> bounces;
};
