// Draw variants: what a draw is noted as, written and read back, and the
// warm-up drawing the variants it is told about in the device's context once
// their shaders exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/DrawVariant.h"
#include "platform/d3d11/WarmUp.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace {

using namespace d3d11test;
using d3d11::DrawVariant;

ShaderSpec SamplingPixelShader() {
  ShaderSpec ps;
  ps.stage = shadercode::Stage::Pixel;
  ps.samplers = {Pair(shadercode::Stage::Pixel, 0, 0, 0)};
  ps.glsl = "#version 450\nlayout(binding = " + std::to_string(ps.samplers[0].unit) +
            ") uniform sampler2D picture;\nlayout(location = 0) out vec4 outColor;\n"
            "void main() { outColor = textureLod(picture, vec2(0.5), 0.0); }\n";
  return ps;
}

// Two pictures, each through a sampler of its own (t0 with s0, t1 with s1).
ShaderSpec TwoSamplerPixelShader() {
  ShaderSpec ps;
  ps.stage = shadercode::Stage::Pixel;
  ps.samplers = {Pair(shadercode::Stage::Pixel, 0, 0, 0), Pair(shadercode::Stage::Pixel, 1, 1, 1)};
  ps.glsl = "#version 450\nlayout(binding = " + std::to_string(ps.samplers[0].unit) +
            ") uniform sampler2D near;\nlayout(binding = " + std::to_string(ps.samplers[1].unit) +
            ") uniform sampler2D far;\nlayout(location = 0) out vec4 outColor;\n"
            "void main() { outColor = texture(near, vec2(0.5)) + texture(far, vec2(0.5)); }\n";
  return ps;
}

D3D11_SAMPLER_DESC SamplerDesc(D3D11_FILTER filter, D3D11_TEXTURE_ADDRESS_MODE address) {
  D3D11_SAMPLER_DESC d{};
  d.Filter = filter;
  d.AddressU = d.AddressV = d.AddressW = address;
  d.ComparisonFunc = D3D11_COMPARISON_NEVER;
  d.MaxLOD = D3D11_FLOAT32_MAX;
  return d;
}

class DrawVariantTest : public DeviceTest {
 protected:
  // The colour pipeline's vertex shader and layout with `pixel`, a 4 x 4
  // target and a triangle over it, bound.
  void BindPipeline(ID3D11PixelShader* pixel) {
    const ShaderSpec vs = ColorVertexShader();
    ID3D11VertexShader* vertex = VertexShader(vs);
    ID3D11InputLayout* layout =
        Layout({{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT,
                 D3D11_INPUT_PER_VERTEX_DATA, 0}},
               vs);
    Bind(MakeTarget(4, 4));
    SetVertices({{{-1, -1, 0, 0, 0, 0, 0}}, {{-1, 3, 0, 0, 0, 0, 0}}, {{3, -1, 0, 0, 0, 0, 0}}});
    context->VSSetShader(vertex, nullptr, 0);
    context->PSSetShader(pixel, nullptr, 0);
    context->IASetInputLayout(layout);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  }
  // A sampling pixel shader drawn once with each of `views` at t0; the
  // variants drawn while recording.
  std::vector<DrawVariant> DrawWith(const std::vector<ID3D11ShaderResourceView*>& views) {
    BindPipeline(PixelShader(SamplingPixelShader()));
    d3d11::RecordDrawVariants(device, true);
    for (ID3D11ShaderResourceView* view : views) {
      context->PSSetShaderResources(0, 1, &view);
      context->Draw(3, 0);
    }
    d3d11::RecordDrawVariants(device, false);
    return d3d11::DrawnVariants(device);
  }
  ID3D11ShaderResourceView* Texture(UINT width, UINT height, UINT mips, DXGI_FORMAT format) {
    D3D11_TEXTURE2D_DESC td{width, height, mips, 1, format, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_SHADER_RESOURCE, 0, 0};
    ID3D11Texture2D* texture = nullptr;
    EXPECT_EQ(device->CreateTexture2D(&td, nullptr, &texture), S_OK);
    if (!texture) return nullptr;
    owned.push_back(texture);
    ID3D11ShaderResourceView* view = nullptr;
    EXPECT_EQ(device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    if (view) owned.push_back(view);
    return view;
  }
};

// What the compiled code depends on tells variants apart; what it does not
// (which picture of one kind, a null view against a mipped square picture,
// whose zero texture is of that kind) does not.
TEST_F(DrawVariantTest, DrawsAreToldApartByWhatTheCodeIsCompiledFor) {
  ID3D11ShaderResourceView* picture = Texture(8, 8, 4, DXGI_FORMAT_R8G8B8A8_UNORM);
  ID3D11ShaderResourceView* samePictureKind = Texture(16, 4, 5, DXGI_FORMAT_R8G8B8A8_UNORM);
  ID3D11ShaderResourceView* floats = Texture(6, 5, 1, DXGI_FORMAT_R32G32B32A32_FLOAT);
  ID3D11ShaderResourceView* wide = Texture(6, 8, 1, DXGI_FORMAT_R8G8B8A8_UNORM);
  const std::vector<DrawVariant> drawn = DrawWith({picture, samePictureKind, nullptr, floats, wide, picture});
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].textures.size(), 1u);
  EXPECT_EQ(drawn[1].textures[0].format, std::uint32_t(DXGI_FORMAT_R32G32B32A32_FLOAT));
  EXPECT_EQ(drawn[2].textures[0].potWidth, 0u);
  EXPECT_EQ(drawn[2].textures[0].potHeight, 1u);
  for (const DrawVariant& v : drawn) {
    EXPECT_NE(v.stages[0], 0u);
    EXPECT_EQ(v.stages[1], 0u);
    EXPECT_NE(v.layout, 0u);
    EXPECT_EQ(v.targets[0], std::uint32_t(DXGI_FORMAT_R32G32B32A32_FLOAT));
  }
}

TEST_F(DrawVariantTest, VariantsReadBackAsWritten) {
  const std::vector<DrawVariant> drawn =
      DrawWith({Texture(8, 8, 4, DXGI_FORMAT_R8G8B8A8_UNORM), Texture(6, 5, 1, DXGI_FORMAT_R32G32B32A32_FLOAT)});
  const std::string text = "# a comment\n\n" + d3d11::DrawVariantsText(drawn);
  std::vector<DrawVariant> read;
  std::string error;
  ASSERT_TRUE(d3d11::ParseDrawVariants(text, &read, &error)) << error;
  ASSERT_EQ(read.size(), drawn.size());
  for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].ToText(), drawn[i].ToText());
}

// The fixed words all 0, then a texture count of 64 (three stages hold 48).
std::string ManyTextures() {
  std::string line = "v1";
  DrawVariant v;
  v.VisitFixed([&](auto&) { line += " 0"; });
  return line + " 40";
}

TEST(DrawVariantText, ALineThatDoesNotReadWholeIsRefusedByNumber) {
  DrawVariant v;
  v.stages[0] = 0xabcdef0123456789ull;
  v.textures.resize(1);
  const std::string good = v.ToText();
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"another tag", "v2" + good.substr(2)},
      {"a word short", good.substr(0, good.rfind(' '))},
      {"a word more", good + " 0"},
      {"not hexadecimal", good.substr(0, good.size() - 1) + "g"},
      {"two spaces", "v1  " + good.substr(3)},
      {"a trailing space", good + " "},
      {"a 32-bit field too wide", good.substr(0, good.rfind(' ')) + " 100000000"},
      {"more textures than a shader has", ManyTextures()},
  };
  for (const Case& c : cases) {
    std::vector<DrawVariant> out;
    std::string error;
    EXPECT_FALSE(d3d11::ParseDrawVariants(good + "\n" + c.line + "\n", &out, &error)) << c.name;
    EXPECT_EQ(error, "line 2: not a draw variant") << c.name;
  }
  std::vector<DrawVariant> out;
  std::string error;
  EXPECT_TRUE(d3d11::ParseDrawVariants(good, &out, &error)) << error;
}

TEST(DrawVariantSides, RenderTargetsTakeTheSidesOfTheTargetsThatExist) {
  auto kind = [](std::uint32_t format, std::uint32_t potWidth, std::uint32_t potHeight, std::uint32_t target) {
    d3d11::VariantTexture t;
    t.format = format;
    t.potWidth = potWidth;
    t.potHeight = potHeight;
    t.renderTarget = target;
    return t;
  };
  constexpr std::uint32_t kFloat = DXGI_FORMAT_R32G32B32A32_FLOAT, kBytes = DXGI_FORMAT_R8G8B8A8_UNORM;
  DrawVariant v;
  v.textures = {kind(kFloat, 0, 0, 1), kind(kBytes, 1, 1, 0)};
  struct Case {
    const char* name;
    std::vector<d3d11::VariantTexture> targets;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sides;  // of texture 0 in each copy
  };
  const Case cases[] = {
      {"none of its format: as recorded", {kind(kBytes, 1, 0, 1)}, {{0, 0}}},
      {"one", {kind(kFloat, 1, 0, 1)}, {{1, 0}}},
      {"two sizes", {kind(kFloat, 1, 0, 1), kind(kFloat, 0, 0, 1), kind(kBytes, 1, 1, 1)}, {{1, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<DrawVariant> copies = d3d11::WithTargetSides(v, c.targets);
    ASSERT_EQ(copies.size(), c.sides.size()) << c.name;
    for (size_t i = 0; i < copies.size(); ++i) {
      EXPECT_EQ(copies[i].textures[0].potWidth, c.sides[i].first) << c.name;
      EXPECT_EQ(copies[i].textures[0].potHeight, c.sides[i].second) << c.name;
      // A picture keeps its kind.
      EXPECT_EQ(copies[i].textures[1].potWidth, 1u) << c.name;
      EXPECT_EQ(copies[i].textures[1].format, kBytes) << c.name;
    }
  }
}

// A variant told about before its shaders exist is drawn by FinishWarmUp once
// they do; one whose shaders never come is counted missing.
TEST_F(DrawVariantTest, TheWarmUpDrawsTheVariantsItIsToldAbout) {
  const std::vector<DrawVariant> drawn = DrawWith({Texture(6, 5, 1, DXGI_FORMAT_R32G32B32A32_FLOAT)});
  ASSERT_EQ(drawn.size(), 1u);
  DrawVariant unknown = drawn[0];
  unknown.stages[2] ^= 1;
  ASSERT_TRUE(d3d11::ExpectDrawVariants(device, d3d11::DrawVariantsText({drawn[0], unknown})));
  int calls = 0, lastDone = -1, lastTotal = -1;
  d3d11::FinishWarmUp(device, [&](int done, int total) {
    ++calls;
    lastDone = done;
    lastTotal = total;
  });
  const d3d11::WarmUpStats& stats = d3d11::D3D11Device::From(device)->Warm().Stats();
  EXPECT_EQ(stats.expected, 2);
  EXPECT_EQ(stats.warmed, 1);
  EXPECT_EQ(stats.missing, 1);
  EXPECT_GE(calls, 1);
  EXPECT_EQ(lastDone, lastTotal);
  // The device's own drawing is as before.
  EXPECT_FALSE(d3d11::ExpectDrawVariants(device, "v1 nonsense\n"));
}

// What a draw reads through is told by what is bound at the draw, never by the
// order its samplers were made in: a table recorded in a run that made them
// in one order warms every draw of a run that makes them in the other.
TEST_F(DrawVariantTest, SamplerCreationOrderDoesNotChangeWhatIsWarmed) {
  const D3D11_SAMPLER_DESC nearDesc = SamplerDesc(D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP);
  const D3D11_SAMPLER_DESC farDesc = SamplerDesc(D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_WRAP);
  // The samplers, made in the order asked for; returned as (near, far).
  auto makeSamplers = [&](bool nearFirst) {
    ID3D11SamplerState* made[2] = {};
    const D3D11_SAMPLER_DESC* order[2] = {nearFirst ? &nearDesc : &farDesc, nearFirst ? &farDesc : &nearDesc};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(device->CreateSamplerState(order[i], &made[i]), S_OK);
      if (made[i]) owned.push_back(made[i]);
    }
    return nearFirst ? std::vector<ID3D11SamplerState*>{made[0], made[1]}
                     : std::vector<ID3D11SamplerState*>{made[1], made[0]};
  };
  ID3D11PixelShader* pixel = PixelShader(TwoSamplerPixelShader());
  ID3D11ShaderResourceView* pictures[2] = {Texture(8, 8, 4, DXGI_FORMAT_R8G8B8A8_UNORM),
                                           Texture(6, 5, 1, DXGI_FORMAT_R32G32B32A32_FLOAT)};
  auto draw = [&](const std::vector<ID3D11SamplerState*>& samplers) {
    BindPipeline(pixel);
    context->PSSetShaderResources(0, 2, pictures);
    context->PSSetSamplers(0, 2, samplers.data());
    d3d11::RecordDrawVariants(device, true);
    context->Draw(3, 0);
    d3d11::RecordDrawVariants(device, false);
  };

  draw(makeSamplers(true));
  const std::vector<DrawVariant> recorded = d3d11::DrawnVariants(device);
  ASSERT_EQ(recorded.size(), 1u);
  ASSERT_EQ(recorded[0].textures.size(), 2u);
  EXPECT_NE(recorded[0].textures[0].sampler[0], recorded[0].textures[1].sampler[0]);

  // The next start: the table first, then the samplers the other way round.
  ASSERT_TRUE(d3d11::ExpectDrawVariants(device, d3d11::DrawVariantsText(recorded)));
  const std::vector<ID3D11SamplerState*> reversed = makeSamplers(false);
  d3d11::FinishWarmUp(device, nullptr);
  draw(reversed);
  const std::vector<DrawVariant> drawn = d3d11::DrawnVariants(device);
  ASSERT_EQ(drawn.size(), 1u) << "the second run drew a variant of its own";
  const d3d11::WarmUp& warm = d3d11::D3D11Device::From(device)->Warm();
  EXPECT_TRUE(warm.Warmed(drawn[0]));
  EXPECT_EQ(warm.Stats().warmed, 1);
  EXPECT_EQ(warm.Stats().missing, 0);
}

// The warm-up draws in the device's context behind the context's records;
// the next draw of the program still comes out as bound.
TEST_F(DrawVariantTest, DrawsAfterTheWarmUpUseTheProgramsState) {
  UseColorPipeline();
  Target& target = MakeTarget(4, 4);
  Bind(target);
  SetVertices({{{-1, -1, 0, 0.25f, 0.5f, 0.75f, 1}}, {{-1, 3, 0, 0.25f, 0.5f, 0.75f, 1}},
               {{3, -1, 0, 0.25f, 0.5f, 0.75f, 1}}});
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  d3d11::RecordDrawVariants(device, true);
  context->Draw(3, 0);
  d3d11::RecordDrawVariants(device, false);
  const float black[4] = {0, 0, 0, 0};
  context->ClearRenderTargetView(target.view, black);
  // Another variant of the same shaders: blending on, to a byte target.
  DrawVariant other = d3d11::DrawnVariants(device).at(0);
  other.blend[0] = 1;
  other.targets[0] = DXGI_FORMAT_R8G8B8A8_UNORM;
  ASSERT_TRUE(d3d11::ExpectDrawVariants(device, d3d11::DrawVariantsText({other})));
  d3d11::FinishWarmUp(device, nullptr);
  ASSERT_EQ(d3d11::D3D11Device::From(device)->Warm().Stats().warmed, 1);
  context->Draw(3, 0);
  for (const Float4& texel : ReadFloat4(target.texture)) {
    EXPECT_FLOAT_EQ(texel[0], 0.25f);
    EXPECT_FLOAT_EQ(texel[1], 0.5f);
    EXPECT_FLOAT_EQ(texel[2], 0.75f);
  }
}

}  // namespace
