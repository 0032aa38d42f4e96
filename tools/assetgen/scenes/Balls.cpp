// Section 6, over the bees: chrome, glass and glowing spheres circling on
// parented orbits, two of them bouncing as they go, lit by the glowing ones.
// The balls keep to a ring around an open middle, where the bees fly and the
// greetings come. The loop is 8 s and every loop is a new camera, so the cuts
// fall at 117800 ms and at 125800 ms, when the bees give way to the greetings.
#include <cmath>

#include "tools/assetgen/pictures/TextureNames.h"
#include "tools/assetgen/scenes/Authoring.h"
#include "tools/assetgen/scenes/Scenes.h"

namespace assetgen::scenes {
namespace {

namespace tex = assetgen::textures;
constexpr double kPi = 3.14159265358979323846;
constexpr int kLastFrame = 200;  // 8000 ms

struct Orbit {
  Pose tilt;        // fixed parent: the orbit's plane
  double turns;     // revolutions per loop (whole, so the loop closes)
  double radius;
};

Pose SpinPose(const Orbit& o, double frame) { return At({}, {2.0 * kPi * o.turns * frame / kLastFrame, 0, 0}); }

Vec3 OnOrbit(const Orbit& o, double angle, double frame, Vec3 lift = {}) {
  const Vec3 local = Vec3{o.radius * std::cos(angle), 0, o.radius * std::sin(angle)} + lift;
  return TransformPoint(o.tilt, TransformPoint(SpinPose(o, frame), local));
}

}  // namespace

c4e::SceneDocument BuildBalls() {
  SceneBuilder b("balls");
  {
    // Chrome mirrors the studio twice over: its cube map and its
    // latitude-longitude picture add up to a bright mirror.
    c4e::Material& m = b.AddMaterial("chrome", {0.08, 0.08, 0.09}, 1.0);
    WithSpecular(m, {1.0, 0.97, 0.92}, 0.95, 0.04);
    WithReflection(m, tex::kStudioReflection);
    WithEnvironmentMap(m, tex::kStudioEnvironment);
  }
  {
    c4e::Material& m = b.AddMaterial("gold", {0.35, 0.2, 0.05}, 1.0);
    WithSpecular(m, {1.0, 0.8, 0.45}, 0.8, 0.1);
    WithReflection(m, tex::kSpaceReflection);
  }
  {
    c4e::Material& m = b.AddMaterial("glass", {0.55, 0.75, 1.0}, 1.0);
    WithSpecular(m, {1.0, 1.0, 1.0}, 1.0, 0.06);
    WithTransparency(m, 0.72);
    WithEnvironmentMap(m, tex::kStudioEnvironment);
  }
  {
    c4e::Material& m = b.AddMaterial("plasma", {1.0, 0.45, 0.15}, 0.6);
    WithLuminance(m, tex::kPlasma);
  }

  const Orbit chromeOrbit{At({}, {0, 0.25, 0.1}), 1.0, 10.0};
  const Orbit glassOrbit{At({}, {0.8, -0.3, -0.15}), -1.0, 8.0};
  const Orbit glowOrbit{At({}, {-0.4, 0.15, 0.3}), 2.0, 12.5};

  // Top-level planes, so that with every object the scene stays at sixteen:
  // the loader's transparent-last sort keeps the file order up to there, and
  // each orbit's spin stays after its plane.
  std::uint64_t hub = 0;
  const auto addOrbit = [&](const char* name, const Orbit& o) {
    const std::uint64_t tilt = b.AddNull(std::string(name) + " plane", o.tilt);
    if (hub == 0) hub = tilt;
    const std::uint64_t spin = b.AddNull(std::string(name) + " spin", SpinPose(o, 0), tilt);
    b.Object(spin).track = KeyTrack({KeyAt(0, {}, SpinPose(o, 0).rotation, {1, 1, 1}, c4e::kLinear),
                                     KeyAt(kLastFrame, {}, SpinPose(o, kLastFrame).rotation, {1, 1, 1}, c4e::kLinear)});
    return spin;
  };
  const std::uint64_t chromeSpin = addOrbit("chrome", chromeOrbit);
  const std::uint64_t glassSpin = addOrbit("glass", glassOrbit);
  const std::uint64_t glowSpin = addOrbit("glow", glowOrbit);

  const Mesh ball = Sphere({0, 0, 0}, 1.0, 64, 32);
  // Chrome and gold: four on the middle orbit; two of them bounce off the
  // orbit's plane three times a loop.
  for (int i = 0; i < 4; ++i) {
    const double a = 2.0 * kPi * i / 4.0;
    const double r = i % 2 == 0 ? 1.9 : 1.35;
    const Vec3 at{chromeOrbit.radius * std::cos(a), 0, chromeOrbit.radius * std::sin(a)};
    const std::uint64_t uid =
        b.AddMesh("ball " + std::to_string(i), i == 3 ? "gold" : "chrome", ball, true, At(at, {}), chromeSpin);
    c4e::PolyObject& o = b.Object(uid);
    o.scale = {r, r, r};
    if (i % 2 == 1) {
      c4e::Track t;
      t.present = true;
      for (int k = 0; k <= 6; ++k) {
        // Down keys land hard (linear into the floor), up keys ease out.
        const bool up = k % 2 == 1;
        const Vec3 lift{0, up ? 3.2 : 0.0, 0};
        const double squash = up ? 1.0 : 0.85;
        t.keys.push_back(KeyAt(k * kLastFrame / 6, at + lift, {}, {r / std::sqrt(squash), r * squash, r / std::sqrt(squash)},
                               up ? c4e::kSmooth : c4e::kLinear));
      }
      o.track = t;
    }
  }
  // Glass: three on the inner orbit, the other way round.
  for (int i = 0; i < 3; ++i) {
    const double a = 2.0 * kPi * i / 3.0 + 0.5;
    const std::uint64_t uid =
        b.AddMesh("glass " + std::to_string(i), "glass", ball, true,
                  At({glassOrbit.radius * std::cos(a), 0, glassOrbit.radius * std::sin(a)}), glassSpin);
    b.Object(uid).scale = {1.5, 1.5, 1.5};
  }
  // Glowing: three on the outer orbit, each carrying a point light (lights
  // have no parents, so their tracks follow the balls through the world).
  std::vector<c4e::Track> glowTracks;
  for (int i = 0; i < 3; ++i) {
    const double a = 2.0 * kPi * i / 3.0 + 1.0;
    const std::uint64_t uid =
        b.AddMesh("glow " + std::to_string(i), "plasma", ball, true,
                  At({glowOrbit.radius * std::cos(a), 0, glowOrbit.radius * std::sin(a)}), glowSpin);
    b.Object(uid).scale = {0.9, 0.9, 0.9};
    glowTracks.push_back(SampledTrack(kLastFrame, 2, [&glowOrbit, a](double f) {
      return At(OnOrbit(glowOrbit, a, f));
    }));
  }

  // Cameras: a slow orbit, a low rolled one, a high one for the greetings.
  b.AddCamera("around", hub, {}, SampledTrack(kLastFrame, 4, [](double f) {
                const double a = -0.3 + 0.5 * f / kLastFrame;
                return At({26.0 * std::sin(a), 14.0, -26.0 * std::cos(a)});
              }));
  b.AddCamera("low", hub, {}, SampledTrack(kLastFrame, 4, [](double f) {
                const double s = f / kLastFrame;
                return At({-7.0 + 9.0 * s, -21.0 + 3.0 * s, -18.0}, {0, 0, 0.25 - 0.35 * s});
              }));
  b.AddCamera("high", hub, {}, SampledTrack(kLastFrame, 4, [](double f) {
                const double a = 0.6 - 0.4 * f / kLastFrame;
                return At({20.0 * std::sin(a), 21.0, -20.0 * std::cos(a)});
              }));

  b.AddLight("key", c4e::kLightDistant, hub, {1.0, 0.95, 0.88}, 1.35, {-20, 30, -25});
  for (int i = 0; i < 3; ++i)
    b.AddLight("glow light " + std::to_string(i), c4e::kLightPoint, hub, {1.0, 0.5, 0.2}, 2.2, {}, 14.0, 0.0,
               glowTracks[static_cast<std::size_t>(i)]);
  b.AddLight("back", c4e::kLightDistant, hub, {0.4, 0.55, 1.0}, 0.6, {25, -10, 30});
  b.doc.environment.color = {0.5, 0.4, 0.35};
  b.doc.environment.strength = 0.15;
  return b.doc;
}

}  // namespace assetgen::scenes
