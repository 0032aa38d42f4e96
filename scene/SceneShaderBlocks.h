// The four constant buffers of the scene shader, byte for byte as
// data/c4e_VS.hlsl and data/c4e_PS.hlsl declare them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

constexpr int kSceneShaderMaxLights = 8;

// Vertex shader b0; every matrix transposed.
struct SceneMatrices {
  D3DXMATRIX world;
  D3DXMATRIX view;
  D3DXMATRIX projection;
  D3DXMATRIX lightView;
  D3DXMATRIX lightProjection;
};

// Vertex shader b1.
struct CameraBlock {
  D3DXVECTOR3 position;
  float zero = 0.0f;
};

// Pixel shader b0. Flags are 32-bit 0 or 1.
struct MaterialBlock {
  float brightness;
  std::uint32_t hasTexture;
  std::int32_t textureMixMode;
  float textureMixStrength;
  D3DXVECTOR4 specularColor;  // (r, g, b, 0)
  std::uint32_t hasSpecular;
  float specularStrength;
  float specularWidthTerm;  // 100 x (1 - specularWidth)
  std::uint32_t hasNormalMap;
  std::uint32_t isTransparent;
  float opacity;  // 1 - transparency
  std::uint32_t hasLuminance;
  std::uint32_t hasEnvironmentMap;
  std::uint32_t hasReflection;
  float zero[3];
};

// Pixel shader b1; entry i of each array describes light i.
struct LightingBlock {
  D3DXVECTOR4 environmentColor;  // (r, g, b, 1)
  float environmentStrength;
  float zero0[3];
  std::int32_t lightCount;
  std::int32_t zero1[3];
  D3DXVECTOR4 lightTypes[kSceneShaderMaxLights];         // (0, 0, 0, type)
  D3DXVECTOR4 lightPositions[kSceneShaderMaxLights];     // (x, y, z, 0)
  D3DXVECTOR4 lightColors[kSceneShaderMaxLights];        // (r, g, b, 0)
  D3DXVECTOR4 lightIntensities[kSceneShaderMaxLights];   // (0, 0, 0, intensity)
  D3DXVECTOR4 lightDirections[kSceneShaderMaxLights];    // (x, y, z, 0)
  D3DXVECTOR4 lightAttenuations[kSceneShaderMaxLights];  // (1, 0.001, 0.001, paramA)
  D3DXVECTOR4 lightExtras[kSceneShaderMaxLights];        // (0, 0, 0, 10 x paramB)
  std::uint32_t shadowsEnabled;
  std::uint32_t zero2[3];
};

static_assert(sizeof(SceneMatrices) == 320 && sizeof(CameraBlock) == 16);
static_assert(sizeof(MaterialBlock) == 80 && offsetof(MaterialBlock, specularColor) == 16 &&
              offsetof(MaterialBlock, opacity) == 52 && offsetof(MaterialBlock, hasReflection) == 64);
static_assert(sizeof(LightingBlock) == 960 && offsetof(LightingBlock, lightCount) == 32 &&
              offsetof(LightingBlock, lightTypes) == 48 && offsetof(LightingBlock, lightPositions) == 176 &&
              offsetof(LightingBlock, lightColors) == 304 && offsetof(LightingBlock, lightIntensities) == 432 &&
              offsetof(LightingBlock, lightDirections) == 560 && offsetof(LightingBlock, lightAttenuations) == 688 &&
              offsetof(LightingBlock, lightExtras) == 816 && offsetof(LightingBlock, shadowsEnabled) == 944);
