// Section 4, over the last tracer: a floating alien organism. A scaled body
// with glowing spots and a reflective skin, a translucent veined hood around
// it, and tentacles waving by vertex animation. No background geometry: the
// tracer shows behind it.
//
// The scene's clock starts with the section at the break but the scene is
// first drawn at the acid drop, 13.5 s in. The loop is 20 s: camera 0 has the
// first shot (13.5 s to 20 s of the clock), then the loop moves to camera 1,
// which plays from 0 to the section's end 7 s later.
#include <algorithm>
#include <cmath>

#include "show/Cues.h"
#include "tools/assetgen/pictures/TextureNames.h"
#include "tools/assetgen/scenes/Authoring.h"
#include "tools/assetgen/scenes/Scenes.h"
#include "tools/assetgen/scenes/Shots.h"

namespace assetgen::scenes {
namespace {

namespace tex = assetgen::textures;
constexpr double kPi = 3.14159265358979323846;
constexpr int kLastFrame = 500;    // 20000 ms
// The scene clock at the scene's first frame on screen; the first shot
// starts half a second before it, so it is already moving.
constexpr double kFirstShownMs = static_cast<double>(cues::kAcidDropMs - cues::kBreakMs);
constexpr double kFirstShotMs = kFirstShownMs - 500.0;
static_assert(kFirstShotMs > 0.0 && kFirstShotMs < kLastFrame * 40.0);
constexpr int kTentacles = 9;
constexpr int kRows = 44;
constexpr int kSides = 10;
constexpr int kWebRows = 12;      // tentacle rows the webs between them reach down
constexpr int kWaveStep = 10;      // frames between vertex keys of the tentacles
constexpr int kPulseStep = 25;     // and of the body and hood

// The body's surface: a bell, flattened below, with lumps; it breathes.
double BodyShape(Vec3 d, double breath) {
  const double bell = d.y > 0 ? 1.0 + 0.12 * d.y : 1.0 + 0.45 * d.y;
  const double lumps = 0.08 * Noise3(d * 2.5 + Vec3{3, 1, 4}, 41);
  return (bell + lumps) * (1.0 + 0.06 * breath);
}

// The hood: the upper part of a larger sphere whose rim flutters.
Vec3 HoodPoint(Vec3 d, double phase) {
  const double around = std::atan2(d.x, d.z);
  const double low = std::max(0.0, 0.3 - d.y);
  const double flutter = 0.35 * low * std::sin(6.0 * around + 2.0 * kPi * phase);
  const double breath = 0.04 * std::sin(2.0 * kPi * phase);
  return Vec3{d.x, d.y * 0.82, d.z} * (3.1 * (1.0 + breath) + flutter) + Vec3{0, 0.35, 0};
}

// A tentacle's centre line at phase t (0..1 over the loop): down and out
// from under the body, waves running along it.
TubeFrame TentacleFrame(int index, double t) {
  TubeFrame frame;
  const double a = 2.0 * kPi * index / kTentacles + 0.3;
  const Vec3 out{std::sin(a), 0, std::cos(a)};
  const Vec3 side{std::cos(a), 0, -std::sin(a)};
  const double length = 8.5 + 1.5 * std::sin(3.0 * index);
  const int waves = 4 + index % 3;  // whole waves per loop keep the loop closed
  for (int r = 0; r <= kRows; ++r) {
    const double s = static_cast<double>(r) / kRows;
    const double phase = 2.0 * kPi * (waves * t - 1.3 * s) + index;
    const double sway = s * s * 1.6;
    Vec3 p = out * (1.3 + 2.2 * s) + Vec3{0, -1.1 - length * s, 0};
    p = p + side * (sway * std::sin(phase)) + out * (0.6 * sway * std::cos(phase * 0.7 + 1.0));
    frame.centre.push_back(p);
    frame.radius.push_back(0.34 * (1.0 - 0.9 * s) + 0.02);
  }
  return frame;
}

}  // namespace

c4e::SceneDocument BuildAlien() {
  SceneBuilder b("alien");
  {
    c4e::Material& m = b.AddMaterial("skin", {0.75, 0.8, 0.9}, 1.0);
    WithTexture(m, tex::kAlienSkin);
    WithSpecular(m, {0.8, 0.9, 1.0}, 0.55, 0.2);
    WithNormalMap(m, tex::kAlienSkinNormal);
    WithLuminance(m, tex::kAlienGlow);
    WithReflection(m, tex::kSpaceReflection);
  }
  {
    c4e::Material& m = b.AddMaterial("tentacle", {0.7, 0.75, 0.85}, 1.0);
    WithTexture(m, tex::kAlienSkin);
    WithSpecular(m, {0.9, 0.8, 1.0}, 0.5, 0.3);
    WithNormalMap(m, tex::kAlienSkinNormal);
    WithReflection(m, tex::kSpaceReflection);
  }
  {
    c4e::Material& m = b.AddMaterial("membrane", {0.9, 0.75, 1.0}, 1.3);
    WithTexture(m, tex::kAlienMembrane, c4e::kMixMultiply, 1.0);
    WithSpecular(m, {1.0, 0.9, 1.0}, 0.6, 0.25);
    WithTransparency(m, 0.25);
  }

  // The body floats: a slow turn, a bob and a sway, looping over the scene.
  const std::uint64_t body = b.AddMesh("body", "skin", Sphere({0, 0, 0}, 2.0, 64, 40, [](Vec3 d) {
                                         return BodyShape(d, 0.0);
                                       }),
                                       true, {}, 0, 2.0);
  {
    c4e::PolyObject& o = b.Object(body);
    o.track = SampledTrack(kLastFrame, 5, [](double f) {
      const double s = f / kLastFrame;
      return At({0.6 * std::sin(2.0 * kPi * s), 0.5 * std::sin(4.0 * kPi * s), 0},
                {2.0 * kPi * s, 0.1 * std::sin(2.0 * kPi * s), 0.08 * std::sin(6.0 * kPi * s)});
    });
    o.hasVertexAnimation = true;
    for (int f = 0; f <= kLastFrame; f += kPulseStep) {
      const double breath = std::sin(2.0 * kPi * 10.0 * f / kLastFrame);
      c4e::VertexFrame frame;
      frame.frame = f;
      frame.positions = Sphere({0, 0, 0}, 2.0, 64, 40, [breath](Vec3 d) { return BodyShape(d, breath); }).vertices;
      o.vertexFrames.push_back(std::move(frame));
    }
  }

  // The hood, seen from outside and from inside (two shells).
  const int hoodSegments = 64, hoodRings = 20;
  const auto hoodMesh = [&](double phase) {
    Mesh outer;
    for (int j = 0; j <= hoodRings; ++j)
      for (int i = 0; i < hoodSegments; ++i) {
        const double theta = 0.62 * kPi * j / hoodRings + 1e-3;
        const double phi = 2.0 * kPi * i / hoodSegments - kPi;
        outer.AddVertex(HoodPoint({std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)},
                                  phase));
      }
    return outer;
  };
  Mesh hood = hoodMesh(0.0);
  const auto base = static_cast<std::int32_t>(hood.vertices.size());
  hood.vertices.insert(hood.vertices.end(), hood.vertices.begin(), hood.vertices.end());
  for (int j = 0; j < hoodRings; ++j)
    for (int i = 0; i < hoodSegments; ++i) {
      const int k = (i + 1) % hoodSegments;
      const double u0 = 2.0 * i / hoodSegments, u1 = 2.0 * (i + 1) / hoodSegments;
      const double v0 = 0.8 * j / hoodRings, v1 = 0.8 * (j + 1) / hoodRings;
      const std::int32_t a = j * hoodSegments + i, bb = j * hoodSegments + k, c = (j + 1) * hoodSegments + k,
                         d = (j + 1) * hoodSegments + i;
      const Vec3 out = hood.vertices[static_cast<std::size_t>(a)] - Vec3{0, 0.35, 0};
      hood.AddQuad(a, bb, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, out);
      hood.AddQuad(a + base, bb + base, c + base, d + base, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, out * -1.0);
    }
  const std::uint64_t hoodUid = b.AddMesh("hood", "membrane", hood, true, {}, body, 1.0);
  {
    c4e::PolyObject& o = b.Object(hoodUid);
    o.hasVertexAnimation = true;
    for (int f = 0; f <= kLastFrame; f += kPulseStep) {
      c4e::VertexFrame frame;
      frame.frame = f;
      frame.positions = hoodMesh(10.0 * f / kLastFrame).vertices;
      frame.positions.insert(frame.positions.end(), frame.positions.begin(), frame.positions.end());
      o.vertexFrames.push_back(std::move(frame));
    }
  }

  // Webs of membrane between neighbouring tentacles near their roots, seen
  // from both sides; their keys follow the tentacles' centre lines.
  const auto webPositions = [](double t) {
    std::vector<Vec3> out;
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < kTentacles; ++i) {
        const TubeFrame a = TentacleFrame(i, t), b = TentacleFrame((i + 1) % kTentacles, t);
        for (int r = 0; r <= kWebRows; ++r) {
          out.push_back(a.centre[static_cast<std::size_t>(r)]);
          out.push_back(b.centre[static_cast<std::size_t>(r)]);
        }
      }
    return out;
  };
  Mesh webs;
  webs.vertices = webPositions(0.0);
  const int perWeb = 2 * (kWebRows + 1);
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < kTentacles; ++i) {
      const int base = (side * kTentacles + i) * perWeb;
      for (int r = 0; r < kWebRows; ++r) {
        const std::int32_t a = base + 2 * r, bb = a + 1, c = a + 3, d = a + 2;
        const Vec3 mid = (webs.vertices[static_cast<std::size_t>(a)] + webs.vertices[static_cast<std::size_t>(c)]) * 0.5;
        const Vec3 out = Vec3{mid.x, 0, mid.z} * (side == 0 ? 1.0 : -1.0);
        const double v0 = static_cast<double>(r) / kWebRows, v1 = static_cast<double>(r + 1) / kWebRows;
        webs.AddQuad(a, bb, c, d, {0, v0}, {1, v0}, {1, v1}, {0, v1}, out);
      }
    }
  const std::uint64_t webUid = b.AddMesh("webs", "membrane", webs, true, {}, body, 1.0);
  {
    c4e::PolyObject& o = b.Object(webUid);
    o.hasVertexAnimation = true;
    for (int f = 0; f <= kLastFrame; f += kWaveStep) {
      c4e::VertexFrame frame;
      frame.frame = f;
      frame.interpolation = c4e::kLinear;
      frame.positions = webPositions(static_cast<double>(f) / kLastFrame);
      o.vertexFrames.push_back(std::move(frame));
    }
  }

  // Tentacles: one object, every vertex key a new set of centre lines.
  Mesh tentacles;
  for (int i = 0; i < kTentacles; ++i) tentacles.Append(Tube(TentacleFrame(i, 0.0), kSides, true));
  const std::uint64_t arms = b.AddMesh("tentacles", "tentacle", tentacles, true, {}, body, 1.0);
  {
    c4e::PolyObject& o = b.Object(arms);
    o.uvScaleU = 1.0;
    o.uvScaleV = 6.0;
    o.hasVertexAnimation = true;
    for (int f = 0; f <= kLastFrame; f += kWaveStep) {
      c4e::VertexFrame frame;
      frame.frame = f;
      frame.interpolation = c4e::kLinear;
      for (int i = 0; i < kTentacles; ++i) {
        const auto p = TubePositions(TentacleFrame(i, static_cast<double>(f) / kLastFrame), kSides, true);
        frame.positions.insert(frame.positions.end(), p.begin(), p.end());
      }
      o.vertexFrames.push_back(std::move(frame));
    }
  }

  // The cameras aim below the body, at the middle of the whole creature;
  // they aim at positions, so this null follows the body's track itself.
  const std::uint64_t middle = b.AddNull("middle");
  {
    c4e::Track t = b.Object(body).track;
    for (auto& k : t.keys) k.position.y -= 3.0;
    b.Object(middle).track = t;
  }

  // Camera 0: the first shot, 13.5 s to 20 s, circling at the body's level.
  b.AddCamera("circling", middle, {}, SampledTrack(kLastFrame, 5, [](double f) {
                const double s = std::clamp((f * 40.0 - kFirstShotMs) / (kLastFrame * 40.0 - kFirstShotMs), 0.0, 1.0);
                const double a = -0.6 + 1.1 * s;
                return At({17.0 * std::sin(a), 2.0 - 3.0 * s, -17.0 * std::cos(a)}, {0, 0, 0.08});
              }));
  // Camera 1: after the loop, rising from under the tentacles, rolling.
  b.AddCamera("rising", middle, {}, SampledTrack(kLastFrame, 5, [](double f) {
                const double s = std::clamp(f * 40.0 / 7500.0, 0.0, 1.0);
                const double e = s * s * (3.0 - 2.0 * s);
                return At({5.0 - 9.0 * e, -12.0 + 12.0 * e, -13.0 - 3.0 * e}, {0, 0, 0.35 - 0.45 * e});
              }));

  b.AddLight("moonlight", c4e::kLightDistant, body, {0.7, 0.85, 1.0}, 1.5, {-30, 40, -35});
  b.AddLight("rim", c4e::kLightPoint, body, {1.0, 0.3, 0.55}, 3.0, {6, -2, 12}, 40.0);
  b.AddLight("under", c4e::kLightPoint, body, {1.0, 0.55, 0.2}, 1.6, {-4, -10, -6}, 30.0);
  b.doc.environment.color = {0.3, 0.2, 0.4};
  b.doc.environment.strength = 0.18;
  return b.doc;
}

}  // namespace assetgen::scenes
