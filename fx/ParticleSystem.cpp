#include "fx/ParticleSystem.h"

#include <new>

#include "app/Timer.h"
#include "fx/EffectBuffers.h"
#include "fx/ParticleEmitter.h"
#include "fx/ParticleStep.h"
#include "fx/PointSpriteDraw.h"

bool ParticleSystem::Initialize(const ParticleSettings& newSettings) {
  settings = newSettings;
  texture = LookUpEffectTexture(textureCache, settings.textureName);

  particleCount = settings.particleCount;
  if (particleCount <= 0) return false;
  const auto count = static_cast<std::size_t>(particleCount);
  // value-initialised: zeroed
  std::unique_ptr<BillboardVertex[]> initial(new (std::nothrow) BillboardVertex[count]());
  vertices.reset(new (std::nothrow) BillboardVertex[count]());
  particles.reset(new (std::nothrow) Particle[count]());
  bounces.reset(new (std::nothrow) std::uint32_t[BounceCapacity(particleCount)]());
  if (!initial || !vertices || !particles || !bounces) return false;

  const bool created =
      CreateVertexBuffer(device, initial.get(), count * sizeof(BillboardVertex), true, &vertexBuffer);
  initial.reset();

  for (std::size_t i = 0; i < count; ++i) EmitParticle(settings, particles[i]);
  return created;
}

void ParticleSystem::Update() {
  const float dt = static_cast<float>(timer->frameDeltaMs);
  StepParticles(settings, dt, particles.get(), particleCount, vertices.get(), bounces.get());
}

void ParticleSystem::Render(D3DXMATRIX world, D3DXMATRIX view, D3DXMATRIX projection) {
  Update();  // also fills `vertices`
  UploadDiscard(context, vertexBuffer, vertices.get(), static_cast<std::size_t>(particleCount) * sizeof(BillboardVertex));
  DrawPointSprites({context, renderStates, billboardShader, vertexBuffer, texture, settings.blendMode}, particleCount,
                   world, view, projection);
}

void ParticleSystem::Shutdown() {
  particles.reset();
  bounces.reset();
  vertices.reset();
  ReleaseAndClear(vertexBuffer);
  settings.textureName.clear();
  texture = nullptr;
}
