// Section 1: a banded gas giant with a translucent ring and three moons on
// parented orbits, lit by a distant sun, over the red Milky Way picture (no
// sky geometry). Seven cameras, one for each cut of the section's schedule;
// each drifts on its own track while its shot is on screen.
#include <cmath>

#include "show/Cues.h"
#include "tools/assetgen/pictures/JupiterSystem.h"
#include "tools/assetgen/pictures/TextureNames.h"
#include "tools/assetgen/scenes/Authoring.h"
#include "tools/assetgen/scenes/Scenes.h"
#include "tools/assetgen/scenes/Shots.h"

namespace assetgen::scenes {
namespace {

namespace tex = assetgen::textures;
namespace layout = assetgen::pictures::jupiter;

using namespace cues;

// The scene runs a few frames (of 40 ms) past the section's end at the drop,
// beyond the last shot's keys, so the clock never wraps while it is on
// screen; the section picks the camera by time.
constexpr int kLastFrame = static_cast<int>(kDropMs / 40) + 6;
// Planet, ring and moons lie in a system tilted about the view axis.
const Pose kSystem = At({0, 0, 0}, {0, 0, layout::kSystemRoll});
// The sun is a distant light: it shines along the line from here to the planet.
const Vec3 kSunPosition{layout::kSunPosition[0], layout::kSunPosition[1], layout::kSunPosition[2]};

struct Moon {
  const char* name;
  const char* material;
  double radius;
  double orbit;
  double startAngle;  // rotation.x of the orbit at frame 0
  double turn;        // rotation.x gained by the last frame
};
constexpr Moon kMoons[] = {
    {"io", "sulphur", 1.0, 25.0, 0.9, 1.2},
    {"europa", "ice", 0.8, 31.0, 2.6, 0.8},
    {"ganymede", "rock", 1.7, 41.0, -0.5, 0.45},
};

Pose OrbitPose(const Moon& m, double frame) {
  return At({0, 0, 0}, {m.startAngle + m.turn * frame / kLastFrame, 0, 0});
}

// Where a moon is in the world: cameras aim at positions, not at parented
// objects, so the shots that follow a moon aim at a null riding along.
Vec3 MoonWorld(const Moon& m, double frame) {
  return TransformPoint(kSystem, TransformPoint(OrbitPose(m, frame), {m.orbit, 0, 0}));
}

}  // namespace

c4e::SceneDocument BuildJupiter() {
  SceneBuilder b("jupiter");

  {
    c4e::Material& m = b.AddMaterial("gasgiant", {1.0, 1.0, 1.0}, 1.15);
    WithTexture(m, tex::kGasGiant);
    WithSpecular(m, {1.0, 0.85, 0.7}, 0.12, 0.55);
  }
  {
    // Sunlit from above; from below it glows with the light it lets through.
    c4e::Material& m = b.AddMaterial("ring", {1.0, 0.95, 0.9}, 1.7);
    WithTexture(m, tex::kRing, c4e::kMixNormal, 1.0);
    WithLuminance(m, tex::kRingGlow);
    WithTransparency(m, 0.05);
  }
  {
    c4e::Material& m = b.AddMaterial("rock", {0.85, 0.8, 0.75}, 1.1);
    WithTexture(m, tex::kMoonRock);
    WithNormalMap(m, tex::kMoonRockNormal);
  }
  {
    c4e::Material& m = b.AddMaterial("sulphur", {1.0, 0.78, 0.4}, 1.2);
    WithTexture(m, tex::kMoonRock, c4e::kMixMultiply, 0.7);
    WithNormalMap(m, tex::kMoonRockNormal);
  }
  {
    c4e::Material& m = b.AddMaterial("ice", {0.8, 0.88, 1.0}, 1.1);
    WithTexture(m, tex::kMoonRock, c4e::kMixMultiply, 0.4);
    WithSpecular(m, {0.8, 0.9, 1.0}, 0.45, 0.35);
    WithNormalMap(m, tex::kMoonRockNormal);
    WithEnvironmentMap(m, tex::kSpaceEnvironment);
  }

  const std::uint64_t system = b.AddNull("system", kSystem);
  const std::uint64_t planet =
      b.AddMesh("jupiter", "gasgiant", Sphere({0, 0, 0}, layout::kPlanetRadius, 112, 56), true, {}, system);
  b.Object(planet).track = KeyTrack({KeyAt(0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, c4e::kLinear),
                                     KeyAt(kLastFrame, {0, 0, 0}, {layout::kPlanetTurn, 0, 0}, {1, 1, 1}, c4e::kLinear)});
  // Once around in v: the ring's picture carries the planet's shadow.
  b.AddMesh("ring", "ring", Annulus(layout::kRingInner, layout::kRingOuter, 192, 1.0), false, {}, system);

  std::uint64_t trackers[3] = {};
  for (int i = 0; i < 3; ++i) {
    const Moon& m = kMoons[i];
    const std::uint64_t orbit = b.AddNull(std::string(m.name) + " orbit", OrbitPose(m, 0), system);
    b.Object(orbit).track = KeyTrack({KeyAt(0, {}, OrbitPose(m, 0).rotation, {1, 1, 1}, c4e::kLinear),
                                      KeyAt(kLastFrame, {}, OrbitPose(m, kLastFrame).rotation, {1, 1, 1}, c4e::kLinear)});
    const std::uint64_t moon =
        b.AddMesh(m.name, m.material, Sphere({0, 0, 0}, m.radius, 48, 24), true, At({m.orbit, 0, 0}), orbit, 2.0);
    b.Object(moon).track = KeyTrack({KeyAt(0, {m.orbit, 0, 0}, {0, 0, 0}, {1, 1, 1}, c4e::kLinear),
                                     KeyAt(kLastFrame, {m.orbit, 0, 0}, {-1.5, 0, 0}, {1, 1, 1}, c4e::kLinear)});
    // The view nulls lead from the moon a little towards the planet, so a
    // shot at the moon keeps the planet in the picture.
    trackers[i] = b.AddNull(std::string(m.name) + " view");
    b.Object(trackers[i]).track =
        SampledTrack(kLastFrame, 4, [&m](double f) { return At(MoonWorld(m, f) * 0.82); });
  }

  // Shots, in the order of the section's cuts (ms of the scene clock).
  const Moon& ganymede = kMoons[2];
  const Moon& io = kMoons[0];
  // 0: wide, the whole system drifting into frame.
  b.AddCamera("wide", planet, {}, ShotTrack(kShowStartMs, kCut1Ms, [](double s) {
                return At(Lerp({-17, 10, -60}, {-7, 6.5, -53}, s), {0, 0, 0.1});
              }));
  // 1: grazing the ring plane, the horizon of the ring level with the picture.
  b.AddCamera("ring plane", planet, {}, ShotTrack(kCut1Ms, kCut2Ms, [](double s) {
                return At(TransformPoint(kSystem, Lerp({-38, 1.1, -30}, {-30, 0.7, -37}, s)), {0, 0, 0.35});
              }));
  // 2: close by Ganymede, the planet behind it.
  b.AddCamera("moon", trackers[2], {}, ShotTrack(kCut2Ms, kCut3Ms, [&ganymede](double s) {
                const double f = ShotFrame(kCut2Ms, kCut3Ms, s);
                const Vec3 moon = MoonWorld(ganymede, f);
                const Vec3 out = Normalize(moon);
                const Vec3 side = Normalize(Cross({0, 1, 0}, out));
                // From the sunward side, so the moon is seen lit.
                const Vec3 away = Normalize(out + Normalize(kSunPosition) * 0.55);
                return At(moon + away * 9.0 + side * (2.0 - 1.5 * s) + Vec3{0, 1.0 + 0.6 * s, 0}, {0, 0, 0});
              }));
  // 3: rolled, swinging under the planet on its sunlit side.
  b.AddCamera("rolled", planet, {}, ShotTrack(kCut3Ms, kCut4Ms, [](double s) {
                return At(Lerp({-44, -12, -36}, {-36, -7, -46}, s), {0, 0, -0.25 - 0.3 * s});
              }));
  // 4: from high above, the ring's full ellipse.
  b.AddCamera("high", planet, {}, ShotTrack(kCut4Ms, kCut5Ms, [](double s) {
                return At(Lerp({14, 56, -34}, {-6, 54, -40}, s), {0, 0, 0});
              }));
  // 5: skimming the cloud tops towards Io: the line of sight grazes the
  // planet's sunlit limb above the ring plane, so the limb curves across the
  // lower part of the picture and Io, lit, stands above it just outside the
  // ring, growing as the camera sinks towards the clouds.
  b.AddCamera("cloud tops", trackers[0], {}, ShotTrack(kCut5Ms, kCut6Ms, [&io](double s) {
                const double f = ShotFrame(kCut5Ms, kCut6Ms, s);
                const Vec3 moon = MoonWorld(io, f);
                const Vec3 out = Normalize(moon);
                const Vec3 up = TransformPoint(At({}, kSystem.rotation), {0, 1, 0});
                const Vec3 east = TransformPoint(At({}, kSystem.rotation), {1, 0, 0});
                // Over the limb on the upper, sunward side, square to Io.
                const Vec3 lean = up * 0.8 + east * -0.6;
                const Vec3 over = Normalize(lean - out * Dot(lean, out));
                const Vec3 graze = over * (14.5 - 1.0 * s);
                const Vec3 sight = Normalize(moon - graze);
                return At(graze - sight * (5.0 - 2.0 * s), {0, 0, -0.2});
              }));
  // 6: the long last shot pulls back as the flash builds.
  b.AddCamera("pull back", planet, {}, ShotTrack(kCut6Ms, kDropMs, [](double s) {
                const double e = s * s * (3.0 - 2.0 * s);
                return At(Lerp({14, 5, -36}, {34, 17, -96}, e), {0, 0, -0.12 * e});
              }));

  // A distant sun from the front left; a dim red fill from the galaxy behind.
  b.AddLight("sun", c4e::kLightDistant, planet, {1.0, 0.93, 0.82}, 1.45, kSunPosition);
  b.AddLight("galaxy", c4e::kLightDistant, planet, {0.9, 0.28, 0.16}, 0.35, {100, -30, 120});
  b.doc.environment.color = {0.4, 0.16, 0.1};
  b.doc.environment.strength = 0.12;
  return b.doc;
}

}  // namespace assetgen::scenes
