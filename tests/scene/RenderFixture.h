// A headless device with everything a scene render needs: render states, the
// scene and depth wrappers, the texture cache, a float colour target with a
// depth buffer, and read-back of the target.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/DepthShader.h"
#include "gfx/RenderStateManager.h"
#include "gfx/RenderTexture.h"
#include "gfx/TextureCache.h"
#include "scene/C4eWriter.h"
#include "scene/SceneLibrary.h"
#include "scene/SceneShader.h"
#include "tests/scene/DataFolder.h"

using Pixel = std::array<float, 4>;

// Float pixels as 8-bit RGB, each channel clamped to 0..1.
std::vector<std::uint8_t> ToRgb8(const std::vector<Pixel>& pixels);

// An 8-bit RGB picture as a PNG file.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
// The same with an alpha channel (RGBA, 4 bytes a pixel).
bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

class SceneRenderFixture : public testing::Test {
 protected:
  static constexpr int kSize = 128;

  void SetUp() override;
  void TearDown() override;

  // Writes the scene into the test's data folder and loads it.
  Scene* Load(const c4e::SceneDocument& doc, const std::string& file = "scene.c4e");

  // Binds `target`, clears it to `clear` and the depth buffer to 1.
  void Begin(RenderTexture& target, const FLOAT clear[4]);
  // Renders the scene as the sections do (the device's projection).
  void Draw(Scene& scene, bool depthOnly, bool shadowsEnabled);
  std::vector<Pixel> Read(const RenderTexture& target);
  // The shaded picture of `scene` (over opaque black, the shadow map as it
  // is) drawn by the run-time scene shader and by the builds made for it,
  // bit for bit the same; the builds are dropped again.
  void ExpectVariantsDrawTheSame(Scene& scene, bool shadowsEnabled);
  Pixel At(const std::vector<Pixel>& pixels, int x, int y) const { return pixels[y * kSize + x]; }
  // The picture as an 8-bit PNG (tone: clamp to 0..1).
  bool SavePng(const std::vector<Pixel>& pixels, const std::string& path) const;

  TestDataFolder folder;
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  RenderStateManager renderStates;
  SceneShader sceneShader;
  DepthShader depthShader;
  TextureCache textureCache;
  SceneLibrary library;
  RenderTexture sceneTarget;
  RenderTexture shadowTarget;
  ID3D11Texture2D* depthTexture = nullptr;
  ID3D11DepthStencilView* depthView = nullptr;
  ID3D11Texture2D* staging = nullptr;
  D3DXMATRIX projection;
  bool ready = false;
};
