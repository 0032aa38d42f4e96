// Reference pictures of a small lit scene: a textured floor, a glossy cube
// with a normal map, a glass pane and a post, lit by a spot light (the shadow
// light), a distant fill light and the environment. Rendered shaded, and
// shaded with the spot light's shadow map, and compared with the committed
// pictures in tests/scene/reference/ within a small tolerance. The pictures of
// a run are written next to the build (TESSARY_BUILD_DIR) for inspection;
// TESSARY_UPDATE_REFERENCES=1 writes them over the references instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include "tests/scene/RenderFixture.h"
#include "tests/scene/SceneFixtures.h"
#include "tests/support/ReferenceImage.h"
#include "tools/assetgen/scenes/Authoring.h"

namespace {

// A warm wood-like colour texture and a bumpy normal map, written as PNGs.
bool WriteTextures(const TestDataFolder& folder) {
  const int n = 64;
  std::vector<std::uint8_t> wood(n * n * 3), bumps(n * n * 3);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float grain = 0.5f + 0.5f * std::sin(0.6f * x + 2.0f * std::sin(0.15f * y));
      std::uint8_t* w = &wood[(y * n + x) * 3];
      w[0] = static_cast<std::uint8_t>(150 + 80 * grain);
      w[1] = static_cast<std::uint8_t>(90 + 50 * grain);
      w[2] = static_cast<std::uint8_t>(50 + 20 * grain);
      // Tangent-space normals of a field of dimples.
      const float u = std::sin(6.2831853f * x / 16.0f), v = std::sin(6.2831853f * y / 16.0f);
      const float nx = 0.45f * u, ny = 0.45f * v, nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
      std::uint8_t* b = &bumps[(y * n + x) * 3];
      b[0] = static_cast<std::uint8_t>(127.5f + 127.5f * nx);
      b[1] = static_cast<std::uint8_t>(127.5f + 127.5f * ny);
      b[2] = static_cast<std::uint8_t>(127.5f + 127.5f * nz);
    }
  return WriteRgbPng(folder.PathOf("wood.png"), n, n, wood) && WriteRgbPng(folder.PathOf("bumps.png"), n, n, bumps);
}

c4e::SceneDocument LitScene(const TestDataFolder& folder) {
  using namespace assetgen::scenes;
  SceneBuilder b("lit");
  WithTexture(b.AddMaterial("floor", {1, 1, 1}), folder.DataName("wood.png"));
  {
    c4e::Material& enamel = b.AddMaterial("enamel", {0.15, 0.35, 0.8});
    WithSpecular(enamel, {1, 1, 1}, 0.8, 0.6);
    WithNormalMap(enamel, folder.DataName("bumps.png"));
  }
  {
    c4e::Material& glass = b.AddMaterial("glass", {0.6, 0.9, 0.7});
    WithTransparency(glass, 0.6);
    WithSpecular(glass, {1, 1, 1}, 1.0, 0.1);
  }

  const std::uint64_t origin = b.AddNull("origin");
  Mesh ground;
  ground.vertices = {{-8, -1, -8}, {-8, -1, 8}, {8, -1, 8}, {8, -1, -8}};
  ground.faces = {{0, 1, 2}, {0, 2, 3}};
  ground.faceUvs = fixtures::QuadUvs();
  b.AddMesh("ground", "floor", ground, false, {}, 0, 3.0);
  fixtures::AddCube(b.Object(b.AddMesh("box", "enamel", {}, false, At({0, 0, 0}, {0.6, 0, 0}))), 1.0f);
  Pose post = At({-2.5, 0.5, 1.5});
  post.scale = {0.4, 3.0, 0.4};
  fixtures::AddCube(b.Object(b.AddMesh("post", "enamel", {}, true, post)), 0.5f);
  Mesh pane;
  pane.vertices = {{1.4, -1, -2.2}, {1.4, 1.2, -2.2}, {3.0, 1.2, -1.2}, {3.0, -1, -1.2}};
  pane.faces = {{0, 1, 2}, {0, 2, 3}};
  pane.faceUvs.resize(2);
  b.AddMesh("pane", "glass", pane, false);

  b.AddCamera("camera", origin, At({3.5, 4.0, -8.0}));
  b.doc.environment.color = {0.35, 0.4, 0.5};
  b.doc.environment.strength = 0.5;
  // The spot is the first light: the one that casts the shadows.
  b.AddLight("spot", c4e::kLightSpot, origin, {1.0, 0.9, 0.75}, 2.2, {-4, 9, -5}, 0.55, 0.3);
  b.AddLight("fill", c4e::kLightDistant, origin, {0.3, 0.4, 0.6}, 0.6, {6, 3, 4});
  return b.doc;
}

std::string BuildDir() {
  const char* dir = std::getenv("TESSARY_BUILD_DIR");
  return dir ? dir : ".";
}

// Compares with the reference picture: per channel at most 6/255 apart in
// 99.5% of the values and 1.5/255 on average.
void ExpectLikeSceneReference(const std::vector<Pixel>& pixels, int size, const std::string& name) {
  const RgbImage image{size, size, ToRgb8(pixels)};
  ExpectLikeReference(image, "tests/scene/reference/" + name,
                      {.meanLevels = 1.5, .farLevels = 6, .farShare = 1.0 / 200}, name);
}

// A light type the shader does not know: it must still draw the same.
constexpr std::int32_t kUnknownLightType = 7;

// `like` as another light of the scene: its own name, uid and number, of
// `type` at `position`.
c4e::Light AnotherLight(const c4e::Light& like, const std::string& name, std::int32_t type, c4e::Vec3 position,
                        double intensity, double paramA) {
  c4e::Light light = like;
  light.name = name;
  light.uid = like.uid + 0x100 + static_cast<std::uint64_t>(type);
  light.lightType = type;
  light.position = position;
  light.intensity = intensity;
  light.lightParamA = paramA;
  return light;
}

float Luminance(const Pixel& p) { return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]; }

using SceneReference = SceneRenderFixture;

TEST_F(SceneReference, LitSceneShadedAndWithShadows) {
  ASSERT_TRUE(WriteTextures(folder));
  Scene* scene = Load(LitScene(folder));
  ASSERT_NE(scene, nullptr);
  scene->Update();

  const FLOAT black[4] = {0, 0, 0, 1};
  // The section order: depth-only into the shadow map, then shaded.
  Begin(shadowTarget, black);
  Draw(*scene, true, true);
  Begin(sceneTarget, black);
  Draw(*scene, false, false);
  const auto shaded = Read(sceneTarget);
  Begin(sceneTarget, black);
  Draw(*scene, false, true);
  const auto shadowed = Read(sceneTarget);

  SavePng(shaded, BuildDir() + "/scene_lit_shaded.png");
  SavePng(shadowed, BuildDir() + "/scene_lit_shadowed.png");
  for (const auto& p : shadowed)
    for (float c : p) ASSERT_TRUE(std::isfinite(c));

  // Properties a wrong picture would fail: the shadow only darkens, and it
  // darkens a fair part of the floor behind the box (away from the spot).
  int darker = 0;
  for (std::size_t i = 0; i < shaded.size(); ++i) {
    EXPECT_LE(Luminance(shadowed[i]), Luminance(shaded[i]) + 1e-4f);
    if (Luminance(shadowed[i]) < 0.8f * Luminance(shaded[i])) ++darker;
  }
  EXPECT_GT(darker, 300);
  EXPECT_LT(darker, static_cast<int>(shaded.size() / 3));

  ExpectLikeSceneReference(shaded, kSize, "lit_shaded.png");
  ExpectLikeSceneReference(shadowed, kSize, "lit_shadowed.png");
}

// The lit scene with every light kind at once (a spot casting shadows, a
// distant fill, a point light with a range, an ambient light and one of no
// known kind), its materials textured, mapped, glossy and transparent: the
// shader built for them draws what the run-time shader draws, bit for bit,
// with and without the shadow map.
TEST_F(SceneReference, BuildsDrawExactlyWhatTheRunTimeShaderDraws) {
  ASSERT_TRUE(WriteTextures(folder));
  c4e::SceneDocument doc = LitScene(folder);
  const c4e::Light& fill = doc.lights[1];
  const c4e::Light point = AnotherLight(fill, "lamp", c4e::kLightPoint, {2, 2, -3}, fill.intensity, 12.0);
  const c4e::Light ambient = AnotherLight(fill, "sky", c4e::kLightAmbient, fill.position, 0.2, 0.0);
  const c4e::Light odd = AnotherLight(fill, "odd", kUnknownLightType, fill.position, fill.intensity, 0.0);
  doc.lights.insert(doc.lights.end(), {point, ambient, odd});
  Scene* scene = Load(doc);
  ASSERT_NE(scene, nullptr);
  scene->Update();
  const FLOAT black[4] = {0, 0, 0, 1};
  Begin(shadowTarget, black);
  Draw(*scene, true, true);
  {
    SCOPED_TRACE("shaded");
    ExpectVariantsDrawTheSame(*scene, false);
  }
  {
    SCOPED_TRACE("with shadows");
    ExpectVariantsDrawTheSame(*scene, true);
  }
}

}  // namespace
