/*
 * Runs the show one chosen millisecond at a time: Start sets it up on a headless window, FrameAt
 * draws at the given time, and BackBuffer reads the pixels back for the level helpers.
 */
#include "tests/demo/HeadlessShow.h"

#include "gfx/GraphicsDevice.h"
#include "platform/win32/Clock.h"
#include "tools/capture/BackBufferReader.h"

void HeadlessShow::SetUp() {
  platform::SetVirtualClockMicroseconds(0);
  timer.Initialize();
}

void HeadlessShow::TearDown() {
  // The show goes first, while the window it draws to still exists.
  demo.Shutdown();
  headless.Destroy();
  platform::DisableVirtualClock();
}

bool HeadlessShow::Start(int width, int height) {
  HWND window = headless.Create(width, height);
  return demo.Initialize(width, height, false, false, window, &timer, &keys);
}

bool HeadlessShow::FrameAt(std::int64_t ms) {
  timer.elapsedMs = ms;
  return demo.Frame();
}

RgbImage HeadlessShow::BackBuffer() {
  RgbImage image;
  GraphicsDevice* device = demo.graphicsDevice;
  EXPECT_TRUE(ReadBackBuffer(device->swapChain, device->device, device->context, image));
  return image;
}

double MeanLevel(const RgbImage& image) {
  // An empty picture would divide by zero below.
  if (image.rgb.empty()) return 0.0;
  double sum = 0.0;
  for (std::uint8_t v : image.rgb) sum += v;
  return sum / static_cast<double>(image.rgb.size());
}

int MaxLevel(const RgbImage& image) {
  int m = 0;
  for (std::uint8_t v : image.rgb) m = v > m ? v : m;
  return m;
}
