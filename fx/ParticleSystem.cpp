/*
 * Owns the particle and bounce arrays and runs one cycle per Render: simulate, upload, draw. The
 * point buffer, its vertex array and the texture come from the PointSpriteEffect base.
 */
#include "fx/ParticleSystem.h"

#include <new>

#include "base/Timer.h"
#include "fx/ParticleEmitter.h"
#include "fx/ParticleStep.h"

bool ParticleSystem::Initialize(const ParticleSettings& newSettings) {
  settings = newSettings;
  bool bufferCreated = false;
  if (!CreatePoints(settings.textureName, settings.particleCount, bufferCreated)) return false;
  const auto count = static_cast<std::size_t>(pointCount);
  particles.reset(new (std::nothrow) Particle[count]());
  // Sized for the worst case of three bounces per particle, since StepParticles does not check the
  // capacity. Allocation failure gives null here, not an exception.
  bounces.reset(new (std::nothrow) std::uint32_t[BounceCapacity(pointCount)]());
  if (!particles || !bounces) return false;

  for (std::size_t i = 0; i < count; ++i) EmitParticle(settings, particles[i]);
  // Buffer failure is reported after the births, so those have already consumed their random
  // draws.
  return bufferCreated;
}

void ParticleSystem::Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  // The step also writes every particle's vertex.
  const float dt = static_cast<float>(timer->frameDeltaMs);
  // Must precede the upload, which would otherwise send the previous step's points.
  StepParticles(settings, dt, particles.get(), pointCount, vertices.get(), bounces.get());
  UploadVertices();
  DrawPoints(settings.blendMode, pointCount, world, view, projection);
}

void ParticleSystem::Shutdown() {
  particles.reset();
  bounces.reset();
  ReleasePoints();
  settings.textureName.clear();
}
