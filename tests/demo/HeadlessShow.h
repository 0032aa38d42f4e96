// A DemoGraphics on a headless window with the virtual clock, for the tests
// that run the show's set-up, frames and teardown on the real device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/KeyState.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "support/HeadlessWindow.h"
#include "tools/capture/PngFile.h"

class HeadlessShow : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window at the size and runs DemoGraphics::Initialize.
  bool Start(int width, int height);
  // One frame at show time `ms`.
  bool FrameAt(std::int64_t ms);
  // The back buffer as it stands.
  RgbImage BackBuffer();

  HeadlessWindow headless;
  Timer timer;
  KeyState keys;
  DemoGraphics demo;
};

// Mean of all channels, 0 to 255.
double MeanLevel(const RgbImage& image);
// Largest channel value.
int MaxLevel(const RgbImage& image);
