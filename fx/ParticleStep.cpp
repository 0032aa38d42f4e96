#include "fx/ParticleStep.h"

#include "fx/ParticleEmitter.h"
#include "fx/RandomRange.h"

namespace {

// The attractor pull: a step of (frame time / divisor) units toward the point.
// A particle sitting exactly on the point has no direction and stays put.
inline void Attract(D3DXVECTOR3& position, const D3DXVECTOR3& target, float divisor, float dt) {
  D3DXVECTOR3 direction = target - position;
  D3DXVec3Normalize(&direction, &direction);
  position += direction * (1.0f / divisor) * dt;
}

// A bounce to be drawn after the sweep: particle index * 3 + axis.
inline std::uint32_t Bounce(int index, int axis) { return static_cast<std::uint32_t>(index) * 3u + axis; }

}  // namespace

void StepParticles(const ParticleSettings& settings, float dt, Particle* particles, int count,
                   BillboardVertex* vertices, std::uint32_t* bounces) {
  const bool gravityOn = settings.gravityEnabled;
  const D3DXVECTOR3 gravityStep = settings.gravity * dt;
  const bool attractA = settings.attractorAEnabled;
  const bool attractB = settings.attractorBEnabled;
  const bool boxOn = settings.boxEnabled;
  const D3DXVECTOR3 lo = settings.boxCenter - settings.boxHalfExtent;
  const D3DXVECTOR3 hi = settings.boxCenter + settings.boxHalfExtent;
  // The top face alone keeps particles a little inside.
  const float topRest = hi.y - 0.01f;
  std::size_t bounceCount = 0;

  for (int i = 0; i < count; ++i) {
    Particle& p = particles[i];

    // (1) Ageing, rebirth, motion, interpolation. An age of exactly 1 lives
    // on; a reborn particle moves by its new velocity in this same step.
    p.age += p.ageRate * dt;
    if (p.age > 1.0f) EmitParticle(settings, p);
    p.position += p.velocity * dt;
    p.currentSize = p.startSize + (p.endSize - p.startSize) * p.age;
    p.currentColor = p.startColor + (p.endColor - p.startColor) * p.age;

    // (2) Gravity acts after this frame's move.
    if (gravityOn) p.velocity += gravityStep;

    // (3, 4) Attractors.
    if (attractA) Attract(p.position, settings.attractorAPosition, settings.attractorADivisor, dt);
    if (attractB) Attract(p.position, settings.attractorBPosition, settings.attractorBDivisor, dt);

    // (5) Box faces: clamp now, draw the velocity loss after the sweep.
    if (boxOn) {
      if (p.position.x < lo.x) {
        p.position.x = lo.x;
        bounces[bounceCount++] = Bounce(i, 0);
      } else if (p.position.x > hi.x) {
        p.position.x = hi.x;
        bounces[bounceCount++] = Bounce(i, 0);
      }
      if (p.position.y < lo.y) {
        p.position.y = lo.y;
        bounces[bounceCount++] = Bounce(i, 1);
      } else if (p.position.y > hi.y) {
        p.position.y = topRest;
        bounces[bounceCount++] = Bounce(i, 1);
      }
      if (p.position.z < lo.z) {
        p.position.z = lo.z;
        bounces[bounceCount++] = Bounce(i, 2);
      } else if (p.position.z > hi.z) {
        p.position.z = hi.z;
        bounces[bounceCount++] = Bounce(i, 2);
      }
    }

    // Vertex fill.
    BillboardVertex& v = vertices[i];
    v.position = p.position;
    v.size = p.currentSize;
    v.color = p.currentColor;
  }

  // (5, continued) The reflected velocity keeps a random fraction, reversed.
  const float* range = settings.bounceRange;
  for (std::size_t k = 0; k < bounceCount; ++k) {
    const std::uint32_t index = bounces[k] / 3u;
    const std::uint32_t axis = bounces[k] % 3u;
    float& component = particles[index].velocity[axis];
    component = -RandomUpTo(range[axis]) * component;
  }
}
