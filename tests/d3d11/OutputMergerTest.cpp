// Output merger: stencil counting on depth failure, blending on float targets
// without clamping, clears that ignore the bound state, the sample mask.
#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

constexpr Float4 kClear{0, 0, 0, 0};

class OutputMergerTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    SetRaster(RasterDesc(D3D11_CULL_NONE));
    UseColorPipeline();
  }
  template <class State, class Desc>
  State* Make(const Desc& desc);
  // A full-target quad of colour c at depth z; clockwise (front) or not.
  void DrawQuad(Float4 c, float z = 0.5f, bool front = true, float x0 = -1, float x1 = 1) {
    std::vector<std::array<float, 7>> v = {{x0, 1, z, c[0], c[1], c[2], c[3]}, {x1, 1, z, c[0], c[1], c[2], c[3]},
                                           {x0, -1, z, c[0], c[1], c[2], c[3]}, {x1, 1, z, c[0], c[1], c[2], c[3]},
                                           {x1, -1, z, c[0], c[1], c[2], c[3]}, {x0, -1, z, c[0], c[1], c[2], c[3]}};
    if (!front) {
      std::swap(v[1], v[2]);
      std::swap(v[4], v[5]);
    }
    SetVertices(v);
    context->Draw(6, 0);
  }
};

template <>
ID3D11BlendState* OutputMergerTest::Make<ID3D11BlendState>(const D3D11_BLEND_DESC& d) {
  ID3D11BlendState* s = nullptr;
  EXPECT_EQ(device->CreateBlendState(&d, &s), S_OK);
  owned.push_back(s);
  return s;
}
template <>
ID3D11DepthStencilState* OutputMergerTest::Make<ID3D11DepthStencilState>(const D3D11_DEPTH_STENCIL_DESC& d) {
  ID3D11DepthStencilState* s = nullptr;
  EXPECT_EQ(device->CreateDepthStencilState(&d, &s), S_OK);
  owned.push_back(s);
  return s;
}

// The program's depth-stencil state: depth-fail increments on front faces and
// decrements on back faces, both wrapping.
TEST_F(OutputMergerTest, StencilCountsDepthFailuresPerFaceAndWraps) {
  Target& t = MakeTarget(8, 4, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Bind(t);
  D3D11_DEPTH_STENCIL_DESC d = DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS);
  d.StencilEnable = TRUE;
  d.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_INCR, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
  d.BackFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_DECR, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
  context->OMSetDepthStencilState(Make<ID3D11DepthStencilState>(d), 1);
  // Depth 0 everywhere: every fragment fails the depth test.
  context->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 0.0f, 0);
  DrawQuad({1, 1, 1, 1}, 0.5f, true, -1, 0);   // left half: front
  DrawQuad({1, 1, 1, 1}, 0.5f, false, 0, 1);   // right half: back, wraps to 255
  DrawQuad({1, 1, 1, 1}, 0.5f, false, 0.5f, 1);  // right quarter: 254
  auto words = ReadDepthStencil(t.depth);
  EXPECT_EQ(words[8 + 1] >> 24, 1u);
  EXPECT_EQ(words[8 + 5] >> 24, 255u);
  EXPECT_EQ(words[8 + 7] >> 24, 254u);
  EXPECT_EQ(words[8 + 1] & 0xffffff, 0u);  // depth untouched
  for (const Float4& p : ReadFloat4(t.texture)) EXPECT_EQ(p, kClear);
  // A depth-only clear keeps the stencil.
  context->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH, 1.0f, 0);
  words = ReadDepthStencil(t.depth);
  EXPECT_EQ(words[8 + 1], (1u << 24) | 0xffffffu);
}

struct BlendCase {
  const char* name;
  D3D11_BLEND_DESC desc;
  Float4 destination;
  Float4 source;
  Float4 expected;
};

class BlendTest : public OutputMergerTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, BlendsFloatTargetsWithoutClamping) {
  const BlendCase& c = GetParam();
  Target& t = MakeTarget(4, 4);
  Bind(t);
  context->ClearRenderTargetView(t.view, c.destination.data());
  const float factor[4] = {0, 0, 0, 0};
  context->OMSetBlendState(Make<ID3D11BlendState>(c.desc), factor, 0xffffffffu);
  DrawQuad(c.source);
  const Float4 p = ReadFloat4(t.texture)[5];
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p[i], c.expected[i]) << c.name << " channel " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BlendTest,
    ::testing::Values(
        // source alpha over destination; destination alpha := source alpha
        BlendCase{"alpha", BlendDesc(TRUE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA), {4, 2, 0, 3},
                  {2, 6, 1, 0.25f}, {0.25f * 2 + 0.75f * 4, 0.25f * 6 + 0.75f * 2, 0.25f, 0.25f}},
        BlendCase{"additive", BlendDesc(TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ONE), {1.5f, 2, -1, 3}, {2, 0.5f, 3, 0.5f},
                  {3.5f, 2.5f, 2, 0.5f}},
        BlendCase{"opaque", BlendDesc(FALSE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA), {1, 1, 1, 1},
                  {5, -2, 0.5f, 7}, {5, -2, 0.5f, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// Clears fill the whole view whatever scissor, write masks and depth writes are bound.
TEST_F(OutputMergerTest, ClearsIgnoreTheBoundStateAndScissor) {
  Target& t = MakeTarget(8, 8, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Bind(t);
  D3D11_RASTERIZER_DESC r = RasterDesc(D3D11_CULL_NONE);
  r.ScissorEnable = TRUE;
  ID3D11RasterizerState* scissored = nullptr;
  ASSERT_EQ(device->CreateRasterizerState(&r, &scissored), S_OK);
  owned.push_back(scissored);
  context->RSSetState(scissored);
  const D3D11_RECT rect{1, 1, 3, 3};
  context->RSSetScissorRects(1, &rect);
  D3D11_BLEND_DESC b = BlendDesc(FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO);
  b.RenderTarget[0].RenderTargetWriteMask = 0;
  context->OMSetBlendState(Make<ID3D11BlendState>(b), nullptr, 0xffffffffu);
  D3D11_DEPTH_STENCIL_DESC d = DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_LESS);
  d.StencilEnable = TRUE;
  d.StencilWriteMask = 0;
  context->OMSetDepthStencilState(Make<ID3D11DepthStencilState>(d), 0);
  DrawQuad({9, 9, 9, 9});  // a draw first, so that its state is really in GL
  const float color[4] = {0.5f, 0.25f, 2, 1};
  context->ClearRenderTargetView(t.view, color);
  context->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 0.5f, 7);
  for (const Float4& p : ReadFloat4(t.texture)) EXPECT_EQ(p, (Float4{0.5f, 0.25f, 2, 1}));
  const std::uint32_t half = std::uint32_t(0.5 * 0xffffff + 0.5);
  for (std::uint32_t w : ReadDepthStencil(t.depth)) {
    EXPECT_EQ(w >> 24, 7u);
    EXPECT_NEAR(double(w & 0xffffff), double(half), 1.0);
  }
  // The draw after the clears still obeys the bound state: nothing written.
  DrawQuad({9, 9, 9, 9});
  EXPECT_EQ(ReadFloat4(t.texture)[2 * 8 + 2], (Float4{0.5f, 0.25f, 2, 1}));
}

// A single-sampled target has only sample 0: a mask without bit 0 draws nothing.
TEST_F(OutputMergerTest, SampleMaskWithoutSampleZeroDrawsNothing) {
  Target& t = MakeTarget(4, 4);
  Bind(t);
  context->ClearRenderTargetView(t.view, kClear.data());
  context->OMSetBlendState(nullptr, nullptr, 0xfffffffeu);
  DrawQuad({1, 1, 1, 1});
  EXPECT_EQ(ReadFloat4(t.texture)[5], kClear);
  context->OMSetBlendState(nullptr, nullptr, 0x1u);
  DrawQuad({1, 1, 1, 1});
  EXPECT_EQ(ReadFloat4(t.texture)[5], (Float4{1, 1, 1, 1}));
}

// The blend factor reaches GL for the factor blends.
TEST_F(OutputMergerTest, BlendFactorScalesTheSource) {
  Target& t = MakeTarget(4, 4);
  Bind(t);
  context->ClearRenderTargetView(t.view, kClear.data());
  const float factor[4] = {0.5f, 0.25f, 2, 1};
  context->OMSetBlendState(Make<ID3D11BlendState>(BlendDesc(TRUE, D3D11_BLEND_BLEND_FACTOR, D3D11_BLEND_ONE)),
                           factor, 0xffffffffu);
  DrawQuad({2, 2, 2, 1});
  EXPECT_EQ(ReadFloat4(t.texture)[5], (Float4{1, 0.5f, 4, 1}));
}

}  // namespace
}  // namespace d3d11test
