// The generated scenes of data/ loaded through the show's SceneLibrary on a
// headless device, with the texture cache the materials load into.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/SceneRig.h"

class GeneratedScenes : public testing::Test, protected SceneRig {
 protected:
  void SetUp() override { ASSERT_TRUE(ok()) << error(); }
  // The scene as the show loads it; null (with a test failure) if it does not.
  Scene* Load(const std::string& file);
};
