// The glow's blur passes on the CPU against the post-process shader's modes 9
// and 10 drawn on the device, the choice of where they run, and the same
// picture from any number of workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/CpuBlur.h"
#include "gfx/CpuBlurPasses.h"
#include "tests/postprocess/PostProcessFixture.h"

namespace {

int Level(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

class CpuBlur : public PostProcessFixture {
 protected:
  // `rounds` x (9, 9, 10, 10) ping-pong passes on the device, ending in `a`.
  std::vector<float> DevicePasses(const std::vector<float>& texels, int width, int height, int rounds) {
    RenderTexture& a = Texture(width, height);
    RenderTexture& b = Texture(width, height);
    Fill(a, texels);
    PostProcessRecord record{};
    record.textured = 1;
    for (int r = 0; r < rounds; ++r) {
      for (std::int32_t mode : {9, 10}) {
        record.mode = mode;
        Draw(b, a.shaderResourceView, record);
        Draw(a, b.shaderResourceView, record);
      }
    }
    return Read(a);
  }
};

struct BlurSize {
  int width, height, rounds;
};

TEST_F(CpuBlur, MatchesTheDevicePassesWithinALevel) {
  // The glow's quarter of 1280 x 720 with all 64 passes; odd sizes with edges
  // close together; one round alone, where any tap out of place shows.
  for (const BlurSize s : {BlurSize{320, 180, 16}, BlurSize{37, 23, 16}, BlurSize{9, 5, 4}, BlurSize{61, 37, 1}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << ", " << s.rounds << " rounds");
    const std::vector<float> source = Pattern(s.width, s.height);
    const std::vector<float> gpu = DevicePasses(source, s.width, s.height, s.rounds);
    std::vector<float> cpu = source;
    RunBlurRounds(cpu, s.width, s.height, s.rounds, 4);
    ASSERT_EQ(cpu.size(), gpu.size());
    float largest = 0.0f;
    int levelsApart = 0;
    for (size_t i = 0; i < cpu.size(); ++i) {
      largest = std::max(largest, std::fabs(cpu[i] - gpu[i]));
      levelsApart = std::max(levelsApart, std::abs(Level(cpu[i]) - Level(gpu[i])));
    }
    EXPECT_LE(levelsApart, 1);
    // Only rounding apart: a wrong weight, tap or edge rule is far more.
    EXPECT_LT(largest, 2e-4f);
    // And the blur did blur: the picture moved.
    float moved = 0.0f;
    for (size_t i = 0; i < cpu.size(); ++i) moved = std::max(moved, std::fabs(cpu[i] - source[i]));
    EXPECT_GT(moved, 0.1f);
  }
}

// The blur made once for a render texture, as the show makes it for the glow:
// frame after frame it reads the texture's picture of that frame (nothing
// kept from the last one) and writes back the rounds of it.
TEST_F(CpuBlur, MadeOnceBlursEachFrameOfItsTarget) {
  const int width = 61, height = 37;
  RenderTexture& glow = Texture(width, height);
  ::CpuBlur blur;
  ASSERT_TRUE(blur.Initialize(device, glow, 16, 4));
  std::vector<float> frame = Pattern(width, height);
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(testing::Message() << "frame " << f);
    for (float& v : frame) v = v * 0.5f + 0.1f * static_cast<float>(f);  // another picture each frame
    Fill(glow, frame);
    ASSERT_TRUE(blur.Run(context, glow));
    std::vector<float> expected = frame;
    RunBlurRounds(expected, width, height, 16, 1);
    EXPECT_EQ(Read(glow), expected);
  }
  // Another texture's size is refused and left alone.
  RenderTexture& other = Texture(width + 1, height);
  const std::vector<float> otherTexels = Pattern(width + 1, height);
  Fill(other, otherTexels);
  EXPECT_FALSE(blur.Run(context, other));
  EXPECT_EQ(Read(other), otherTexels);
}

TEST(CpuBlurPasses, AnyNumberOfWorkersGivesTheSameTexels) {
  const int width = 83, height = 41;
  std::vector<float> source(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<float>((i * 2654435761u) % 1000) / 700.0f;
  std::vector<float> one = source;
  RunBlurRounds(one, width, height, 16, 1);
  for (int threads : {2, 3, 7, 8, 64}) {
    std::vector<float> many = source;
    RunBlurRounds(many, width, height, 16, threads);
    EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(float)), 0) << threads << " workers";
  }
  // In a one-pixel picture every tap is the pixel: each pass scales it by the
  // weights' sum, which is just short of 1 (0.9999998), as on the device.
  std::vector<float> dot = {0.5f, 0.25f, 1.0f, 1.0f};
  RunBlurRounds(dot, 1, 1, 16, 4);
  const double kept = std::pow(0.2270270 + 2.0 * (0.1945946 + 0.1216216 + 0.0540540 + 0.0162162), 64);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(dot[c], (c == 0 ? 0.5 : c == 1 ? 0.25 : 1.0) * kept, 4e-6) << c;
}

TEST(CpuBlurPasses, WrongSizesLeaveTheTexelsAlone) {
  std::vector<float> texels(4 * 4 * 4, 0.5f);
  texels[0] = 3.0f;
  const std::vector<float> before = texels;
  RunBlurRounds(texels, 4, 3, 16, 2);  // too many texels for 4 x 3
  RunBlurRounds(texels, 0, 4, 16, 2);
  RunBlurRounds(texels, 4, 4, 0, 2);
  EXPECT_EQ(texels, before);
}

struct AdapterCase {
  const char* description;
  bool software;
};

TEST(CpuBlurPasses, SoftwareAdaptersAreKnownByName) {
  const AdapterCase cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"SwiftShader Device (Subzero)", true},
      {"Microsoft Basic Render Driver (WARP)", true},
      {"AMD Radeon RX 6800 (radeonsi, navi21, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce RTX 3080/PCIe/SSE2", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", false},
  };
  for (const AdapterCase& c : cases) EXPECT_EQ(IsSoftwareAdapter(c.description), c.software) << c.description;
  EXPECT_FALSE(IsSoftwareAdapter(nullptr));
}

TEST(CpuBlurPasses, TheChoiceCanBeForcedEitherWay) {
  const char* software = "llvmpipe (LLVM 15.0.6, 256 bits)";
  const char* hardware = "AMD Radeon RX 6800 (radeonsi, navi21)";
  EXPECT_TRUE(BlurPassesOnCpu(BlurPassDevice::Auto, software));
  EXPECT_FALSE(BlurPassesOnCpu(BlurPassDevice::Auto, hardware));
  EXPECT_FALSE(BlurPassesOnCpu(BlurPassDevice::Gpu, software));
  EXPECT_TRUE(BlurPassesOnCpu(BlurPassDevice::Cpu, hardware));

  struct EnvCase {
    const char* value;
    BlurPassDevice device;
  };
  for (const EnvCase c : {EnvCase{"cpu", BlurPassDevice::Cpu}, EnvCase{"gpu", BlurPassDevice::Gpu},
                          EnvCase{"", BlurPassDevice::Auto}, EnvCase{"GPU please", BlurPassDevice::Auto}}) {
    setenv("TESSARY_BLUR_PASSES", c.value, 1);
    EXPECT_EQ(BlurPassDeviceFromEnvironment(), c.device) << c.value;
  }
  unsetenv("TESSARY_BLUR_PASSES");
  EXPECT_EQ(BlurPassDeviceFromEnvironment(), BlurPassDevice::Auto);
}

}  // namespace
