// A surface description of a c4e scene. Texture views belong to the texture
// cache: a material never releases them, and materials naming the same file
// share one view.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx/D3DXMath.h"
#include "platform/d3d11/D3D11.h"

struct Material {
  std::int32_t number = 0;
  std::wstring name;

  bool hasColor = false;  // colorChannel
  D3DXVECTOR4 color;      // alpha always 0
  float brightness = 0.0f;
  bool hasTexture = false;
  std::wstring textureFile;
  std::int32_t textureMixMode = 0;
  float textureMixStrength = 0.0f;
  ID3D11ShaderResourceView* colorTexture = nullptr;

  bool hasSpecular = false;  // specularChannel
  D3DXVECTOR4 specularColor;  // alpha 0
  float specularStrength = 0.0f;
  float specularWidth = 0.0f;

  bool hasNormalMap = false;  // normalChannel
  std::wstring normalFile;
  ID3D11ShaderResourceView* normalTexture = nullptr;

  bool isTransparent = false;  // transparencyChannel
  float transparency = 0.0f;

  bool hasLuminance = false;  // luminanceChannel
  std::wstring luminanceFile;
  ID3D11ShaderResourceView* luminanceTexture = nullptr;

  bool hasEnvironmentMap = false;  // environmentChannel
  std::wstring environmentFile;
  ID3D11ShaderResourceView* environmentTexture = nullptr;

  bool hasReflection = false;  // reflectionChannel
  std::wstring reflectionFile;  // already rewritten to the .dds name
  ID3D11ShaderResourceView* reflectionTexture = nullptr;  // cube view
};
