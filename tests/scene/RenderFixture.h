// The scene rig as a test fixture: the targets 128 x 128, the device's
// projection, and the scenes written into the test's data folder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "scene/C4eWriter.h"
#include "support/SceneRig.h"
#include "tests/scene/DataFolder.h"

using Pixel = FloatPixel;

// Float pixels as 8-bit RGB, each channel clamped to 0..1.
inline std::vector<std::uint8_t> ToRgb8(const std::vector<Pixel>& pixels) { return Rgb8FromFloat(pixels); }

// An 8-bit RGB picture as a PNG file.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
// The same with an alpha channel (RGBA, 4 bytes a pixel).
bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

class SceneRenderFixture : public testing::Test, protected SceneRig {
 protected:
  static constexpr int kSize = 128;

  void SetUp() override;

  // Writes the scene into the test's data folder and loads it.
  Scene* Load(const c4e::SceneDocument& doc, const std::string& file = "scene.c4e");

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
  D3DXMATRIX projection;
  bool ready = false;
};
