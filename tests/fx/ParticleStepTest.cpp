// One simulation step: ageing and rebirth, forces, the bounce box, the vertex
// fill, and the order of the random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fx/ParticleEmitter.h"
#include "fx/ParticleStep.h"
#include "platform/crt/Rand.h"

namespace {

float U(float range) { return static_cast<float>(crt::rand()) / (32767.0f / range); }

// The step written as its five separate passes, one after the other: the
// yardstick the fused sweep must match bit for bit, random draws included.
void ReferenceStep(const ParticleSettings& s, float dt, std::vector<Particle>& ps, std::vector<BillboardVertex>& vs) {
  for (Particle& p : ps) {
    p.age += p.ageRate * dt;
    if (p.age > 1.0f) EmitParticle(s, p);
    p.position += p.velocity * dt;
    p.currentSize = p.startSize + (p.endSize - p.startSize) * p.age;
    p.currentColor = p.startColor + (p.endColor - p.startColor) * p.age;
  }
  if (s.gravityEnabled)
    for (Particle& p : ps) p.velocity += s.gravity * dt;
  if (s.attractorAEnabled)
    for (Particle& p : ps) {
      D3DXVECTOR3 d = s.attractorAPosition - p.position;
      D3DXVec3Normalize(&d, &d);
      p.position += d * (1.0f / s.attractorADivisor) * dt;
    }
  if (s.attractorBEnabled)
    for (Particle& p : ps) {
      D3DXVECTOR3 d = s.attractorBPosition - p.position;
      D3DXVec3Normalize(&d, &d);
      p.position += d * (1.0f / s.attractorBDivisor) * dt;
    }
  if (s.boxEnabled) {
    const D3DXVECTOR3 lo = s.boxCenter - s.boxHalfExtent, hi = s.boxCenter + s.boxHalfExtent;
    for (Particle& p : ps) {
      if (p.position.x < lo.x || p.position.x > hi.x) {
        p.position.x = p.position.x < lo.x ? lo.x : hi.x;
        p.velocity.x = -U(s.bounceRange.x) * p.velocity.x;
      }
      if (p.position.y < lo.y || p.position.y > hi.y) {
        p.position.y = p.position.y < lo.y ? lo.y : hi.y - 0.01f;
        p.velocity.y = -U(s.bounceRange.y) * p.velocity.y;
      }
      if (p.position.z < lo.z || p.position.z > hi.z) {
        p.position.z = p.position.z < lo.z ? lo.z : hi.z;
        p.velocity.z = -U(s.bounceRange.z) * p.velocity.z;
      }
    }
  }
  for (std::size_t i = 0; i < ps.size(); ++i) vs[i] = {ps[i].position, ps[i].currentSize, ps[i].currentColor};
}

// A system of `count` particles born from `seed`, stepped by StepParticles.
struct Cloud {
  ParticleSettings settings;
  std::vector<Particle> particles;
  std::vector<BillboardVertex> vertices;
  std::vector<std::uint32_t> bounces;

  Cloud(const ParticleSettings& s, int count, unsigned int seed)
      : settings(s), particles(count), vertices(count), bounces(BounceCapacity(count)) {
    crt::srand(seed);
    for (Particle& p : particles) EmitParticle(settings, p);
  }
  void Step(float dt) {
    StepParticles(settings, dt, particles.data(), static_cast<int>(particles.size()), vertices.data(),
                  bounces.data());
  }
};

// One particle with everything off, sitting still: the cases below switch on
// only what they test.
ParticleSettings Quiet() {
  ParticleSettings s;
  s.attractorADivisor = s.attractorBDivisor = 1.0f;
  s.boxHalfExtent = D3DXVECTOR3(5, 3, 3);
  return s;
}

Particle Still(D3DXVECTOR3 position, D3DXVECTOR3 velocity) {
  Particle p{};
  p.position = position;
  p.velocity = velocity;
  return p;
}

void Step(const ParticleSettings& s, float dt, Particle& p) {
  BillboardVertex v{};
  std::uint32_t bounces[3];
  StepParticles(s, dt, &p, 1, &v, bounces);
}

TEST(ParticleStep, MatchesTheSeparatePassesBitForBitOverBoxAndAttractorPhases) {
  // Preset 0 as section 5 drives it: a wandering emitter in the box, then the
  // box off and one attractor without gravity. Frame times vary, long ones too.
  Cloud fused(ParticleSettings::LoadPreset(0), 4000, 2024);
  Cloud reference = fused;
  const float frames[] = {16, 17, 16, 33, 0, 16, 250, 16, 1, 16};
  unsigned int seed = 1337;
  int framesWithDraws = 0;
  for (int phase = 0; phase < 2; ++phase) {
    for (int frame = 0; frame < 120; ++frame) {
      const float t = static_cast<float>(frame) * 0.05f;
      for (Cloud* c : {&fused, &reference}) {
        c->settings.emitterPosition = D3DXVECTOR3(4 * std::sin(0.6f * t), 3 * std::sin(1.2f * t), 3 * std::sin(0.76f * t));
        if (phase == 1) {
          c->settings.boxEnabled = false;
          c->settings.gravityEnabled = false;
          c->settings.attractorAEnabled = true;
          c->settings.attractorAPosition = D3DXVECTOR3(5 * std::sin(1.11f * t), 5 * std::sin(t), 0);
        }
      }
      const float dt = frames[frame % 10];
      crt::srand(seed);
      const int untouched = crt::rand();
      crt::srand(seed);
      fused.Step(dt);
      const int nextFused = crt::rand();
      crt::srand(seed);
      ReferenceStep(reference.settings, dt, reference.particles, reference.vertices);
      const int nextReference = crt::rand();
      ASSERT_EQ(nextFused, nextReference) << "random draws differ, phase " << phase << " frame " << frame;
      ASSERT_EQ(0, std::memcmp(fused.particles.data(), reference.particles.data(),
                               fused.particles.size() * sizeof(Particle)))
          << "phase " << phase << " frame " << frame;
      ASSERT_EQ(0, std::memcmp(fused.vertices.data(), reference.vertices.data(),
                               fused.vertices.size() * sizeof(BillboardVertex)));
      framesWithDraws += nextFused != untouched;
      seed = static_cast<unsigned int>(nextFused) * 7919u + 1u;
    }
  }
  EXPECT_GT(framesWithDraws, 150) << "the run must exercise births and bounces";
}

TEST(ParticleStep, AgeOfExactlyOneLivesOnAndAReborneParticleMovesAtOnce) {
  ParticleSettings s = Quiet();
  s.velocityRange = D3DXVECTOR3(1, 1, 1);
  s.spawnBox = D3DXVECTOR3(2, 2, 2);
  s.ageRate = 0.001f;

  // Age lands exactly on 1: no rebirth, no draw, ordinary move.
  Particle p = Still({1, 1, 1}, {0.5f, 0, 0});
  p.age = 0.5f;
  p.ageRate = 0.03125f;  // 16 ms -> +0.5, exact in binary
  crt::srand(5);
  const int first = crt::rand();
  crt::srand(5);
  Step(s, 16.0f, p);
  EXPECT_EQ(p.age, 1.0f);
  EXPECT_EQ(p.position, D3DXVECTOR3(9, 1, 1));
  EXPECT_EQ(crt::rand(), first) << "an age of 1.0 must not be reborn";

  // Just past 1: reborn, then moved by the new velocity in the same step.
  Particle q = Still({1, 1, 1}, {0.5f, 0, 0});
  q.age = 0.5f;
  q.ageRate = 0.0313f;
  crt::srand(5);
  Particle born = q;
  EmitParticle(s, born);
  crt::srand(5);
  Step(s, 16.0f, q);
  EXPECT_EQ(q.age, 0.0f);
  EXPECT_EQ(q.position, born.position + born.velocity * 16.0f);
  EXPECT_EQ(q.currentSize, born.startSize);
  EXPECT_EQ(q.currentColor, born.startColor);
}

TEST(ParticleStep, SizeAndColourFollowAgeAlphaFromOneToZero) {
  Particle p = Still({0, 0, 0}, {0, 0, 0});
  p.startSize = D3DXVECTOR2(2, 4);
  p.endSize = D3DXVECTOR2(0, 0);
  p.startColor = D3DXVECTOR4(1, 1, 1, 1);
  p.endColor = D3DXVECTOR4(0, 0.5f, 1, 0);
  p.ageRate = 0.25f / 16.0f;
  BillboardVertex v{};
  std::uint32_t bounces[3];
  StepParticles(Quiet(), 16.0f, &p, 1, &v, bounces);
  EXPECT_EQ(v.size, D3DXVECTOR2(1.5f, 3.0f));
  EXPECT_EQ(v.color, D3DXVECTOR4(0.75f, 0.875f, 1.0f, 0.75f));
  EXPECT_EQ(v.position, p.position);
}

TEST(ParticleStep, GravityChangesVelocityAfterTheMove) {
  ParticleSettings s = Quiet();
  s.gravityEnabled = true;
  s.gravity = D3DXVECTOR3(0, -1, 0);
  Particle p = Still({0, 0, 0}, {1, 0, 0});
  Step(s, 2.0f, p);
  EXPECT_EQ(p.position, D3DXVECTOR3(2, 0, 0));
  EXPECT_EQ(p.velocity, D3DXVECTOR3(1, -2, 0));
}

TEST(ParticleStep, AttractorsPullAtConstantSpeedAndLeaveAParticleOnThePoint) {
  ParticleSettings s = Quiet();
  s.attractorAEnabled = true;
  s.attractorAPosition = D3DXVECTOR3(0, 0, 100);
  s.attractorADivisor = 200.0f;
  s.attractorBEnabled = true;
  s.attractorBPosition = D3DXVECTOR3(0, 0, 0);
  s.attractorBDivisor = 400.0f;

  // Far from A, on B: A moves it 16/200 along +z, B then pulls back 16/400.
  Particle p = Still({0, 0, 0}, {0, 0, 0});
  Step(s, 16.0f, p);
  EXPECT_FLOAT_EQ(p.position.z, 16.0f / 200.0f - 16.0f / 400.0f);
  EXPECT_EQ(p.velocity, D3DXVECTOR3(0, 0, 0)) << "attractors move positions, not velocities";

  // Exactly on both points: no direction, no motion, no non-numbers.
  s.attractorAPosition = D3DXVECTOR3(1, 2, 3);
  s.attractorBPosition = D3DXVECTOR3(1, 2, 3);
  Particle q = Still({1, 2, 3}, {0, 0, 0});
  Step(s, 16.0f, q);
  EXPECT_EQ(q.position, D3DXVECTOR3(1, 2, 3));
}

struct BoxCase {
  const char* name;
  D3DXVECTOR3 start;
  D3DXVECTOR3 end;
  int axis;  // the velocity component that bounces
};

// Box (5, 3, 3) around the origin; the particle starts outside one face and
// stays where it is in a 0 ms step, so the box alone acts.
const BoxCase kBoxCases[] = {
    {"below -x", {-6, 0, 0}, {-5, 0, 0}, 0},
    {"beyond +x", {6, 0, 0}, {5, 0, 0}, 0},
    {"below the floor", {0, -4, 0}, {0, -3, 0}, 1},
    {"above the top keeps 0.01 inside", {0, 4, 0}, {0, 3.0f - 0.01f, 0}, 1},
    {"below -z", {0, 0, -3.5f}, {0, 0, -3}, 2},
    {"beyond +z", {0, 0, 3.5f}, {0, 0, 3}, 2},
};

TEST(ParticleStep, BoxFacesClampAndBounceWithRangesZeroAndHalf) {
  for (const BoxCase& c : kBoxCases) {
    for (float range : {0.0f, 0.5f}) {
      ParticleSettings s = Quiet();
      s.boxEnabled = true;
      s.bounceRange = D3DXVECTOR3(range, range, range);
      Particle p = Still(c.start, {0.2f, -0.4f, 0.8f});
      const D3DXVECTOR3 before = p.velocity;
      crt::srand(11);
      const float loss = U(range);
      const int after = crt::rand();
      crt::srand(11);
      Step(s, 0.0f, p);
      EXPECT_EQ(p.position, c.end) << c.name;
      for (int axis = 0; axis < 3; ++axis) {
        const float expected = axis == c.axis ? -loss * before[axis] : before[axis];
        EXPECT_EQ(p.velocity[axis], expected) << c.name << " axis " << axis << " range " << range;
      }
      if (range == 0.0f) {
        EXPECT_EQ(p.velocity[c.axis], 0.0f) << c.name << ": loses its speed along the axis";
      }
      if (range == 0.5f) {
        EXPECT_LE(p.velocity[c.axis] * before[c.axis], 0.0f) << c.name << ": reversed";
        EXPECT_LE(std::fabs(p.velocity[c.axis]), 0.5f * std::fabs(before[c.axis]));
      }
      EXPECT_EQ(crt::rand(), after) << c.name << ": one draw per face touched";
    }
  }
}

TEST(ParticleStep, InsideTheBoxNothingIsDrawnOrClamped) {
  ParticleSettings s = Quiet();
  s.boxEnabled = true;
  s.bounceRange = D3DXVECTOR3(0.5f, 0.5f, 0.5f);
  Particle p = Still({5, -3, 3}, {1, 1, 1});  // exactly on faces is inside
  crt::srand(3);
  const int first = crt::rand();
  crt::srand(3);
  Step(s, 0.0f, p);
  EXPECT_EQ(p.position, D3DXVECTOR3(5, -3, 3));
  EXPECT_EQ(p.velocity, D3DXVECTOR3(1, 1, 1));
  EXPECT_EQ(crt::rand(), first);
}

TEST(ParticleStep, BouncesAreDrawnAfterEveryBirthOfTheStep) {
  // Particle 0 leaves the box, particle 1 is reborn: the rebirth takes the
  // first twelve draws although it comes later in the array.
  ParticleSettings s = Quiet();
  s.boxEnabled = true;
  s.bounceRange = D3DXVECTOR3(1, 1, 1);
  Particle ps[2] = {Still({9, 0, 0}, {1, 0, 0}), Still({0, 0, 0}, {0, 0, 0})};
  ps[1].age = 1.0f;
  ps[1].ageRate = 1.0f;
  crt::srand(21);
  Particle born = ps[1];
  EmitParticle(s, born);
  const float loss = U(1.0f);
  crt::srand(21);
  BillboardVertex vs[2];
  std::uint32_t bounces[6];
  StepParticles(s, 1.0f, ps, 2, vs, bounces);
  EXPECT_EQ(ps[0].velocity.x, -loss * 1.0f);
  EXPECT_EQ(ps[1].ageRate, born.ageRate);
}

}  // namespace
