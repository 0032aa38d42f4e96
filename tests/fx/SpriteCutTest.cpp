// Sprites cut down to their picture's footprint draw the light the whole
// quads draw: the same effects drawn additively once with the cut quads
// (blend mode 1) and once with whole quads (blend mode 2 over a bound
// additive state), near and far so that many mip levels are sampled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fx/CurveTracer.h"
#include "fx/ParticleSystem.h"
#include "platform/crt/Rand.h"
#include "tests/fx/EffectDrawFixture.h"

namespace fxtest {
namespace {

using Level = std::vector<std::uint8_t>;
constexpr int kSize = 64;

// A 64 x 64 RGBA8 texture from its levels, finest first.
ID3D11ShaderResourceView* MakeTexture(ID3D11Device* device, const std::vector<Level>& levels) {
  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = desc.Height = kSize;
  desc.MipLevels = static_cast<UINT>(levels.size());
  desc.ArraySize = 1;
  desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  desc.SampleDesc.Count = 1;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  std::vector<D3D11_SUBRESOURCE_DATA> data;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    data.push_back({levels[k].data(), static_cast<UINT>((kSize >> k) * 4), 0});
  }
  ID3D11Texture2D* texture = nullptr;
  if (device->CreateTexture2D(&desc, data.data(), &texture) < 0) return nullptr;
  ID3D11ShaderResourceView* view = nullptr;
  device->CreateShaderResourceView(texture, nullptr, &view);
  texture->Release();
  return view;
}

// A small bright spot off the centre of a black square with a full
// box-filtered mip chain, as the show's sprite pictures are.
std::vector<Level> SpotLevels() {
  std::vector<Level> levels;
  Level level(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize - 0.45f, dy = (y + 0.5f) / kSize - 0.55f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const auto v = static_cast<std::uint8_t>(r < 0.2f ? 255.0f * (1.0f - r / 0.2f) : 0.0f);
      std::uint8_t* t = &level[(y * kSize + x) * 4];
      t[0] = v;
      t[1] = static_cast<std::uint8_t>(v / 2);
      t[2] = static_cast<std::uint8_t>(v / 3);
      t[3] = 255;
    }
  }
  levels.push_back(level);
  for (int size = kSize / 2; size >= 1; size /= 2) {
    const Level& above = levels.back();
    Level next(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int c = 0; c < 4; ++c) {
          const int w = size * 2;
          const int sum = above[((2 * y) * w + 2 * x) * 4 + c] + above[((2 * y) * w + 2 * x + 1) * 4 + c] +
                          above[((2 * y + 1) * w + 2 * x) * 4 + c] + above[((2 * y + 1) * w + 2 * x + 1) * 4 + c];
          next[(y * size + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    levels.push_back(next);
  }
  return levels;
}

// Levels whose light reaches farther out the coarser they are: level k is
// lit in a centred square a tenth plus k twelfths of the picture across, so
// each level's box is well inside the next one's. Only a cut that keeps the
// box of the coarser of the two levels a trilinear sample blends draws all
// of their light.
std::vector<Level> GrowingLevels() {
  std::vector<Level> levels;
  for (int k = 0, size = kSize; size >= 1; ++k, size /= 2) {
    Level level(static_cast<std::size_t>(size) * size * 4);
    const float half = std::min(0.5f, 0.05f + static_cast<float>(k) / 24.0f);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size - 0.5f;
        const bool lit = std::abs(u) < half && std::abs(v) < half;
        std::uint8_t* t = &level[(y * size + x) * 4];
        t[0] = lit ? 200 : 0;
        t[1] = lit ? 120 : 0;
        t[2] = lit ? 60 : 0;
        t[3] = 255;
      }
    }
    levels.push_back(level);
  }
  return levels;
}

class SpriteCut : public EffectDrawTest {
 protected:
  void SetUp() override {
    EffectDrawTest::SetUp();
    spot = MakeTexture(device, SpotLevels());
    growing = MakeTexture(device, GrowingLevels());
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(growing, nullptr);
  }
  void TearDown() override {
    if (spot) spot->Release();
    if (growing) growing->Release();
    EffectDrawTest::TearDown();
  }
  // The largest difference of any channel and the pixels differing at all.
  static void Compare(const RgbImage& a, const RgbImage& b, int& largest, int& differing) {
    largest = differing = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgb[i + c] - b.rgb[i + c]));
      largest = std::max(largest, d);
      differing += d > 0;
    }
  }

  ID3D11ShaderResourceView* spot = nullptr;
  ID3D11ShaderResourceView* growing = nullptr;
};

TEST_F(SpriteCut, CutQuadsDrawTheLightOfWholeQuads) {
  struct Case {
    float eyeZ;
    bool growingLevels;
    const char* what;
  };
  const Case cases[] = {{-2.5f, false, "close: big sprites, fine levels, tight boxes"},
                        {-15.0f, false, "the show's distance"},
                        {-60.0f, false, "far: sprites of a pixel or two, coarse levels"},
                        {-4.0f, true, "levels reaching farther out: close"},
                        {-15.0f, true, "levels reaching farther out: the show's distance"}};
  for (const Case& c : cases) {
    auto draw = [&](int blendMode) {
      ParticleSettings settings = ParticleSettings::LoadPreset(0);
      settings.textureName.clear();
      settings.particleCount = 4000;
      settings.blendMode = blendMode;
      ParticleSystem system;
      Wire(system);
      crt::srand(5);
      EXPECT_TRUE(system.Initialize(settings));
      system.texture = c.growingLevels ? growing : spot;
      ClearTarget();
      const FLOAT factor[4] = {0, 0, 0, 0};
      context->OMSetBlendState(renderStates.blendAdditive, factor, 0xffffffffu);
      timer.frameDeltaMs = 16;
      for (int frame = 0; frame < 20; ++frame) {
        timer.elapsedMs += 16;
        system.Render(Tumble(0.7f), LookFrom({0, 0, c.eyeZ}), Projection());
      }
      system.Shutdown();
      return Picture();
    };
    const RgbImage cut = draw(1), whole = draw(2);
    EXPECT_GT(LitPixels(whole, 8), 20) << c.what;
    int largest = 0, differing = 0;
    Compare(cut, whole, largest, differing);
    // The same texels at the same pixels; only the rounding of coordinates
    // interpolated over a smaller quad differs.
    EXPECT_LE(largest, 1) << c.what;
    EXPECT_LE(differing, static_cast<int>(kWidth * kHeight / 100)) << c.what;
  }
}

TEST_F(SpriteCut, ACutTracerDrawsWhatItsWholeQuadsDraw) {
  auto draw = [&](int blendMode) {
    CurveSettings settings = CurveSettings::LoadPreset(9);
    settings.textureName.clear();
    settings.blendMode = blendMode;
    CurveTracer tracer;
    Wire(tracer);
    EXPECT_TRUE(tracer.Initialize(settings));
    tracer.texture = spot;
    timer.frameDeltaMs = 2000;
    timer.elapsedMs = 70000;
    ClearTarget();
    const FLOAT factor[4] = {0, 0, 0, 0};
    context->OMSetBlendState(renderStates.blendAdditive, factor, 0xffffffffu);
    tracer.Render(Tumble(0.4f), LookFrom({0, 0, -9}), Projection());
    tracer.Shutdown();
    return Picture();
  };
  const RgbImage cut = draw(1), whole = draw(2);
  EXPECT_GT(LitPixels(whole, 8), 1000);
  int largest = 0, differing = 0;
  Compare(cut, whole, largest, differing);
  EXPECT_LE(largest, 1);
  EXPECT_LE(differing, static_cast<int>(kWidth * kHeight / 100));
}

}  // namespace
}  // namespace fxtest
