// Birth of a particle: which random draw lands where.
#include <gtest/gtest.h>

#include <array>

#include "fx/ParticleEmitter.h"
#include "platform/crt/Rand.h"

namespace {

constexpr float kRaw = 32767.0f;  // a range of 32767 makes U(0, r) the raw draw

// The next `N` values of the shared sequence from `seed`.
template <int N>
std::array<int, N> Draws(unsigned int seed) {
  crt::srand(seed);
  std::array<int, N> values{};
  for (int& v : values) v = crt::rand();
  return values;
}

// Settings under which every drawn value can be read back from the particle.
ParticleSettings Revealing() {
  ParticleSettings s;
  s.emitterPosition = D3DXVECTOR3(0, 0, 0);
  s.spawnBox = D3DXVECTOR3(kRaw, kRaw, kRaw);
  s.velocityRange = D3DXVECTOR3(kRaw, kRaw, kRaw);
  s.startSize = D3DXVECTOR2(1, 1);
  s.startSizeVariation = kRaw;
  s.endSize = D3DXVECTOR2(1, 1);
  s.endSizeVariation = kRaw;
  s.startColor = D3DXVECTOR4(1, 1, 1, 0.25f);
  s.endColor = D3DXVECTOR4(0.5f, 0.5f, 0.5f, 0.75f);
  s.ageRate = 1.0f;
  s.ageRateVariation = kRaw;
  return s;
}

TEST(ParticleEmit, DrawsTwelveValuesZFirstInTheFixedOrder) {
  for (unsigned int seed : {1u, 1337u, 4242u}) {
    const auto d = Draws<13>(seed);
    crt::srand(seed);
    Particle p{};
    EmitParticle(Revealing(), p);
    const float half = kRaw / 2.0f;
    // Spawn offset: z, y, x.
    EXPECT_EQ(p.position.z + half, static_cast<float>(d[0]));
    EXPECT_EQ(p.position.y + half, static_cast<float>(d[1]));
    EXPECT_EQ(p.position.x + half, static_cast<float>(d[2]));
    // Velocity: z, y, x.
    EXPECT_EQ(p.velocity.z + half, static_cast<float>(d[3]));
    EXPECT_EQ(p.velocity.y + half, static_cast<float>(d[4]));
    EXPECT_EQ(p.velocity.x + half, static_cast<float>(d[5]));
    // Size factors: current, start, end.
    EXPECT_EQ(p.currentSize.x, 1.0f + static_cast<float>(d[6]));
    EXPECT_EQ(p.startSize.y, 1.0f + static_cast<float>(d[7]));
    EXPECT_EQ(p.endSize.x, 1.0f + static_cast<float>(d[8]));
    // Brightness: current, start.
    EXPECT_EQ(p.currentColor.x, static_cast<float>(d[9]) / kRaw);
    EXPECT_EQ(p.startColor.z, static_cast<float>(d[10]) / kRaw);
    // Age-rate spread, last.
    EXPECT_EQ(p.ageRate, 1.0f + static_cast<float>(d[11]));
    // Exactly twelve draws: the next value is the thirteenth.
    EXPECT_EQ(crt::rand(), d[12]) << "seed " << seed;
  }
}

TEST(ParticleEmit, BornOpaqueDiesTransparentAtAgeZero) {
  crt::srand(7);
  Particle p{};
  p.age = 0.9f;
  EmitParticle(Revealing(), p);
  EXPECT_EQ(p.age, 0.0f);
  EXPECT_EQ(p.currentColor.w, 1.0f);
  EXPECT_EQ(p.startColor.w, 1.0f);
  EXPECT_EQ(p.endColor, D3DXVECTOR4(0.5f, 0.5f, 0.5f, 0.0f));
}

TEST(ParticleEmit, ZeroRangesGiveTheCentreAndNoNonNumbers) {
  ParticleSettings s = ParticleSettings::LoadPreset(0);  // spawn box 0
  s.emitterPosition = D3DXVECTOR3(1, 2, 3);
  s.velocityRange = D3DXVECTOR3(0, 0, 0);
  crt::srand(99);
  Particle p{};
  EmitParticle(s, p);
  EXPECT_EQ(p.position, D3DXVECTOR3(1, 2, 3));
  EXPECT_EQ(p.velocity, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(p.endSize, D3DXVECTOR2(0, 0));
}

}  // namespace
