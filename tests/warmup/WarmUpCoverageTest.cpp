// The warm-up covers the kinds of texture that exist (a float render texture
// above all, which the composition passes sample) with the samplers a
// wrapper made for its shaders, and leaves drawing as it was: after it, a
// float texture and a null view still sample as they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11State.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace {

using namespace d3d11test;

// Samples t0 through s0 at the centre, level 0.
ShaderSpec SamplingPixelShader() {
  ShaderSpec ps;
  ps.stage = shadercode::Stage::Pixel;
  ps.samplers = {Pair(shadercode::Stage::Pixel, 0, 0, 0)};
  ps.glsl = "#version 450\nlayout(binding = " + std::to_string(ps.samplers[0].unit) +
            ") uniform sampler2D picture;\nlayout(location = 0) out vec4 outColor;\n"
            "void main() { outColor = textureLod(picture, vec2(0.5), 0.0); }\n";
  return ps;
}

class WarmUpTest : public DeviceTest {
 protected:
  // States, then shaders, layout and the wrapper's sampler, as a wrapper makes them.
  void MakeWrapper() {
    for (BOOL enable : {FALSE, TRUE}) {
      const D3D11_BLEND_DESC desc = BlendDesc(enable, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA);
      ID3D11BlendState* blend = nullptr;
      ASSERT_EQ(device->CreateBlendState(&desc, &blend), S_OK);
      owned.push_back(blend);
    }
    const ShaderSpec vs = ColorVertexShader();
    vertexShader = VertexShader(vs);
    pixelShader = PixelShader(SamplingPixelShader());
    layout = Layout({{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                     {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT,
                      D3D11_INPUT_PER_VERTEX_DATA, 0}},
                    vs);
    D3D11_SAMPLER_DESC sd{};
    sd.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    sd.AddressU = sd.AddressV = sd.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    sd.MaxAnisotropy = 1;
    sd.ComparisonFunc = D3D11_COMPARISON_ALWAYS;
    sd.MaxLOD = D3D11_FLOAT32_MAX;
    ASSERT_EQ(device->CreateSamplerState(&sd, &sampler), S_OK);
    owned.push_back(sampler);
  }
  // A texture of one colour with a shader-resource view.
  ID3D11ShaderResourceView* Texture(UINT width, UINT height, UINT mips, DXGI_FORMAT format, float value) {
    D3D11_TEXTURE2D_DESC td{width, height, mips, 1, format, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_SHADER_RESOURCE, 0, 0};
    ID3D11Texture2D* texture = nullptr;
    EXPECT_EQ(device->CreateTexture2D(&td, nullptr, &texture), S_OK);
    if (!texture) return nullptr;
    owned.push_back(texture);
    std::vector<float> floats(width * height * 4, value);
    std::vector<std::uint8_t> bytes(width * height * 4, std::uint8_t(value * 255.0f + 0.5f));
    const bool isFloat = format == DXGI_FORMAT_R32G32B32A32_FLOAT;
    context->UpdateSubresource(texture, 0, nullptr, isFloat ? static_cast<const void*>(floats.data()) : bytes.data(),
                               width * (isFloat ? 16 : 4), 0);
    ID3D11ShaderResourceView* view = nullptr;
    EXPECT_EQ(device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    if (view) owned.push_back(view);
    return view;
  }
  // A 4 x 4 float target covered by one triangle of the wrapper's pipeline.
  Target& DrawIntoTarget() {
    Target& target = MakeTarget(4, 4);
    Bind(target);
    SetVertices({{{-1, -1, 0, 0, 0, 0, 0}}, {{-1, 3, 0, 0, 0, 0, 0}}, {{3, -1, 0, 0, 0, 0, 0}}});
    context->VSSetShader(vertexShader, nullptr, 0);
    context->PSSetShader(pixelShader, nullptr, 0);
    context->IASetInputLayout(layout);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->PSSetSamplers(0, 1, &sampler);
    return target;
  }
  const d3d11::WarmUpState& Stats() { return d3d11::D3D11Device::From(device)->WarmUpStats(); }

  ID3D11VertexShader* vertexShader = nullptr;
  ID3D11PixelShader* pixelShader = nullptr;
  ID3D11InputLayout* layout = nullptr;
  ID3D11SamplerState* sampler = nullptr;
};

bool Warmed(const d3d11::WarmPipeline& p, std::uint8_t kind) {
  return std::find(p.warmed.begin(), p.warmed.end(), std::vector<std::uint8_t>{kind}) != p.warmed.end();
}

TEST_F(WarmUpTest, EveryKindOfTextureIsWarmedWithTheWrappersSampler) {
  MakeWrapper();
  Texture(6, 5, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 0.25f);  // a render texture's kind
  Texture(8, 8, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 0.5f);       // a picture's kind: the zero texture's
  Texture(6, 8, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 0.5f);       // a picture of another shape
  const d3d11::WarmUpState& warm = Stats();
  ASSERT_EQ(warm.pipelines.size(), 1u);
  const d3d11::WarmPipeline& p = warm.pipelines[0];
  ASSERT_EQ(p.samplers.size(), 1u);
  EXPECT_EQ(p.samplers[0], d3d11::D3D11SamplerState::From(sampler));
  // Kinds: 0 and 1 the zero textures, then the float texture and the
  // single-level, not-power-of-two-wide picture; the mipped square picture is
  // of kind 0.
  ASSERT_EQ(warm.kinds.size(), 4u);
  const d3d11::WarmTextureKey floatKind{GL_RGBA32F, false, false, false, false};
  const d3d11::WarmTextureKey pictureKind{GL_RGBA8, false, false, true, false};
  EXPECT_TRUE(warm.kinds[2].key == floatKind);
  EXPECT_TRUE(warm.kinds[3].key == pictureKind);
  for (std::uint8_t kind : {0, 2, 3}) EXPECT_TRUE(Warmed(p, kind)) << "kind " << int(kind);
  EXPECT_GT(warm.draws, 0u);
}

// On a device with a swap chain nothing is warmed before the first Present
// (the loading picture comes first); after it the next view warms everything
// noted meanwhile, the kinds of views made before it included.
TEST_F(WarmUpTest, WaitsForTheFirstPresentOfASwapChain) {
  d3d11::D3D11Device& d = *d3d11::D3D11Device::From(device);
  d.NoteSwapChain();
  MakeWrapper();
  Texture(6, 5, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 0.25f);
  context->IASetInputLayout(layout);
  EXPECT_EQ(Stats().draws, 0u);
  d.NotePresent();
  Texture(8, 8, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 0.5f);
  ASSERT_EQ(Stats().pipelines.size(), 1u);
  EXPECT_GT(Stats().draws, 0u);
  EXPECT_TRUE(Warmed(Stats().pipelines[0], 0));
  EXPECT_TRUE(Warmed(Stats().pipelines[0], 2));
}

TEST_F(WarmUpTest, DrawingAfterTheWarmUpSamplesAsBefore) {
  MakeWrapper();
  ID3D11ShaderResourceView* floats = Texture(6, 5, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 0.25f);
  Target& target = DrawIntoTarget();
  struct Case {
    ID3D11ShaderResourceView* view;
    float expected;
  };
  for (const Case& c : {Case{floats, 0.25f}, Case{nullptr, 0.0f}}) {
    context->PSSetShaderResources(0, 1, &c.view);
    context->Draw(3, 0);
    for (const Float4& texel : ReadFloat4(target.texture))
      for (float v : texel) ASSERT_FLOAT_EQ(v, c.expected) << (c.view ? "float texture" : "null view");
  }
}

// A warm-up after a layout has drawn (a view of a new kind made later) points
// the layout's vertex slots at zeros; its next draw with the same buffer must
// bind the buffer again, or its triangle collapses to a point.
TEST_F(WarmUpTest, ALayoutThatDrewBeforeAWarmUpDrawsItsOwnVertices) {
  MakeWrapper();
  ID3D11ShaderResourceView* floats = Texture(6, 5, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 0.25f);
  Target& target = DrawIntoTarget();
  context->PSSetShaderResources(0, 1, &floats);
  const float black[4] = {0, 0, 0, 0};
  for (bool warmBetween : {false, true}) {
    const std::uint32_t before = Stats().draws;
    if (warmBetween) {
      Texture(6, 8, 1, DXGI_FORMAT_R8G8B8A8_UNORM, 0.5f);
      ASSERT_GT(Stats().draws, before);
    }
    context->ClearRenderTargetView(target.view, black);
    context->Draw(3, 0);
    for (const Float4& texel : ReadFloat4(target.texture))
      ASSERT_EQ(texel, (Float4{0.25f, 0.25f, 0.25f, 0.25f})) << (warmBetween ? "after a warm-up" : "before");
  }
}

}  // namespace
