// The post-process wrapper's per-mode builds against the one shader that picks
// its look from the mode word at run time: for every mode, and for the plain
// draw's flags, the build the wrapper binds draws exactly the same texels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/ShaderCompile.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Shader.h"
#include "platform/d3d11/D3D11State.h"
#include "platform/crt/Rand.h"
#include "tests/postprocess/PostProcessFixture.h"

namespace {

struct VariantCase {
  const char* name;
  std::int32_t mode;
  bool textured;
  bool fading;
  float fadeValue;
  bool flag;
};

constexpr VariantCase kCases[] = {
    {"plain", 0, true, false, 0.0f, false},
    {"plain_fading", 0, true, true, 0.4f, false},
    {"plain_burn", 0, true, true, 1.7f, true},
    {"plain_untextured_colour", 0, false, false, 0.0f, false},
    {"plain_untextured_flash", 0, false, true, 0.6f, false},
    {"film", 4, true, false, 0.0f, false},
    {"grade", 6, true, false, 0.0f, false},
    {"chromatic_split", 8, true, false, 0.0f, false},
    {"blur_horizontal", 9, true, false, 0.0f, false},
    {"blur_vertical", 10, true, false, 0.0f, false},
    {"glitch", 11, true, false, 0.0f, false},
    {"downsample", 13, true, false, 0.0f, false},
    {"streaks", 15, true, false, 0.0f, false},
    {"neon_tint", 16, true, false, 0.0f, false},
    {"neon_tint_untextured", 16, false, false, 0.0f, false},
    {"unknown_mode_is_plain", 7, true, true, 0.8f, false},
    {"negative_mode_is_plain", -3, true, false, 0.0f, false},
};

class PostProcessVariant : public PostProcessFixture, public ::testing::WithParamInterface<VariantCase> {
 protected:
  void SetUp() override {
    PostProcessFixture::SetUp();
    ID3D10Blob* code = nullptr;
    ASSERT_TRUE(CompileShaderFile(nullptr, L"data\\postprocess_PS.hlsl", "PostProcess_PS", "ps_5_0", &code));
    const HRESULT hr = device->CreatePixelShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr, &anyMode);
    code->Release();
    ASSERT_EQ(hr, S_OK);
    owned.push_back(anyMode);
  }

  ID3D11PixelShader* anyMode = nullptr;  // the mode chosen at run time
};

TEST_P(PostProcessVariant, DrawsExactlyWhatTheRunTimeChoiceDraws) {
  const VariantCase& c = GetParam();
  const int width = 61, height = 37;
  RenderTexture& source = Texture(width, height);
  Fill(source, Pattern(width, height));
  // The downsample goes to a quarter, as in the glow; every other look keeps the size.
  const bool quarter = c.mode == 13;
  RenderTexture& built = Texture(quarter ? 16 : width, quarter ? 10 : height);
  RenderTexture& chosen = Texture(built.width, built.height);

  timer.elapsedMs = 52340;  // mid-beat, with a curve that is not flat
  PostProcessRecord record{};
  record.mode = c.mode;
  record.textured = c.textured;
  record.fading = c.fading;
  record.fadeValue = c.fadeValue;
  record.shaderFlag = c.flag;
  record.elapsedMs = 52340;
  // The same curve table for both draws.
  crt::srand(2024);
  Draw(built, source.shaderResourceView, record);
  crt::srand(2024);
  Draw(chosen, source.shaderResourceView, record, anyMode);

  const std::vector<float> a = Read(built), b = Read(chosen);
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  float largest = 0.0f;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) ++differing;
    largest = std::max(largest, std::fabs(a[i] - b[i]));
  }
  EXPECT_EQ(differing, 0) << "largest difference " << largest;
  // Not a trivially equal picture: the look drew something.
  float sum = 0.0f;
  for (float v : a) sum += std::fabs(v);
  EXPECT_GT(sum, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PostProcessVariant, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

TEST_F(PostProcessFixture, EveryLookHasItsOwnBuildAndOtherModesThePlainOne) {
  std::vector<ID3D11PixelShader*> seen = {shader.pixelShader};
  ASSERT_NE(shader.pixelShader, nullptr);
  for (std::int32_t mode : PostProcessShader::kLookModes) {
    ID3D11PixelShader* build = shader.PixelShaderFor(mode);
    ASSERT_NE(build, nullptr) << mode;
    for (ID3D11PixelShader* other : seen) EXPECT_NE(build, other) << mode;
    seen.push_back(build);
  }
  for (std::int32_t mode : {0, 1, 5, 12, 14, 17, -1, 1000}) EXPECT_EQ(shader.PixelShaderFor(mode), shader.pixelShader);
}

}  // namespace
