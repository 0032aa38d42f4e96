// What one build of the scene pixel shader fixes at compile time: the
// material's maps and texture mix, the kinds of the scene's lights, and
// whether the first light casts shadows (the SCENE_VARIANT macros of
// data/c4e_PS.hlsl). Draws with equal choices share one build.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/Material.h"
#include "scene/SceneLight.h"
#include "scene/SceneShaderBlocks.h"

struct SceneShaderChoice {
  bool texture = false;
  std::int32_t mixMode = 1;  // 0, 2, 3, 4, or 1 for every other mix (and without a texture)
  bool specular = false;
  bool normalMap = false;
  bool transparent = false;
  bool luminance = false;
  bool environmentMap = false;
  bool reflection = false;
  bool shadows = false;
  std::int32_t lightCount = 0;  // at most kSceneShaderMaxLights
  std::array<std::int32_t, kSceneShaderMaxLights> lightTypes{};  // 0 to 3; -1 lights nothing

  bool operator==(const SceneShaderChoice&) const = default;
};

// The choices of a draw, as the shader would read them from the blocks that
// SceneShader::Render writes.
SceneShaderChoice ChoiceFor(const Material& material, const std::vector<std::unique_ptr<SceneLight>>& lights,
                            bool shadowsEnabled);

// The macro names and values that fix `choice` (SCENE_VARIANT first).
std::vector<std::pair<std::string, std::string>> MacrosFor(const SceneShaderChoice& choice);
