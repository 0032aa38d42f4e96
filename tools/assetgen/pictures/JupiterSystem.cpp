#include "tools/assetgen/pictures/JupiterSystem.h"

#include <cmath>

#include "tools/assetgen/pictures/Noise.h"

namespace assetgen::pictures::jupiter {

Vec3 SunInSystem() {
  const Vec3 world = Normalize(Vec3{float(kSunPosition[0]), float(kSunPosition[1]), float(kSunPosition[2])});
  // The system's axes in the world: its roll about z is -rotation.z.
  const float roll = float(-kSystemRoll);
  const Vec3 ex{std::cos(roll), std::sin(roll), 0}, ey{-std::sin(roll), std::cos(roll), 0}, ez{0, 0, 1};
  return {Dot(world, ex), Dot(world, ey), Dot(world, ez)};
}

float RingDepth(float u) {
  float depth = 0.22f * SmoothStep(0.0f, 0.06f, u);                      // inner, faint
  depth = Mix(depth, 0.92f, SmoothStep(0.20f, 0.24f, u));                // the bright ring
  depth = Mix(depth, 0.06f, SmoothStep(0.545f, 0.56f, u));               // the division
  depth = Mix(depth, 0.62f, SmoothStep(0.60f, 0.62f, u));                // the outer ring
  depth *= 1 - 0.9f * std::exp(-std::pow((u - 0.86f) / 0.006f, 2.0f));  // narrow gap
  depth *= 1 - SmoothStep(0.93f, 0.995f, u);                             // outer edge
  float ringlets = 0.72f + 0.28f * GradientNoise({u * 260.0f, 0.5f, 0.5f}, 71) +
                   0.12f * GradientNoise({u * 900.0f, 0.5f, 0.5f}, 72);
  return Clamp01(depth * ringlets);
}

float PlanetShadowOnRing(float x, float z) {
  const Vec3 sun = SunInSystem();
  const Vec3 p{x, 0, z};
  const float along = Dot(p, sun);
  if (along >= 0) return 1.0f;  // on the sun's side of the planet
  const float miss = std::sqrt(std::max(Dot(p, p) - along * along, 0.0f));
  const float r = float(kPlanetRadius);
  return SmoothStep(r - 0.3f, r + 0.3f, miss);
}

float RingShadowOnPlanet(Vec3 d) {
  const Vec3 sun = SunInSystem();
  const Vec3 p = d * float(kPlanetRadius);
  // Along the ray towards the sun to the ring plane, if it crosses it.
  if (std::fabs(sun.y) < 1e-4f) return 1.0f;
  const float s = -p.y / sun.y;
  if (s <= 0) return 1.0f;
  const Vec3 h = p + sun * s;
  const float u = (std::sqrt(h.x * h.x + h.z * h.z) - float(kRingInner)) / float(kRingOuter - kRingInner);
  if (u <= 0 || u >= 1) return 1.0f;
  return 1.0f - 0.85f * RingDepth(u);
}

}  // namespace assetgen::pictures::jupiter
