// What the scene shader's pixel blocks carry for a material and a light list.
#include <gtest/gtest.h>

#include <limits>

#include "scene/SceneShader.h"

namespace {

// Fields left at their defaults are checked as well: the normal map, luminance and environment map
// flags must come out as 0, while each bool set here must arrive as the number 1.
TEST(SceneShaderBlocks, MaterialBlockFromTheMaterial) {
  Material m;
  m.brightness = 1.25f;
  m.hasTexture = true;
  m.textureMixMode = 3;
  m.textureMixStrength = 0.5f;
  m.hasSpecular = true;
  // The 0.9 in w is a marker: the block must carry only the three colour components and put 0
  // there.
  m.specularColor = D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0.9f);
  m.specularStrength = 0.7f;
  m.specularWidth = 0.25f;
  m.isTransparent = true;
  m.transparency = 0.4f;
  m.hasReflection = true;
  const MaterialBlock b = SceneShader::MakeMaterialBlock(m);
  EXPECT_EQ(b.brightness, 1.25f);
  EXPECT_EQ(b.hasTexture, 1u);
  EXPECT_EQ(b.textureMixMode, 3);
  EXPECT_EQ(b.textureMixStrength, 0.5f);
  EXPECT_EQ(b.specularColor, D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0.0f));
  EXPECT_EQ(b.hasSpecular, 1u);
  EXPECT_EQ(b.specularStrength, 0.7f);
  EXPECT_FLOAT_EQ(b.specularWidthTerm, 75.0f);
  EXPECT_EQ(b.hasNormalMap, 0u);
  EXPECT_EQ(b.isTransparent, 1u);
  // Opacity is the complement of transparency, 1 - 0.4 = 0.6. The subtraction may round, so the
  // comparison allows a few units in the last place where the copied fields are compared exactly.
  EXPECT_FLOAT_EQ(b.opacity, 0.6f);
  EXPECT_EQ(b.hasLuminance, 0u);
  EXPECT_EQ(b.hasEnvironmentMap, 0u);
  EXPECT_EQ(b.hasReflection, 1u);
  EXPECT_EQ(b.zero[0], 0.0f);
}

// Position and intensity depend on the index, so an entry written to the wrong slot shows up; the
// types cycle through 0, 1 and 2.
TEST(SceneShaderBlocks, EightLightsFillEveryEntry) {
  std::vector<std::unique_ptr<SceneLight>> lights;
  for (int i = 0; i < 8; ++i) {
    auto l = std::make_unique<SceneLight>();
    l->lightType = i % 3;
    l->position = D3DXVECTOR3(static_cast<float>(i), 1, 2);
    l->color = D3DXVECTOR4(0.5f, 0.25f, 1.0f, 0.0f);
    l->intensity = 2.0f + static_cast<float>(i);
    l->direction = D3DXVECTOR3(0, -1, 0);
    l->lightParamA = 0.3f;
    l->lightParamB = 0.05f;
    lights.push_back(std::move(l));
  }
  SceneEnvironment environment;
  // The 0.5 in w must not get through: the block's environment colour has w = 1 whatever the scene
  // holds.
  environment.environmentColor = D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0.5f);
  environment.environmentStrength = 0.8f;
  const LightingBlock b = SceneShader::MakeLightingBlock(environment, lights, true);
  EXPECT_EQ(b.environmentColor, D3DXVECTOR4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(b.environmentStrength, 0.8f);
  EXPECT_EQ(b.lightCount, 8);
  for (int i = 0; i < 8; ++i) {
    // An element of a constant buffer array takes a full 16-byte register, so a single number per
    // light travels in the w of a vector with the rest zero. Light 5 has type 5 % 3 = 2 and gives
    // (0, 0, 0, 2).
    EXPECT_EQ(b.lightTypes[i], D3DXVECTOR4(0, 0, 0, static_cast<float>(i % 3)));
    EXPECT_EQ(b.lightPositions[i], D3DXVECTOR4(static_cast<float>(i), 1, 2, 0));
    EXPECT_EQ(b.lightColors[i], D3DXVECTOR4(0.5f, 0.25f, 1.0f, 0.0f));
    EXPECT_EQ(b.lightIntensities[i], D3DXVECTOR4(0, 0, 0, 2.0f + static_cast<float>(i)));
    EXPECT_EQ(b.lightDirections[i], D3DXVECTOR4(0, -1, 0, 0));
    EXPECT_EQ(b.lightAttenuations[i], D3DXVECTOR4(1.0f, 0.001f, 0.001f, 0.3f));
    EXPECT_FLOAT_EQ(b.lightExtras[i].w, 0.5f);
  }
  EXPECT_EQ(b.shadowsEnabled, 1u);
  EXPECT_EQ(SceneShader::MakeLightingBlock(environment, lights, false).shadowsEnabled, 0u);
}

// NaN and both infinities are covered. The width is replaced after or before its conversion, but
// the resulting term must be a plain 0.
TEST(SceneShaderBlocks, NonFiniteFileValuesReachTheShaderAsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  Material m;
  m.brightness = std::numeric_limits<float>::quiet_NaN();
  m.specularWidth = -inf;
  const MaterialBlock b = SceneShader::MakeMaterialBlock(m);
  EXPECT_EQ(b.brightness, 0.0f);
  EXPECT_EQ(b.specularWidthTerm, 0.0f);
  std::vector<std::unique_ptr<SceneLight>> lights;
  lights.push_back(std::make_unique<SceneLight>());
  lights[0]->intensity = inf;
  const LightingBlock l = SceneShader::MakeLightingBlock(SceneEnvironment{}, lights, false);
  EXPECT_EQ(l.lightIntensities[0].w, 0.0f);
  // A light whose intensity was replaced by 0 keeps its place in the list and is still counted.
  EXPECT_EQ(l.lightCount, 1);
}

}  // namespace
