// Section 3: an organic blob morphing through vertex keys, floating above a
// tiled floor among pillars, in the pool of a spot light whose shadow falls on
// the floor. The blob stands at the origin, where the first light's shadow
// camera looks. The section starts on camera 1 and the loop moves on one
// camera every 4 s (1, 2, 3, 0), near the section's flashes.
#include <cmath>

#include "tools/assetgen/pictures/TextureNames.h"
#include "tools/assetgen/scenes/Authoring.h"
#include "tools/assetgen/scenes/Scenes.h"
#include "tools/assetgen/scenes/Shots.h"

namespace assetgen::scenes {
namespace {

namespace tex = assetgen::textures;
constexpr double kPi = 3.14159265358979323846;
constexpr int kLastFrame = 100;  // 4000 ms: one shot per loop
constexpr double kHeight = 4.3;  // of the blob's centre above the floor

// The blob's radius along a unit direction at morph phase `phase` (0..1, 1
// the same as 0): noise drifting round a circle, so the loop closes.
double BlobShape(Vec3 d, double phase) {
  const double a = 2.0 * kPi * phase;
  const Vec3 drift{1.3 * std::cos(a), 1.3 * std::sin(a), 0.6 * std::sin(2.0 * a)};
  const double lumps = Noise3(d * 1.4 + drift + Vec3{5.0, 7.0, 3.0}, 11);
  const double ripples = Noise3(d * 3.2 - drift * 1.5 + Vec3{1.0, 2.0, 9.0}, 23);
  return 1.0 + 0.26 * lumps + 0.07 * ripples;
}

}  // namespace

c4e::SceneDocument BuildBlob() {
  SceneBuilder b("blob");
  {
    c4e::Material& m = b.AddMaterial("blobskin", {1.0, 0.82, 0.8}, 1.1);
    WithTexture(m, tex::kBlobSkin);
    WithSpecular(m, {1.0, 0.92, 0.9}, 0.55, 0.3);
    WithNormalMap(m, tex::kBlobSkinNormal);
    WithEnvironmentMap(m, tex::kStudioEnvironment);
  }
  {
    c4e::Material& m = b.AddMaterial("floor", {1.0, 0.95, 0.9}, 1.0);
    WithTexture(m, tex::kFloor);
    WithSpecular(m, {1.0, 0.95, 0.9}, 0.22, 0.45);
    WithNormalMap(m, tex::kFloorNormal);
    WithReflection(m, tex::kStudioReflection);
  }
  {
    // The pillars are rough stone of their own, not the floor's tiles.
    c4e::Material& m = b.AddMaterial("stone", {0.8, 0.75, 0.72}, 1.0);
    WithTexture(m, tex::kMoonRock, c4e::kMixMultiply, 0.8);
    WithNormalMap(m, tex::kMoonRockNormal);
  }
  {
    c4e::Material& m = b.AddMaterial("ember", {1.0, 0.45, 0.15}, 1.0);
    WithLuminance(m, tex::kPlasma);
  }

  // The blob: a cube-sphere (no poles to gather the skin into a star) whose
  // vertex keys morph it; a track bobs and turns it.
  const int divisions = 23;  // as many triangles as the sphere it replaced
  Mesh blob = CubeSphere({0, 0, 0}, 3.0, divisions, [](Vec3 d) { return BlobShape(d, 0.0); });
  const std::uint64_t blobUid = b.AddMesh("blob", "blobskin", blob, true, At({0, kHeight, 0}), 0, 1.0);
  {
    c4e::PolyObject& o = b.Object(blobUid);
    o.hasVertexAnimation = true;
    constexpr int kKeys = 5;
    for (int k = 0; k <= kKeys; ++k) {
      c4e::VertexFrame frame;
      frame.frame = k * kLastFrame / kKeys;
      frame.interpolation = c4e::kSmooth;
      const double phase = static_cast<double>(k % kKeys) / kKeys;
      frame.positions = CubeSphere({0, 0, 0}, 3.0, divisions, [phase](Vec3 d) { return BlobShape(d, phase); }).vertices;
      o.vertexFrames.push_back(std::move(frame));
    }
    o.track = SampledTrack(kLastFrame, 5, [](double f) {
      const double s = f / kLastFrame;
      return At({0, kHeight + 0.35 * std::sin(2.0 * kPi * s), 0}, {0.9 * s, 0.12 * std::sin(2.0 * kPi * s), 0});
    });
  }

  // Floor and pillars: the floor takes the shadow.
  b.AddMesh("floor", "floor", Box({-45, -0.5, -45}, {45, 0, 45}, 1.0 / 7.5), false);
  Mesh pillars;
  for (int i = 0; i < 6; ++i) {
    const double a = 2.0 * kPi * i / 6.0;
    const Vec3 c{14.5 * std::cos(a), 0, 14.5 * std::sin(a)};
    pillars.Append(Box(c + Vec3{-1.6, 0, -1.6}, c + Vec3{1.6, 1.2, 1.6}, 0.25));
    pillars.Append(Cylinder(c + Vec3{0, 1.2, 0}, c + Vec3{0, 14.0, 0}, 0.95, 28, false));
    pillars.Append(Box(c + Vec3{-1.5, 14.0, -1.5}, c + Vec3{1.5, 15.0, 1.5}, 0.25));
  }
  b.AddMesh("pillars", "stone", pillars, true, {}, 0, 1.0);

  // Three embers circle the blob; unnamed, so they cast no shadow.
  const std::uint64_t swirl = b.AddNull("ember swirl", At({0, kHeight, 0}));
  b.Object(swirl).track = KeyTrack({KeyAt(0, {0, kHeight, 0}, {0, 0.25, 0}, {1, 1, 1}, c4e::kLinear),
                                    KeyAt(kLastFrame, {0, kHeight, 0}, {2.0 * kPi / 3.0, 0.25, 0}, {1, 1, 1},
                                          c4e::kLinear)});
  for (int i = 0; i < 3; ++i) {
    const double a = 2.0 * kPi * i / 3.0;
    b.AddMesh("", "ember", Sphere({0, 0, 0}, 0.22, 16, 8), true,
              At({5.2 * std::cos(a), 0.8 * std::sin(3.0 * a + 1.0), 5.2 * std::sin(a)}), swirl, 1.0);
  }

  // Cameras (the section starts on camera 1); each moves for the whole loop.
  // The pillars stand at orbit angles of 30 degrees plus multiples of 60
  // (angle a is the direction (sin a, -cos a)); the outer cameras keep to the
  // gaps between them so that no pillar hides the blob.
  const auto orbit = [](double radius, double height, double a) {
    return Vec3{radius * std::sin(a), height, -radius * std::cos(a)};
  };
  b.AddCamera("wide", blobUid, {}, SampledTrack(kLastFrame, 4, [&](double f) {
                return At(orbit(27.0, 11.0, -1.2 + 0.3 * f / kLastFrame));
              }));
  b.AddCamera("shadow side", blobUid, {}, SampledTrack(kLastFrame, 4, [&](double f) {
                return At(orbit(17.5, 7.5, 0.16 - 0.3 * f / kLastFrame));
              }));
  b.AddCamera("close", blobUid, {}, SampledTrack(kLastFrame, 4, [&](double f) {
                const double s = f / kLastFrame;
                return At(orbit(9.5 - 1.0 * s, 5.5 + 0.8 * s, -0.5 + 0.6 * s), {0, 0, 0.12});
              }));
  b.AddCamera("above", blobUid, {}, SampledTrack(kLastFrame, 4, [&](double f) {
                return At(orbit(11.0, 21.0, -1.9 + 0.45 * f / kLastFrame));
              }));

  // The key spot is the shadow light: its cone fits the shadow map's 45-degree
  // frustum, so nothing it lights lies outside the map.
  b.AddLight("key", c4e::kLightSpot, blobUid, {1.0, 0.86, 0.7}, 3.4, {10, 24, -14}, 0.37, 0.4);
  b.AddLight("rim", c4e::kLightPoint, blobUid, {0.35, 0.55, 1.0}, 2.2, {-11, 9, 13}, 45.0);
  b.AddLight("ember glow", c4e::kLightPoint, blobUid, {1.0, 0.42, 0.15}, 1.2, {13, 4, 10}, 30.0);
  b.doc.environment.color = {0.55, 0.4, 0.35};
  b.doc.environment.strength = 0.07;
  return b.doc;
}

}  // namespace assetgen::scenes
