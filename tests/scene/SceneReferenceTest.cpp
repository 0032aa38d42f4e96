// Reference pictures of a small lit scene: a textured floor, a glossy cube
// with a normal map, a glass pane and a post, lit by a spot light (the shadow
// light), a distant fill light and the environment. Rendered shaded, and
// shaded with the spot light's shadow map, and compared with the committed
// pictures in tests/scene/reference/ within a small tolerance. The pictures of
// a run are written next to the build (TESSARY_BUILD_DIR) for inspection;
// TESSARY_UPDATE_SCENE_REFERENCES=1 writes them over the references instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "tests/scene/RenderFixture.h"
#include "tests/scene/SceneFixtures.h"

namespace {

constexpr std::uint64_t kOrigin = 0x10;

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
  c4e::SceneDocument doc;
  doc.name = "lit";
  c4e::Material floor;
  floor.name = "floor";
  floor.hasColor = true;
  floor.color = {1, 1, 1};
  floor.brightness = 1.0;
  floor.hasTexture = true;
  floor.textureFile = folder.DataName("wood.png");
  floor.textureMixMode = 0;
  floor.textureMixStrength = 1.0;
  c4e::Material cube;
  cube.name = "enamel";
  cube.hasColor = true;
  cube.color = {0.15, 0.35, 0.8};
  cube.brightness = 1.0;
  cube.hasSpecular = true;
  cube.specularColor = {1, 1, 1};
  cube.specularStrength = 0.8;
  cube.specularWidth = 0.6;
  cube.hasNormalMap = true;
  cube.normalFile = folder.DataName("bumps.png");
  c4e::Material glass;
  glass.name = "glass";
  glass.hasColor = true;
  glass.color = {0.6, 0.9, 0.7};
  glass.brightness = 1.0;
  glass.isTransparent = true;
  glass.transparency = 0.6;
  glass.hasSpecular = true;
  glass.specularColor = {1, 1, 1};
  glass.specularStrength = 1.0;
  glass.specularWidth = 0.1;
  doc.materials = {floor, cube, glass};

  c4e::PolyObject origin;
  origin.name = "origin";
  origin.isNull = true;
  origin.uid = kOrigin;
  doc.polyobjects.push_back(origin);

  c4e::PolyObject ground;
  ground.name = "ground";
  ground.materialName = "floor";
  ground.uvScaleU = 3.0;
  ground.uvScaleV = 3.0;
  ground.vertices = {{-8, -1, -8}, {-8, -1, 8}, {8, -1, 8}, {8, -1, -8}};
  ground.faces = {{0, 1, 2}, {0, 2, 3}};
  ground.faceUvs = fixtures::QuadUvs();
  doc.polyobjects.push_back(ground);

  c4e::PolyObject box;
  box.name = "box";
  box.materialName = "enamel";
  box.rotation = {0.6, 0, 0};
  fixtures::AddCube(box, 1.0f);
  doc.polyobjects.push_back(box);

  c4e::PolyObject post;
  post.name = "post";
  post.materialName = "enamel";
  post.position = {-2.5, 0.5, 1.5};
  post.scale = {0.4, 3.0, 0.4};
  fixtures::AddCube(post, 0.5f);
  post.smoothNormals = true;
  doc.polyobjects.push_back(post);

  c4e::PolyObject pane;
  pane.name = "pane";
  pane.materialName = "glass";
  pane.vertices = {{1.4, -1, -2.2}, {1.4, 1.2, -2.2}, {3.0, 1.2, -1.2}, {3.0, -1, -1.2}};
  pane.faces = {{0, 1, 2}, {0, 2, 3}};
  pane.faceUvs.resize(2);
  doc.polyobjects.push_back(pane);

  c4e::Camera camera;
  camera.uid = 0x20;
  camera.targetUid = kOrigin;
  camera.position = {3.5, 4.0, -8.0};
  doc.cameras.push_back(camera);
  doc.environment.color = {0.35, 0.4, 0.5};
  doc.environment.strength = 0.5;

  c4e::Light spot;
  spot.name = "spot";
  spot.uid = 0x30;
  spot.targetUid = kOrigin;
  spot.lightType = 2;
  spot.color = {1.0, 0.9, 0.75};
  spot.intensity = 2.2;
  spot.lightParamA = 0.55;
  spot.lightParamB = 0.3;
  spot.position = {-4, 9, -5};
  c4e::Light fill;
  fill.name = "fill";
  fill.uid = 0x31;
  fill.targetUid = kOrigin;
  fill.lightType = 1;
  fill.color = {0.3, 0.4, 0.6};
  fill.intensity = 0.6;
  fill.position = {6, 3, 4};
  doc.lights = {spot, fill};
  return doc;
}

std::string BuildDir() {
  const char* dir = std::getenv("TESSARY_BUILD_DIR");
  return dir ? dir : ".";
}

// Compares with the reference picture: per channel at most 6/255 apart in
// 99.5% of the pixels and 1.5/255 on average.
void ExpectLikeReference(const std::vector<std::uint8_t>& rgb, int size, const std::string& name) {
  const std::string reference = "tests/scene/reference/" + name;
  if (std::getenv("TESSARY_UPDATE_SCENE_REFERENCES")) {
    ASSERT_TRUE(WriteRgbPng(reference, size, size, rgb));
    return;
  }
  int w = 0, h = 0, comp = 0;
  std::uint8_t* ref = stbi_load(reference.c_str(), &w, &h, &comp, 3);
  ASSERT_NE(ref, nullptr) << "missing reference " << reference;
  ASSERT_EQ(w, size);
  ASSERT_EQ(h, size);
  double total = 0.0;
  int far = 0;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const int d = std::abs(static_cast<int>(rgb[i]) - static_cast<int>(ref[i]));
    total += d;
    if (d > 6) ++far;
  }
  stbi_image_free(ref);
  EXPECT_LT(total / static_cast<double>(rgb.size()), 1.5) << name;
  EXPECT_LT(far, static_cast<int>(rgb.size() / 200)) << name;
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

  ExpectLikeReference(ToRgb8(shaded), kSize, "lit_shaded.png");
  ExpectLikeReference(ToRgb8(shadowed), kSize, "lit_shadowed.png");
}

// The lit scene with every light kind at once (a spot casting shadows, a
// distant fill, a point light with a range, an ambient light and one of no
// known kind), its materials textured, mapped, glossy and transparent: the
// shader built for them draws what the run-time shader draws, bit for bit,
// with and without the shadow map.
TEST_F(SceneReference, BuildsDrawExactlyWhatTheRunTimeShaderDraws) {
  ASSERT_TRUE(WriteTextures(folder));
  c4e::SceneDocument doc = LitScene(folder);
  c4e::Light point = doc.lights[1];
  point.name = "lamp";
  point.uid = 0x32;
  point.lightType = 0;
  point.lightParamA = 12.0;
  point.position = {2, 2, -3};
  c4e::Light ambient = doc.lights[1];
  ambient.name = "sky";
  ambient.uid = 0x33;
  ambient.lightType = 3;
  ambient.intensity = 0.2;
  c4e::Light odd = doc.lights[1];
  odd.name = "odd";
  odd.uid = 0x34;
  odd.lightType = 7;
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
