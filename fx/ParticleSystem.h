// A CPU-simulated cloud of textured point sprites: born in a box around an
// emitter, moved by their velocities, gravity, two attractors and a bounce
// box, ageing through a size and colour ramp, reborn at the end of life. Each
// Render simulates one step, uploads one point per particle and draws them
// through the billboard renderer.
//
// Creation: construct, store the borrowed pointers, Initialize with a preset
// (ParticleSettings::LoadPreset). Between frames callers may write the
// settings' emitterPosition, gravityEnabled, attractorAEnabled,
// attractorAPosition, attractorBEnabled and boxEnabled.
#pragma once

#include <cstdint>
#include <memory>

#include "fx/BillboardVertex.h"
#include "fx/Particle.h"
#include "fx/ParticleSettings.h"
#include "platform/d3d11/D3D11.h"

class BillboardShader;
class RenderStateManager;
class TextureCache;
class Timer;

class ParticleSystem {
 public:
  // Copies the settings, finds the picture (a missing one is no failure),
  // allocates the arrays, creates the point buffer and gives every particle
  // its birth. False when an allocation or the buffer fails.
  bool Initialize(const ParticleSettings& newSettings);
  // One simulation step with the timer's frame time, the upload, the draw.
  // A system that is not rendered does not advance.
  void Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection);
  void Shutdown();

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  RenderStateManager* renderStates = nullptr;
  TextureCache* textureCache = nullptr;
  BillboardShader* billboardShader = nullptr;
  Timer* timer = nullptr;
  int particleCount = 0;
  ID3D11ShaderResourceView* texture = nullptr;  // the cache's; null when missing
  ID3D11Buffer* vertexBuffer = nullptr;
  std::unique_ptr<BillboardVertex[]> vertices;
  ParticleSettings settings;
  std::unique_ptr<Particle[]> particles;
  // Room for one step's bounces, drawn after the sweep (see ParticleStep.h).
  std::unique_ptr<std::uint32_t[]> bounces;

 private:
  void Update();
};
