// The layout of the jupiter scene that its pictures depend on: the planet,
// its ring and the sun, so that the ring's picture can carry the planet's
// shadow and the planet's picture the ring's. The scene is built from the
// same numbers. All of it lies in the frame of the scene's "system" null: the
// ring in its xz plane around the planet at its origin.
#pragma once

#include "tools/assetgen/pictures/Vec3.h"

namespace assetgen::pictures::jupiter {

inline constexpr double kPlanetRadius = 10.0;
inline constexpr double kRingInner = 12.8;
inline constexpr double kRingOuter = 22.0;
// The system null's rotation.z (it has no other turn).
inline constexpr double kSystemRoll = 0.35;
// The distant sun's position in the world; it shines towards the planet.
inline constexpr double kSunPosition[3] = {-120.0, 75.0, -60.0};
// The planet turns about the ring's axis by kPlanetTurn (rotation.x) over
// the scene; its picture carries the ring's shadow as it falls at
// kShadowTurn, the middle of the turn.
inline constexpr double kPlanetTurn = -0.45;
inline constexpr double kShadowTurn = -0.225;

// Unit vector towards the sun in the system's frame.
Vec3 SunInSystem();
// The ring's optical depth (0 clear to 1 opaque) across it, u = 0 at the
// inner edge and 1 at the outer one: a faint inner ring, a dense bright one,
// a dark division, an outer ring with a narrow gap, all of fine ringlets.
float RingDepth(float u);
// The share of sunlight that reaches a point of the ring plane (x, z in the
// system's frame) past the planet, with a soft edge.
float PlanetShadowOnRing(float x, float z);
// The share of sunlight that reaches a point of the planet's surface (unit
// direction `d` in the system's frame) through the ring.
float RingShadowOnPlanet(Vec3 d);

}  // namespace assetgen::pictures::jupiter
