// Section 6, over the bees: chrome, gold, glass and glowing plasma spheres
// circling on parented orbits, two of them bouncing as they go, lit by the
// glowing ones. The loop is 8 s and every loop is a new camera, so the cuts
// fall halfway from the finale's start to the greetings and when the bees
// give way to the greetings. The first two shots look from the near side, with the bees
// behind the balls; the third looks from the far side, turned so that the
// balls keep to the left half while the greetings take the right, and sees
// the red galaxy on a backdrop that rides with that camera like a distant sky
// (behind the first two cameras, so it never hides the bees).
#include <cmath>
#include <functional>

#include "show/Cues.h"
#include "tools/assetgen/pictures/GalaxyBackdrop.h"
#include "tools/assetgen/pictures/TextureNames.h"
#include "tools/assetgen/scenes/Authoring.h"
#include "tools/assetgen/scenes/Scenes.h"

namespace assetgen::scenes {
namespace {

namespace tex = assetgen::textures;
namespace backdrop = assetgen::pictures::backdrop;
constexpr double kPi = 3.14159265358979323846;
// Two loops from the section's start to the greetings: 200 frames, 8000 ms.
constexpr int kLastFrame = static_cast<int>((cues::kGreetingsMs - cues::kFinaleMs) / (2 * 40));

struct Orbit {
  Pose tilt;        // the orbit's plane
  double turns;     // revolutions per loop (whole, so the loop closes)
  double radius;
};

// The orbit's frame at a frame of the loop: its plane turned by the spin.
Pose OrbitPose(const Orbit& o, double frame) {
  return Composed(At({}, {2.0 * kPi * o.turns * frame / kLastFrame, 0, 0}), o.tilt);
}

Vec3 OnOrbit(const Orbit& o, double angle, double frame, Vec3 lift = {}) {
  const Vec3 local = Vec3{o.radius * std::cos(angle), 0, o.radius * std::sin(angle)} + lift;
  return TransformPoint(OrbitPose(o, frame), local);
}

double Unwrapped(double angle, double previous) {
  return angle + 2.0 * kPi * std::round((previous - angle) / (2.0 * kPi));
}

// Keys of a pose sampled every two frames, each angle kept within half a
// turn of the key before, so the linear blend between keys turns the short
// way and a whole revolution ends a whole turn on.
c4e::Track TurningTrack(const std::function<Pose(double frame)>& motion) {
  c4e::Track t = SampledTrack(kLastFrame, 2, motion);
  for (std::size_t k = 1; k < t.keys.size(); ++k) {
    const Vec3& before = t.keys[k - 1].rotation;
    Vec3& r = t.keys[k].rotation;
    r = {Unwrapped(r.x, before.x), Unwrapped(r.y, before.y), Unwrapped(r.z, before.z)};
  }
  return t;
}

// The greetings shot: high on the far side, drifting round, with its view
// turned right of the balls' centre by kAside so that they sit in the left
// half of the picture.
constexpr double kAside = 0.30;  // radians
Vec3 GreetingsEye(double frame) {
  const double s = frame / kLastFrame;
  const double around = -0.2 + 0.32 * s, up = 0.5 - 0.05 * s, distance = 49.0 - 2.0 * s;
  return Vec3{std::cos(up) * std::sin(around), std::sin(up), std::cos(up) * std::cos(around)} * distance;
}
// The backdrop stands square across that view, kDistance ahead of the eye.
Pose BackdropPose(double frame) {
  const Vec3 eye = GreetingsEye(frame);
  const Vec3 toBalls = Normalize(eye * -1.0);
  const Vec3 side = Normalize(Cross({0, 1, 0}, toBalls));  // the picture's right
  const Vec3 forward = Normalize(toBalls * std::cos(kAside) + side * std::sin(kAside));
  const Vec3 right = Normalize(Cross({0, 1, 0}, forward));
  const Vec3 up = Cross(forward, right);
  return At(eye + forward * backdrop::kDistance, RotationOfAxes(right, up, forward));
}

// A flat sheet facing local -z (towards the eye), the picture upright on it.
Mesh BackdropSheet() {
  Mesh mesh;
  const double w = backdrop::kHalfWidth, h = backdrop::kHalfHeight;
  const auto a = mesh.AddVertex({-w, h, 0}), b = mesh.AddVertex({w, h, 0}), c = mesh.AddVertex({w, -h, 0}),
             d = mesh.AddVertex({-w, -h, 0});
  mesh.AddQuad(a, b, c, d, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0, -1});
  return mesh;
}

}  // namespace

c4e::SceneDocument BuildBalls() {
  SceneBuilder b("balls");
  {
    // Chrome mirrors the bright stage twice over (its cube map and its
    // latitude-longitude picture): black floor, white soft boxes, a hard
    // horizon, the marks of a mirror.
    c4e::Material& m = b.AddMaterial("chrome", {0.03, 0.03, 0.035}, 1.0);
    WithSpecular(m, {1.0, 0.98, 0.95}, 0.95, 0.03);
    WithReflection(m, tex::kStageReflection);
    WithEnvironmentMap(m, tex::kStageEnvironment);
  }
  {
    // Gold mirrors the same stage in gold: a reflection takes no tint of its
    // own, so the picture carries it.
    c4e::Material& m = b.AddMaterial("gold", {0.22, 0.12, 0.03}, 1.0);
    WithSpecular(m, {1.0, 0.82, 0.5}, 0.9, 0.05);
    WithEnvironmentMap(m, tex::kStageGoldEnvironment);
  }
  {
    // Glass: a clear, faintly blue body that lets what is behind through,
    // with the stage's soft boxes and the lights as sharp highlights.
    c4e::Material& m = b.AddMaterial("glass", {0.5, 0.7, 1.0}, 0.22);
    WithSpecular(m, {1.0, 1.0, 1.0}, 1.0, 0.03);
    WithTransparency(m, 0.62);
    WithEnvironmentMap(m, tex::kStageEnvironment);
  }
  {
    // Plasma: the glow is all in the picture; the body takes no light.
    c4e::Material& m = b.AddMaterial("plasma", {0.0, 0.0, 0.0}, 0.0);
    WithLuminance(m, tex::kPlasmaBall);
  }
  {
    c4e::Material& m = b.AddMaterial("galaxy", {0.0, 0.0, 0.0}, 0.0);
    WithLuminance(m, tex::kGalaxyBackdrop);
  }

  const Orbit chromeOrbit{At({}, {0, 0.25, 0.1}), 1.0, 10.0};
  const Orbit glassOrbit{At({}, {0.8, -0.3, -0.15}), -1.0, 8.0};
  const Orbit glowOrbit{At({}, {-0.4, 0.15, 0.3}), 2.0, 12.5};

  // One null per orbit, its plane and its spin in one track: with the
  // backdrop the scene has fourteen objects, and up to sixteen the loader's
  // transparent-last sort keeps the file order, so each orbit stays before
  // its balls.
  std::uint64_t hub = 0;
  const auto addOrbit = [&](const char* name, const Orbit& o) {
    const std::uint64_t uid = b.AddNull(std::string(name) + " orbit", OrbitPose(o, 0));
    if (hub == 0) hub = uid;
    b.Object(uid).track = TurningTrack([&o](double f) { return OrbitPose(o, f); });
    return uid;
  };
  const std::uint64_t chromeSpin = addOrbit("chrome", chromeOrbit);
  const std::uint64_t glassSpin = addOrbit("glass", glassOrbit);
  const std::uint64_t glowSpin = addOrbit("glow", glowOrbit);

  // The galaxy behind the greetings shot, which aims at it.
  const std::uint64_t sky = b.AddMesh("galaxy", "galaxy", BackdropSheet(), false, BackdropPose(0));
  b.Object(sky).track = TurningTrack(BackdropPose);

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

  // Cameras: a slow orbit, a low rolled one, and the greetings shot, which
  // aims at the backdrop riding ahead of it.
  b.AddCamera("around", hub, {}, SampledTrack(kLastFrame, 4, [](double f) {
                const double a = -0.3 + 0.5 * f / kLastFrame;
                return At({26.0 * std::sin(a), 14.0, -26.0 * std::cos(a)});
              }));
  b.AddCamera("low", hub, {}, SampledTrack(kLastFrame, 4, [](double f) {
                const double s = f / kLastFrame;
                return At({-7.0 + 9.0 * s, -21.0 + 3.0 * s, -18.0}, {0, 0, 0.25 - 0.35 * s});
              }));
  b.AddCamera("greetings", sky, {}, SampledTrack(kLastFrame, 2, [](double f) { return At(GreetingsEye(f)); }));

  b.AddLight("key", c4e::kLightDistant, hub, {1.0, 0.95, 0.88}, 1.35, {-20, 30, -25});
  for (int i = 0; i < 3; ++i)
    b.AddLight("glow light " + std::to_string(i), c4e::kLightPoint, hub, {1.0, 0.5, 0.2}, 2.2, {}, 14.0, 0.0,
               glowTracks[static_cast<std::size_t>(i)]);
  b.AddLight("back", c4e::kLightDistant, hub, {0.4, 0.55, 1.0}, 0.6, {25, -10, 30});
  // The far side's key, from the upper left of the greetings shot.
  b.AddLight("far key", c4e::kLightDistant, hub, {1.0, 0.93, 0.85}, 1.1, {24, 30, 36});
  b.doc.environment.color = {0.5, 0.4, 0.35};
  b.doc.environment.strength = 0.15;
  return b.doc;
}

}  // namespace assetgen::scenes
