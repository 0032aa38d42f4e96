// The show's glow composite with its 64 blur passes on the device and on the
// CPU: the same picture within a level, and the shared random sequence left
// where the device's draws leave it, so every later effect is the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "platform/crt/Rand.h"
#include "platform/d3d11/D3D11DrawSkip.h"
#include "platform/win32/Clock.h"
#include "tests/demo/HeadlessShow.h"
#include "support/SmallShow.h"

namespace {

class GlowComposite : public HeadlessShow {
 protected:
  void SetUp() override {
    HeadlessShow::SetUp();
    folder = std::make_unique<ShowFolder>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(folder->ready()) << folder->error();
    ASSERT_TRUE(Start(320, 180));
  }
  void TearDown() override {
    unsetenv("TESSARY_BLUR_PASSES");
    HeadlessShow::TearDown();
    folder.reset();
  }
  bool StepTo(std::int64_t ms) {
    platform::SetVirtualClockMicroseconds(ms * 1000);
    timer.Frame();
    return demo.Frame();
  }

  struct Result {
    RgbImage picture;
    std::vector<int> nextRandom;
  };
  // The composite of what sceneTexture holds, with the passes on `where`,
  // from a fixed point of the random sequence.
  Result Composite(const char* where) {
    setenv("TESSARY_BLUR_PASSES", where, 1);
    crt::srand(4242);
    demo.BlurComposite();
    Result r;
    r.picture = BackBuffer();
    for (int i = 0; i < 8; ++i) r.nextRandom.push_back(crt::rand());
    return r;
  }

  std::unique_ptr<ShowFolder> folder;
};

TEST_F(GlowComposite, CpuPassesDrawTheDevicesPictureAndDrawTheSameNumbers) {
  // Section 1 with its glow, a few seconds in, so sceneTexture holds the planet.
  for (std::int64_t t = 2000; t <= 6000; t += 1000) ASSERT_TRUE(StepTo(t));
  const Result gpu = Composite("gpu");
  const Result cpu = Composite("cpu");
  EXPECT_EQ(cpu.nextRandom, gpu.nextRandom);
  ASSERT_EQ(cpu.picture.rgb.size(), gpu.picture.rgb.size());
  ASSERT_FALSE(gpu.picture.rgb.empty());
  int largest = 0, differing = 0;
  for (size_t i = 0; i < gpu.picture.rgb.size(); ++i) {
    const int d = std::abs(int(cpu.picture.rgb[i]) - int(gpu.picture.rgb[i]));
    largest = std::max(largest, d);
    differing += d != 0;
  }
  EXPECT_LE(largest, 1) << differing << " channels differ";
  EXPECT_GT(MeanLevel(gpu.picture), 2.0);  // a picture, not a black frame

  // While draws are skipped (a seek) the CPU passes are not computed, but the
  // numbers are drawn all the same.
  d3d11::SetDrawsSkipped(demo.graphicsDevice->context, true);
  const Result gpuSkipped = Composite("gpu");
  const Result cpuSkipped = Composite("cpu");
  d3d11::SetDrawsSkipped(demo.graphicsDevice->context, false);
  EXPECT_EQ(cpuSkipped.nextRandom, gpuSkipped.nextRandom);
  EXPECT_EQ(cpuSkipped.nextRandom, gpu.nextRandom);

  // Whole frames too: the next frame after either composite is the same.
  crt::srand(99);
  setenv("TESSARY_BLUR_PASSES", "gpu", 1);
  ASSERT_TRUE(StepTo(7000));
  const int afterGpu = crt::rand();
  crt::srand(99);
  setenv("TESSARY_BLUR_PASSES", "cpu", 1);
  ASSERT_TRUE(StepTo(7000));
  EXPECT_EQ(crt::rand(), afterGpu);
}

}  // namespace
