// Coordinates, winding, SV_Position and depth: the upper-left, zero-to-one
// convention.
#include <cmath>

#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

constexpr Float4 kRed{1, 0, 0, 1};
constexpr Float4 kGreen{0, 1, 0, 1};
constexpr Float4 kBlue{0, 0, 1, 1};
constexpr Float4 kClear{0, 0, 0, 0};

class CoordinateTest : public DeviceTest {
 protected:
  // Two triangles covering the quad (x0, y0)-(x1, y1) in clip space, at depth z,
  // wound clockwise on screen.
  static std::vector<std::array<float, 7>> Quad(float x0, float y0, float x1, float y1, float z, Float4 c) {
    return {{x0, y0, z, c[0], c[1], c[2], c[3]}, {x1, y0, z, c[0], c[1], c[2], c[3]},
            {x0, y1, z, c[0], c[1], c[2], c[3]}, {x1, y0, z, c[0], c[1], c[2], c[3]},
            {x1, y1, z, c[0], c[1], c[2], c[3]}, {x0, y1, z, c[0], c[1], c[2], c[3]}};
  }
};

TEST_F(CoordinateTest, ClearFillsTheTargetAndReadsBack) {
  Target& t = MakeTarget(8, 4);
  const float color[4] = {0.25f, 2.0f, -1.0f, 3.0f};
  context->ClearRenderTargetView(t.view, color);
  for (const Float4& p : ReadFloat4(t.texture)) EXPECT_EQ(p, (Float4{0.25f, 2.0f, -1.0f, 3.0f}));
}

// A quad in the upper half of clip space (y > 0) lands in the top rows, row 0
// first, as in Direct3D; sampling the target at v = 0 reads row 0.
TEST_F(CoordinateTest, PositiveClipYIsRowZeroAndTexcoordZeroReadsIt) {
  Target& t = MakeTarget(16, 16);
  Bind(t);
  context->ClearRenderTargetView(t.view, kClear.data());
  UseColorPipeline();
  SetRaster(RasterDesc(D3D11_CULL_NONE));
  SetVertices(Quad(-1, 1, 1, 0, 0, kRed));
  context->Draw(6, 0);
  auto pixels = ReadFloat4(t.texture);
  EXPECT_EQ(pixels[0], kRed);
  EXPECT_EQ(pixels[7 * 16 + 5], kRed);
  EXPECT_EQ(pixels[8 * 16 + 5], kClear);
  EXPECT_EQ(pixels[15 * 16 + 15], kClear);

  // Copy t through a sampler into a second target: uv (0, 0) is the top left.
  ShaderSpec vs;
  vs.glsl = R"(#version 450
layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 0) out vec2 vUv;
void main() { gl_Position = vec4(inPosition, 0.0, 1.0); vUv = inUv; }
)";
  vs.inputs = {Input("POSITION", 0, 0, 2), Input("TEXCOORD", 0, 1, 2)};
  vs.outputs = {Varying("TEXCOORD", 0, 2)};
  ShaderSpec ps;
  ps.stage = shadercode::Stage::Pixel;
  ps.glsl = R"(#version 450
layout(location = 0) in vec2 vUv;
layout(binding = 32) uniform sampler2D picture;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(picture, vUv); }
)";
  ps.inputs = {Varying("TEXCOORD", 0, 2)};
  ps.samplers = {Pair(shadercode::Stage::Pixel, 0, 0, 0)};
  ID3D11VertexShader* v = VertexShader(vs);
  ID3D11PixelShader* p = PixelShader(ps);
  ID3D11InputLayout* layout =
      Layout({{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
              {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0}},
             vs);
  // Full-screen quad: top-left (-1, 1) has uv (0, 0).
  const float quad[] = {-1, 1, 0, 0, 1, 1, 1, 0, -1, -1, 0, 1, 1, 1, 1, 0, 1, -1, 1, 1, -1, -1, 0, 1};
  ID3D11Buffer* vb = Buffer(sizeof quad, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, quad);
  D3D11_SAMPLER_DESC sd{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_CLAMP,
                        D3D11_TEXTURE_ADDRESS_CLAMP, 0, 1, D3D11_COMPARISON_ALWAYS, {0, 0, 0, 0}, 0,
                        D3D11_FLOAT32_MAX};
  ID3D11SamplerState* sampler = nullptr;
  ASSERT_EQ(device->CreateSamplerState(&sd, &sampler), S_OK);
  owned.push_back(sampler);
  Target& copy = MakeTarget(16, 16);
  Bind(copy);
  const UINT stride = 16, offset = 0;
  context->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
  context->IASetInputLayout(layout);
  context->VSSetShader(v, nullptr, 0);
  context->PSSetShader(p, nullptr, 0);
  context->PSSetShaderResources(0, 1, &t.resource);
  context->PSSetSamplers(0, 1, &sampler);
  context->Draw(6, 0);
  auto copied = ReadFloat4(copy.texture);
  EXPECT_EQ(copied[0], kRed);
  EXPECT_EQ(copied[15 * 16], kClear);
}

struct CullCase {
  D3D11_CULL_MODE cull;
  BOOL frontCounterClockwise;
  bool clockwiseOnScreen;
  bool drawn;
};

class CullTest : public CoordinateTest, public ::testing::WithParamInterface<CullCase> {};

// The triangle top-left, top-right, bottom is clockwise on screen; reversed,
// counter-clockwise. Front faces are clockwise unless FrontCounterClockwise.
TEST_P(CullTest, CullsTheFacesDirect3DCulls) {
  const CullCase c = GetParam();
  Target& t = MakeTarget(8, 8);
  Bind(t);
  context->ClearRenderTargetView(t.view, kClear.data());
  UseColorPipeline();
  SetRaster(RasterDesc(c.cull, c.frontCounterClockwise));
  std::vector<std::array<float, 7>> triangle = {
      {-1, 1, 0, 1, 0, 0, 1}, {3, 1, 0, 1, 0, 0, 1}, {-1, -3, 0, 1, 0, 0, 1}};
  if (!c.clockwiseOnScreen) std::swap(triangle[1], triangle[2]);
  SetVertices(triangle);
  context->Draw(3, 0);
  EXPECT_EQ(ReadFloat4(t.texture)[9], c.drawn ? kRed : kClear);
}

INSTANTIATE_TEST_SUITE_P(Winding, CullTest,
                         ::testing::Values(CullCase{D3D11_CULL_NONE, FALSE, true, true},
                                           CullCase{D3D11_CULL_NONE, FALSE, false, true},
                                           CullCase{D3D11_CULL_BACK, FALSE, true, true},
                                           CullCase{D3D11_CULL_BACK, FALSE, false, false},
                                           CullCase{D3D11_CULL_FRONT, FALSE, true, false},
                                           CullCase{D3D11_CULL_FRONT, FALSE, false, true},
                                           CullCase{D3D11_CULL_BACK, TRUE, true, false},
                                           CullCase{D3D11_CULL_BACK, TRUE, false, true},
                                           CullCase{D3D11_CULL_FRONT, TRUE, true, true},
                                           CullCase{D3D11_CULL_FRONT, TRUE, false, false}));

// SV_Position reads (x + 0.5, y + 0.5) from the top left, z the depth after the
// viewport's range, and 1 / w.
TEST_F(CoordinateTest, SvPositionCountsFromTheTopLeftAtPixelCentres) {
  Target& t = MakeTarget(8, 4);
  Bind(t);
  D3D11_VIEWPORT viewport{0, 0, 8, 4, 0.5f, 1.0f};
  context->RSSetViewports(1, &viewport);
  ShaderSpec ps;
  ps.stage = shadercode::Stage::Pixel;
  ps.glsl = R"(#version 450
layout(location = 16) in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = gl_FragCoord; }
)";
  ps.inputs = {Varying("COLOR", 0)};
  UseColorPipeline();
  context->PSSetShader(PixelShader(ps), nullptr, 0);
  SetRaster(RasterDesc(D3D11_CULL_NONE));
  SetVertices(Quad(-1, 1, 1, -1, 0.5f, kRed));
  context->Draw(6, 0);
  auto pixels = ReadFloat4(t.texture);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const Float4& p = pixels[y * 8 + x];
      EXPECT_FLOAT_EQ(p[0], x + 0.5f);
      EXPECT_FLOAT_EQ(p[1], y + 0.5f);
      EXPECT_NEAR(p[2], 0.75f, 1e-6);  // 0.5 + 0.5 * (1.0 - 0.5)
      EXPECT_FLOAT_EQ(p[3], 1.0f);
    }
}

// Depth: zero to one through the viewport's range, the depth test, and the
// stored value read back through a staging copy.
TEST_F(CoordinateTest, DepthTestAndRangeKeepTheNearerSurface) {
  Target& t = MakeTarget(8, 8, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  Bind(t);
  D3D11_VIEWPORT viewport{0, 0, 8, 8, 0.25f, 0.75f};
  context->RSSetViewports(1, &viewport);
  context->ClearRenderTargetView(t.view, kClear.data());
  context->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
  UseColorPipeline();
  SetRaster(RasterDesc(D3D11_CULL_NONE));
  SetDepth(DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS));
  auto quads = Quad(-1, 1, 1, -1, 0.5f, kRed);          // whole target at 0.5
  auto behind = Quad(-1, 1, 0, -1, 0.7f, kGreen);       // left half behind
  auto front = Quad(0, 1, 1, -1, 0.2f, kBlue);          // right half in front
  quads.insert(quads.end(), behind.begin(), behind.end());
  quads.insert(quads.end(), front.begin(), front.end());
  SetVertices(quads);
  context->Draw(18, 0);
  auto pixels = ReadFloat4(t.texture);
  EXPECT_EQ(pixels[3 * 8 + 1], kRed);
  EXPECT_EQ(pixels[3 * 8 + 6], kBlue);
  auto depth = ReadDepthStencil(t.depth);
  const double left = (depth[3 * 8 + 1] & 0xffffff) / double(0xffffff);
  const double right = (depth[3 * 8 + 6] & 0xffffff) / double(0xffffff);
  EXPECT_NEAR(left, 0.25 + 0.5 * 0.5, 1e-5);
  EXPECT_NEAR(right, 0.25 + 0.5 * 0.2, 1e-5);
}

// Depth clip off (depth clamp): geometry beyond the far plane is clamped and
// drawn; with depth clip on it is clipped away.
TEST_F(CoordinateTest, DepthClipFollowsTheRasterizerState) {
  for (BOOL clip : {TRUE, FALSE}) {
    Target& t = MakeTarget(4, 4);
    Bind(t);
    context->ClearRenderTargetView(t.view, kClear.data());
    UseColorPipeline();
    D3D11_RASTERIZER_DESC r = RasterDesc(D3D11_CULL_NONE);
    r.DepthClipEnable = clip;
    SetRaster(r);
    SetVertices(Quad(-1, 1, 1, -1, 1.5f, kRed));
    context->Draw(6, 0);
    EXPECT_EQ(ReadFloat4(t.texture)[5], clip ? kClear : kRed) << "depth clip " << clip;
  }
}

}  // namespace
}  // namespace d3d11test
