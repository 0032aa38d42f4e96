// Scene::Render on the headless device: one draw per geometry object with the
// states of its material, the depth-only pass from the first light, and
// reference pictures of a small lit scene with and without its shadow map.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/win32/MessageBox.h"
#include "scene/SceneShading.h"
#include "tests/scene/RenderFixture.h"
#include "tests/scene/SceneFixtures.h"
#include "tools/assetgen/scenes/Authoring.h"

namespace {

// A rectangle in the plane z = `z`, facing -z (towards a camera on the -z axis).
assetgen::scenes::Mesh Pane(double x0, double x1, double y0, double y1, double z) {
  assetgen::scenes::Mesh pane;
  pane.vertices = {{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}};
  pane.faces = {{0, 1, 2}, {0, 2, 3}};
  pane.faceUvs.resize(2);
  return pane;
}

// Lit only by a white environment of strength 1: every surface shows exactly
// its material colour, so blending and ordering can be checked to the bit.
c4e::SceneDocument FlatScene() {
  using namespace assetgen::scenes;
  SceneBuilder b("flat");
  b.AddMaterial("red", {1, 0, 0});
  WithTransparency(b.AddMaterial("green", {0, 1, 0}), 0.5);
  b.AddMaterial("blue", {0, 0, 1});
  const std::uint64_t origin = b.AddNull("origin");
  // The transparent pane comes first in the file, in front of the red cube.
  b.AddMesh("pane", "green", Pane(-0.4, 0.4, -3, 3, -2), false);
  fixtures::AddCube(b.Object(b.AddMesh("cube", "red", {}, false, At({0, 0, 0}))), 1.0f);
  fixtures::AddCube(b.Object(b.AddMesh("", "blue", {}, false, At({3, 0, 0}))), 0.5f);  // no name: no shadow
  b.AddCamera("camera", origin, At({0, 0, -10}));
  b.doc.environment.color = {1, 1, 1};
  b.doc.environment.strength = 1.0;
  // The scene needs a light: an ambient one of no strength adds nothing.
  b.AddLight("none", c4e::kLightAmbient, origin, {}, 0.0, {0, 0, -10});
  return b.doc;
}

void ExpectPixel(const Pixel& p, float r, float g, float b, const char* where) {
  EXPECT_NEAR(p[0], r, 1e-3f) << where;
  EXPECT_NEAR(p[1], g, 1e-3f) << where;
  EXPECT_NEAR(p[2], b, 1e-3f) << where;
}

using SceneRender = SceneRenderFixture;

TEST_F(SceneRender, DrawsEveryGeometryObjectWithItsMaterialsStates) {
  Scene* scene = Load(FlatScene());
  ASSERT_NE(scene, nullptr);
  scene->Update();
  const FLOAT black[4] = {0, 0, 0, 1};
  Begin(sceneTarget, black);
  Draw(*scene, false, false);
  const auto pixels = Read(sceneTarget);
  // Transparent geometry is drawn last, blended, without depth writes: the
  // pane listed first still lies over the cube behind it.
  ExpectPixel(At(pixels, 64, 64), 0.5f, 0.5f, 0.0f, "pane over the cube");
  ExpectPixel(At(pixels, 64, 16), 0.0f, 0.5f, 0.0f, "pane over the background");
  ExpectPixel(At(pixels, 76, 64), 1.0f, 0.0f, 0.0f, "cube alone");
  ExpectPixel(At(pixels, 112, 64), 0.0f, 0.0f, 1.0f, "unnamed cube, shaded like any other");
  ExpectPixel(At(pixels, 10, 110), 0.0f, 0.0f, 0.0f, "background");
}

TEST_F(SceneRender, DepthOnlyDrawsNamedObjectsFromTheFirstLight) {
  Scene* scene = Load(FlatScene());
  ASSERT_NE(scene, nullptr);
  scene->Update();
  SceneLight& light = *scene->lights[0];
  EXPECT_TRUE(D3DXMatrixIsIdentity(&light.lightView));  // before any depth pass
  EXPECT_TRUE(D3DXMatrixIsIdentity(&light.lightProjection));

  const FLOAT clear[4] = {0, 0, 0, 1};
  Begin(shadowTarget, clear);
  Draw(*scene, true, true);
  const auto depth = Read(shadowTarget);
  // The light looks from (0, 0, -10) at its unit direction (0, 0, 1) taken as
  // a point: the same view as the camera.
  D3DXMATRIX view, proj;
  const D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 1), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 4, 1.0f, 1.0f, 200.0f);
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR((&light.lightView._11)[i], (&view._11)[i], 1e-5f);
    EXPECT_NEAR((&light.lightProjection._11)[i], (&proj._11)[i], 1e-5f);
  }
  EXPECT_EQ(At(depth, 76, 64)[1], 1.0f);   // the cube casts
  EXPECT_EQ(At(depth, 64, 16)[1], 1.0f);   // the pane casts (it has a name)
  EXPECT_EQ(At(depth, 112, 64)[1], 0.0f);  // the unnamed cube does not
  EXPECT_EQ(At(depth, 10, 110)[1], 0.0f);
  // Depth z / w of the cube's front face (view distance 9, near 1, far 200).
  const float expected = (200.0f / 199.0f) * (1.0f - 1.0f / 9.0f);
  EXPECT_NEAR(At(depth, 76, 64)[0], expected, 1e-4f);
  EXPECT_LT(At(depth, 64, 64)[0], expected);  // the pane is nearer
}

TEST_F(SceneRender, AnObjectWithoutBuffersIsSkipped) {
  Scene* scene = Load(FlatScene());
  ASSERT_NE(scene, nullptr);
  scene->Update();
  PolyObject* cube = nullptr;
  for (auto& o : scene->polyobjects)
    if (o->name == L"cube") cube = o.get();
  ASSERT_NE(cube, nullptr);
  cube->vertexBuffer->Release();
  cube->vertexBuffer = nullptr;
  const FLOAT black[4] = {0, 0, 0, 1};
  Begin(sceneTarget, black);
  Draw(*scene, false, false);
  ExpectPixel(At(Read(sceneTarget), 76, 64), 0.0f, 0.0f, 0.0f, "cube without a vertex buffer");
}

}  // namespace

namespace {

TEST_F(SceneRender, TextureNamesFromAFileStayInsideTheDataFolder) {
  // A real picture outside data/: the path rule refuses the name, so it fails
  // like a missing picture, with the texture's message and then the section's.
  c4e::SceneDocument doc = FlatScene();
  doc.materials[0].hasTexture = true;
  doc.materials[0].textureFile = "..\\tests\\scene\\reference\\lit_shaded.png";
  const int before = platform::LastMessage().count;
  EXPECT_EQ(Load(doc), nullptr);
  EXPECT_EQ(platform::LastMessage().count, before + 2);
  EXPECT_EQ(platform::LastMessage().text, L"materials");
  EXPECT_TRUE(library.scenes.empty());
  EXPECT_TRUE(textureCache.textures.empty());
}

TEST_F(SceneRender, MaterialsNamingOnePictureShareItsView) {
  const std::vector<std::uint8_t> rgb(4 * 4 * 3, 200);
  ASSERT_TRUE(WriteRgbPng(folder.PathOf("shared.png"), 4, 4, rgb));
  c4e::SceneDocument doc = FlatScene();
  for (int i : {0, 2}) {
    doc.materials[static_cast<std::size_t>(i)].hasTexture = true;
    doc.materials[static_cast<std::size_t>(i)].textureFile = folder.DataName("shared.png");
  }
  Scene* scene = Load(doc);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(textureCache.textures.size(), 1u);
  EXPECT_NE(scene->materials[0]->colorTexture, nullptr);
  EXPECT_EQ(scene->materials[0]->colorTexture, scene->materials[2]->colorTexture);
}

}  // namespace
