// The generated scenes of data/ loaded through the show's SceneLibrary on a
// headless device, with the texture cache the materials load into.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gfx/TextureCache.h"
#include "scene/SceneLibrary.h"

class GeneratedScenes : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The scene as the show loads it; null (with a test failure) if it does not.
  Scene* Load(const std::string& file);

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  TextureCache textureCache;
  SceneLibrary library;
};
