// The documented material and light model of data/c4e_PS.hlsl, checked value
// by value: a wall facing the camera fills the picture, and the centre pixel
// (the wall point straight ahead, 10 units away) must be what the model at the
// top of the shader says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "scene/SceneShading.h"
#include "tests/scene/RenderFixture.h"
#include "tests/scene/SceneFixtures.h"

namespace {

// The camera and each light aim at this uid, except the spot case that turns its light to another
// target.
constexpr std::uint64_t kWall = 0x10;
// A light type the shader does not know.
constexpr std::int32_t kUnknownLightType = 9;
// Three different channel values, so a swapped channel shows up as a wrong colour. PerChannel
// repeats them as floats, so the two must change together.
const c4e::Vec3 kBase{0.8, 0.6, 0.4};

// 8-bit texel values as the sampler returns them.
float Unorm(int v) { return static_cast<float>(v) / 255.0f; }

// The base document each case starts from. Its only light has no strength, so whatever reaches the
// centre pixel comes from what the case adds. The material must stay first in its list, because
// the tests hand materials[0] to the setup.
c4e::SceneDocument Wall() {
  c4e::SceneDocument doc;
  doc.name = "wall";
  c4e::Material m;
  m.name = "paint";
  m.hasColor = true;
  m.color = kBase;
  m.brightness = 1.0;
  doc.materials.push_back(m);
  c4e::PolyObject wall;
  wall.name = "wall";
  wall.uid = kWall;
  wall.materialName = "paint";
  // The wall reaches 20 units to each side at a distance of 10, which covers 63 degrees off the
  // axis, so it fills the picture for a field of view up to about 126 degrees.
  wall.vertices = {{-20, -20, 0}, {-20, 20, 0}, {20, 20, 0}, {20, -20, 0}};
  wall.faces = {{0, 1, 2}, {0, 2, 3}};
  wall.faceUvs = fixtures::QuadUvs();
  doc.polyobjects.push_back(wall);
  c4e::Camera camera;
  camera.uid = 0x20;
  camera.targetUid = kWall;
  camera.position = {0, 0, -10};
  doc.cameras.push_back(camera);
  c4e::Light none;  // an ambient light of no strength: the scene needs one
  none.uid = 0x30;
  none.targetUid = kWall;
  none.lightType = c4e::kLightAmbient;
  none.intensity = 0.0;
  doc.lights.push_back(none);
  return doc;
}

// The default position is the camera's own. At the centre pixel the light direction, the view
// direction and the wall's normal then lie on one line, so no cosine appears in the expected
// values, and the distance is 10.
c4e::Light Light(std::int32_t type, double intensity, c4e::Vec3 position = {0, 0, -10}) {
  c4e::Light l;
  l.uid = 0x31;
  l.targetUid = kWall;
  l.lightType = type;
  l.color = {1, 1, 1};
  l.intensity = intensity;
  l.position = position;
  return l;
}

// One row of the table. The setup gets the document and a reference to its first material, so it
// may add lights and objects but must not add materials, which could leave that reference
// dangling. The expected colour is the one before blending; the test multiplies it by alpha.
struct ShadeCase {
  std::string name;
  std::function<void(c4e::SceneDocument&, c4e::Material&)> setup;
  std::array<float, 3> expected;
  float alpha = 1.0f;
};

// Solid pictures the cases use: texture (128, 64, 255), luminance (51, 102, 153),
// environment (77, 77, 77).
const int kTex[3] = {128, 64, 255};
const int kLum[3] = {51, 102, 153};

// For cases where white light of total strength k falls on the untextured material.
std::array<float, 3> Scaled(float k) {
  return {static_cast<float>(kBase.x) * k, static_cast<float>(kBase.y) * k, static_cast<float>(kBase.z) * k};
}

// Calls the mix formula once per channel with the material colour c and the texel t, so the
// expected value is computed apart from the shader.
std::array<float, 3> PerChannel(const std::function<float(float c, float t)>& f) {
  const float c[3] = {0.8f, 0.6f, 0.4f};
  return {f(c[0], Unorm(kTex[0])), f(c[1], Unorm(kTex[1])), f(c[2], Unorm(kTex[2]))};
}

// With white at strength 1 the lit result equals the surface colour itself, which lets the mix
// cases compare their formula directly.
void Ambient(c4e::SceneDocument& doc, double strength) {
  doc.environment.color = {1, 1, 1};
  doc.environment.strength = strength;
}

// The strength is passed on as given, even above 1, because one case checks that 7.0 acts like 1.
void Textured(c4e::Material& m, std::int32_t mode, double strength, const TestDataFolder* folder) {
  m.hasTexture = true;
  m.textureFile = folder->DataName("solid.png");
  m.textureMixMode = mode;
  m.textureMixStrength = strength;
}

// The setups keep the folder pointer, so the folder must outlive the returned list, and the
// pictures must be written before a case is loaded. In the mix cases at strength 0.5, multiply
// gives red 0.8 * (1 + (0.502 - 1) * 0.5) = 0.601, screen gives blue 1 - 0.6 * 0.5 = 0.7, and
// subtract takes 0.5 from blue 0.4 and stops at 0.
std::vector<ShadeCase> Cases(const TestDataFolder* folder) {
  const float s = 0.5f;
  std::vector<ShadeCase> cases = {
      {"environment as ambient", [](auto& d, auto&) { Ambient(d, 0.5); }, Scaled(0.5f)},
      {"brightness scales the colour", [](auto& d, auto& m) { Ambient(d, 1.0), m.brightness = 1.5; }, Scaled(1.5f)},
      {"mix 0 multiply", [=](auto& d, auto& m) { Ambient(d, 1.0), Textured(m, 0, s, folder); },
       PerChannel([=](float c, float t) { return c * (1.0f + (t - 1.0f) * s); })},
      {"mix 1 normal", [=](auto& d, auto& m) { Ambient(d, 1.0), Textured(m, 1, s, folder); },
       PerChannel([=](float c, float t) { return c + (t - c) * s; })},
      {"mix 2 add", [=](auto& d, auto& m) { Ambient(d, 1.0), Textured(m, 2, s, folder); },
       PerChannel([=](float c, float t) { return c + t * s; })},
      {"mix 3 screen", [=](auto& d, auto& m) { Ambient(d, 1.0), Textured(m, 3, s, folder); },
       PerChannel([=](float c, float t) { return 1.0f - (1.0f - c) * (1.0f - t * s); })},
      {"mix 4 subtract", [=](auto& d, auto& m) { Ambient(d, 1.0), Textured(m, 4, s, folder); },
       PerChannel([=](float c, float t) { return std::max(c - t * s, 0.0f); })},
      {"other mix codes blend", [=](auto& d, auto& m) { Ambient(d, 1.0), Textured(m, 17, s, folder); },
       PerChannel([=](float c, float t) { return c + (t - c) * s; })},
      {"mix strength clamps to 1", [=](auto& d, auto& m) { Ambient(d, 1.0), Textured(m, 1, 7.0, folder); },
       PerChannel([](float, float t) { return t; })},
      {"distant light", [](auto& d, auto&) { d.lights.push_back(Light(c4e::kLightDistant, 0.5)); }, Scaled(0.5f)},
      {"distant light from behind gives nothing",
       [](auto& d, auto&) { d.lights.push_back(Light(c4e::kLightDistant, 0.5, {0, 0, 10})); }, Scaled(0.0f)},
      {"point light attenuates", [](auto& d, auto&) { d.lights.push_back(Light(c4e::kLightPoint, 1.0)); },
       Scaled(1.0f / 1.11f)},
      {"point light range",
       [](auto& d, auto&) {
         c4e::Light l = Light(c4e::kLightPoint, 1.0);
         // The expected 0.5625 equals (1 - (10 / 20)^2)^2 for the wall point 10 units away, on top
         // of the 1 / 1.11 of the case without a range.
         l.lightParamA = 20.0;
         d.lights.push_back(l);
       },
       Scaled(0.5625f / 1.11f)},
      {"point light out of range",
       [](auto& d, auto&) {
         c4e::Light l = Light(c4e::kLightPoint, 1.0);
         // One unit short of the wall point, so the light must vanish entirely.
         l.lightParamA = 9.0;
         d.lights.push_back(l);
       },
       Scaled(0.0f)},
      {"spot inside its cone", [](auto& d, auto&) { d.lights.push_back(Light(c4e::kLightSpot, 1.0)); },
       Scaled(1.0f / 1.11f)},
      {"spot aimed away",
       [](auto& d, auto&) {
         c4e::PolyObject aim;
         aim.name = "aim";
         // A null object gives the light something to aim at without drawing anything into the
         // picture.
         aim.isNull = true;
         aim.uid = 0x40;
         aim.position = {5, 0, 0};  // 26.6 degrees off the centre pixel
         d.polyobjects.push_back(aim);
         c4e::Light l = Light(c4e::kLightSpot, 1.0);
         // Only the aim changes; the light stays at the camera. The centre point lies about 0.46
         // radians off the new axis, beyond the 0.3 set next.
         l.targetUid = 0x40;
         l.lightParamA = 0.3;
         d.lights.push_back(l);
       },
       Scaled(0.0f)},
      {"ambient light type", [](auto& d, auto&) { d.lights.push_back(Light(c4e::kLightAmbient, 0.25)); },
       Scaled(0.25f)},
      {"unknown light type gives nothing",
       [](auto& d, auto&) { d.lights.push_back(Light(kUnknownLightType, 1.0)); }, Scaled(0.0f)},
      {"specular highlight",
       [](auto& d, auto& m) {
         // Light and eye share a position, so the mirrored ray meets the eye and the highlight is
         // at its peak: the full 0.5 is added and the width does not show in the result. Red
         // becomes 1.3, so the scene target must hold values above 1.
         d.lights.push_back(Light(c4e::kLightDistant, 1.0));
         m.hasSpecular = true;
         m.specularColor = {1, 1, 1};
         m.specularStrength = 0.5;
         m.specularWidth = 0.5;
       },
       {0.8f + 0.5f, 0.6f + 0.5f, 0.4f + 0.5f}},
      {"luminance adds unlit",
       [=](auto&, auto& m) {
         // Nothing lights the wall here, so the expected value is the texel alone, with no trace
         // of the material colour.
         m.hasLuminance = true;
         m.luminanceFile = folder->DataName("glow.png");
       },
       {Unorm(kLum[0]), Unorm(kLum[1]), Unorm(kLum[2])}},
      {"environment map reflects",
       [=](auto&, auto& m) {
         m.hasEnvironmentMap = true;
         m.environmentFile = folder->DataName("grey.png");
       },
       {Unorm(77) * 0.3f, Unorm(77) * 0.3f, Unorm(77) * 0.3f}},
      {"reflection cube reflects",
       [=](auto&, auto& m) {
         // The cube has the same colour on every face, so the result does not depend on the
         // reflected direction.
         m.hasReflection = true;
         m.reflectionFile = folder->DataName("sky.jpg");  // loads sky.dds
         m.hasSpecular = true;
         m.specularStrength = 1.0;
       },
       {Unorm(200) * 0.6f, Unorm(100) * 0.6f, Unorm(50) * 0.6f}},
      {"transparent alpha is the opacity",
       [](auto& d, auto& m) {
         Ambient(d, 1.0);
         m.isTransparent = true;
         // Opacity is 1 - 0.75 = 0.25, so red 0.8 arrives in the picture as 0.2 over black.
         m.transparency = 0.75;
       },
       Scaled(1.0f), 0.25f},
      {"a transparent colour texture's alpha scales the opacity",
       [=](auto& d, auto& m) {
         Ambient(d, 1.0);
         Textured(m, 0, 0.0, folder);  // strength 0: the colour stays the material's
         // Must follow Textured, which sets the file to solid.png. The opacity becomes 0.25 * 128
         // / 255, about 0.125.
         m.textureFile = folder->DataName("veil.png");
         m.isTransparent = true;
         m.transparency = 0.75;
       },
       Scaled(1.0f), 0.25f * Unorm(128)},
      {"shadows on without a shadow pass change nothing",
       [](auto& d, auto&) { d.lights.push_back(Light(c4e::kLightDistant, 0.5)); },
       Scaled(0.5f)},
  };
  return cases;
}

// A 2 x 2 RGBA8 cube map, every face one colour.
void WriteCube(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // The DDS magic takes 4 bytes and the header 124; fields not set below stay zero.
  std::vector<std::uint8_t> bytes(128, 0);
  const auto put = [&bytes](std::size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
  put(0, 0x20534444), put(4, 124), put(8, 0x1007), put(12, 2), put(16, 2), put(28, 1);
  // The channel masks put red in the lowest byte, matching the r, g, b, alpha order in which the
  // texels are appended.
  put(76, 32), put(80, 0x41), put(88, 32), put(92, 0xFF), put(96, 0xFF00), put(100, 0xFF0000),
      put(104, 0xFF000000u);
  // Marks the file as a cube map with all six faces present, so the data must hold six faces of 4
  // texels, 96 bytes.
  put(108, 0x1008), put(112, 0xFE00);
  for (int texel = 0; texel < 6 * 4; ++texel) bytes.insert(bytes.end(), {r, g, b, 255});
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// With all 16 texels alike, neither filtering nor the wall's texture coordinates can change the
// sampled value.
void WriteSolid(const std::string& path, const int rgb[3]) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) pixels.push_back(static_cast<std::uint8_t>(rgb[c]));
  WriteRgbPng(path, 4, 4, pixels);
}

class ShadingModel : public SceneRenderFixture {
 protected:
  // The pictures the cases' materials name.
  void WriteCasePictures() {
    WriteSolid(folder.PathOf("solid.png"), kTex);
    WriteSolid(folder.PathOf("glow.png"), kLum);
    const int grey[3] = {77, 77, 77};
    WriteSolid(folder.PathOf("grey.png"), grey);
    WriteCube(folder.PathOf("sky.dds"), 200, 100, 50);
    std::vector<std::uint8_t> veil;
    for (int i = 0; i < 16; ++i) veil.insert(veil.end(), {255, 255, 255, 128});
    WriteRgbaPng(folder.PathOf("veil.png"), 4, 4, veil);
  }
};

TEST_F(ShadingModel, EveryDocumentedTermAtTheCentrePixel) {
  WriteCasePictures();

  int n = 0;
  for (const ShadeCase& c : Cases(&folder)) {
    SCOPED_TRACE(c.name);
    c4e::SceneDocument doc = Wall();
    c.setup(doc, doc.materials[0]);
    Scene* scene = Load(doc, "case" + std::to_string(n++) + ".c4e");
    ASSERT_NE(scene, nullptr);
    scene->Update();
    const FLOAT black[4] = {0, 0, 0, 0};
    const FLOAT noCaster[4] = {0, 0, 0, 1};
    Begin(shadowTarget, noCaster);
    Begin(sceneTarget, black);
    // Searching backwards from position 0 makes this a starts-with test, so renaming the "shadows
    // on" case would silently turn its shadows off. The shadow target was begun but nothing was
    // drawn into it.
    Draw(*scene, false, c.name.rfind("shadows on", 0) == 0);
    const Pixel p = At(Read(sceneTarget), 64, 64);
    const float alphaWeight = c.alpha;  // blended over black
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(p[ch], c.expected[ch] * alphaWeight, 2e-3f) << "channel " << ch;
    // Alpha must arrive as the opacity itself: 0.25, not the 0.0625 that weighting it by itself
    // would give.
    EXPECT_NEAR(p[3], c.alpha, 1e-4f);
  }
}

// Each case once more, the material kind and light set built into the
// shader: the same picture bit for bit.
TEST_F(ShadingModel, EachBuildDrawsExactlyWhatTheRunTimeShaderDraws) {
  WriteCasePictures();

  int n = 0;
  for (const ShadeCase& c : Cases(&folder)) {
    SCOPED_TRACE(c.name);
    c4e::SceneDocument doc = Wall();
    c.setup(doc, doc.materials[0]);
    Scene* scene = Load(doc, "case" + std::to_string(n++) + ".c4e");
    ASSERT_NE(scene, nullptr);
    scene->Update();
    const FLOAT noCaster[4] = {0, 0, 0, 1};
    Begin(shadowTarget, noCaster);
    // Only the shadow target is prepared here, with the same name rule for shadows as in the test
    // above.
    ExpectVariantsDrawTheSame(*scene, c.name.rfind("shadows on", 0) == 0);
  }
}

// Puts infinities and NaNs into material, environment and light at once, and loading must still
// succeed.
TEST_F(ShadingModel, NoInputGivesANonNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  c4e::SceneDocument doc = Wall();
  c4e::Material& m = doc.materials[0];
  m.color = {nan, inf, -inf};
  m.brightness = nan;
  m.hasSpecular = true;
  m.specularColor = {inf, 1, 1};
  m.specularStrength = inf;
  m.specularWidth = 5.0;  // a negative width term
  m.isTransparent = true;
  m.transparency = nan;
  doc.environment.color = {inf, nan, 1};
  doc.environment.strength = inf;
  c4e::Light wild = Light(c4e::kLightSpot, inf);
  wild.lightParamA = nan;
  wild.lightParamB = -inf;
  wild.color = {nan, 1, 1};
  doc.lights.push_back(wild);
  doc.lights.push_back(Light(c4e::kLightPoint, 1.0, {0, 0, 0}));  // on the surface itself
  // A degenerate triangle (all corners at one point) in front of the wall.
  c4e::PolyObject speck = doc.polyobjects[0];
  speck.name = "speck";
  speck.uid = 0x50;
  // The copied faces still index four valid vertices, but their edges have no length, so no normal
  // can be derived from them.
  speck.vertices = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  doc.polyobjects.push_back(speck);
  Scene* scene = Load(doc);
  ASSERT_NE(scene, nullptr);
  scene->Update();
  const FLOAT black[4] = {0, 0, 0, 1};
  Begin(shadowTarget, black);
  // Unlike the other tests, this one really draws the shadow pass, so the wild values go through
  // it before the scene reads its result.
  Draw(*scene, true, true);
  Begin(sceneTarget, black);
  Draw(*scene, false, true);
  // Checks the whole picture, not just the centre, and rejects infinities as well as NaNs.
  for (const Pixel& p : Read(sceneTarget))
    for (float c : p) ASSERT_TRUE(std::isfinite(c));
}

}  // namespace
