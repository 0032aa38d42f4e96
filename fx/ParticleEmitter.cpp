/*
 * Fills a particle record from the settings and the shared random generator, for first births and
 * rebirths alike. Every field is overwritten, so nothing of the previous life remains.
 */
#include "fx/ParticleEmitter.h"

#include "fx/RandomRange.h"

void EmitParticle(const ParticleSettings& settings, Particle& particle) {
  // Each draw is a statement of its own: argument evaluation order is not
  // something the sequence may depend on.
  const D3DXVECTOR3& box = settings.spawnBox;
  // Draws start at zero, so half the box is subtracted below to centre them: a width of 10 gives
  // offsets from -5 to 5.
  const float dz = RandomUpTo(box.z);
  const float dy = RandomUpTo(box.y);
  const float dx = RandomUpTo(box.x);
  particle.position =
      settings.emitterPosition + D3DXVECTOR3(dx - box.x / 2.0f, dy - box.y / 2.0f, dz - box.z / 2.0f);

  const D3DXVECTOR3& range = settings.velocityRange;
  const float vz = RandomUpTo(range.z);
  const float vy = RandomUpTo(range.y);
  const float vx = RandomUpTo(range.x);
  particle.velocity = D3DXVECTOR3(vx - range.x / 2.0f, vy - range.y / 2.0f, vz - range.z / 2.0f);

  // StepParticles recomputes currentSize from startSize before it writes a vertex, but this draw
  // still holds its place in the random sequence.
  const float currentGrowth = 1.0f + RandomUpTo(settings.startSizeVariation);
  particle.currentSize = settings.startSize * currentGrowth;
  const float startGrowth = 1.0f + RandomUpTo(settings.startSizeVariation);
  particle.startSize = settings.startSize * startGrowth;
  const float endGrowth = 1.0f + RandomUpTo(settings.endSizeVariation);
  particle.endSize = settings.endSize * endGrowth;

  const float currentBrightness = RandomFraction();
  particle.currentColor = currentBrightness * settings.startColor;
  const float startBrightness = RandomFraction();
  particle.startColor = startBrightness * settings.startColor;
  particle.endColor = settings.endColor;
  // Opaque at birth, fully faded at death, whatever the preset says.
  particle.currentColor.w = 1.0f;
  // Set after the brightness scaling, which also multiplied alpha.
  particle.startColor.w = 1.0f;
  particle.endColor.w = 0.0f;

  particle.age = 0.0f;
  // With ageRate 0.0001 and variation 1 the rate lies between 0.0001 and 0.0002, a life of 10 down
  // to 5 seconds.
  particle.ageRate = settings.ageRate + RandomUpTo(settings.ageRate * settings.ageRateVariation);
}
