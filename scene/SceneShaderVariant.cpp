/*
 * Reduces a draw's material, lights and shadow flag to the few values that select shader code,
 * then spells them as macros. ChoiceFor folds inputs that the shader treats alike into one value,
 * so that equal-looking draws compare equal and share a build. MacrosFor turns the result into
 * compile-time text.
 */
#include "scene/SceneShaderVariant.h"

#include <algorithm>
#include <cmath>

namespace {

// The mixes the shader tells apart; it blends every other code as normal.
std::int32_t MixOf(std::int32_t mode) { return mode == 0 || mode == 2 || mode == 3 || mode == 4 ? mode : 1; }

// The shader rounds the light's type as the block holds it (a float).
std::int32_t KindOf(std::int32_t lightType) {
  const float t = static_cast<float>(lightType);
  // The range test comes before the conversion: type 2 stays 2, while 7 and -5 both become -1.
  return t >= 0.0f && t <= 3.0f ? static_cast<std::int32_t>(std::lround(t)) : -1;
}

}  // namespace

SceneShaderChoice ChoiceFor(const Material& material, const std::vector<std::unique_ptr<SceneLight>>& lights,
                            bool shadowsEnabled) {
  SceneShaderChoice c;
  c.texture = material.hasTexture;
  // Without a texture the mix has no effect, so untextured materials with modes 0 and 3 get the
  // same choice.
  c.mixMode = material.hasTexture ? MixOf(material.textureMixMode) : 1;
  c.specular = material.hasSpecular;
  c.normalMap = material.hasNormalMap;
  c.transparent = material.isTransparent;
  c.luminance = material.hasLuminance;
  c.environmentMap = material.hasEnvironmentMap;
  c.reflection = material.hasReflection;
  c.shadows = shadowsEnabled;
  c.lightCount = static_cast<std::int32_t>(std::min<std::size_t>(lights.size(), kSceneShaderMaxLights));
  // Equality compares all eight entries, so unused ones need a fixed value. Lights of types 0 and
  // 3 give 0, 3 and six times -1.
  c.lightTypes.fill(-1);
  for (std::int32_t i = 0; i < c.lightCount; ++i) c.lightTypes[i] = KindOf(lights[i]->lightType);
  return c;
}

std::vector<std::pair<std::string, std::string>> MacrosFor(const SceneShaderChoice& c) {
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  std::vector<std::pair<std::string, std::string>> m = {
      {"SCENE_VARIANT", "1"},
      {"SCENE_HAS_TEXTURE", flag(c.texture)},
      {"SCENE_MIX_MODE", std::to_string(c.mixMode)},
      {"SCENE_HAS_SPECULAR", flag(c.specular)},
      {"SCENE_HAS_NORMAL_MAP", flag(c.normalMap)},
      {"SCENE_IS_TRANSPARENT", flag(c.transparent)},
      {"SCENE_HAS_LUMINANCE", flag(c.luminance)},
      {"SCENE_HAS_ENVIRONMENT_MAP", flag(c.environmentMap)},
      {"SCENE_HAS_REFLECTION", flag(c.reflection)},
      {"SCENE_SHADOWS", flag(c.shadows)},
      {"SCENE_LIGHT_COUNT", std::to_string(c.lightCount)},
  };
  // All eight names are defined whatever the light count, with -1 for the unused ones.
  for (int i = 0; i < kSceneShaderMaxLights; ++i)
    m.emplace_back("SCENE_LIGHT_TYPE" + std::to_string(i), std::to_string(c.lightTypes[static_cast<size_t>(i)]));
  return m;
}
