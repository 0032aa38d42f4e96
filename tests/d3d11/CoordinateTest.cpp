// Coordinates, winding and SV_Position: the upper-left convention.
#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

using CoordinateTest = DeviceTest;

constexpr Float4 kRed{1, 0, 0, 1};
constexpr Float4 kClear{0, 0, 0, 0};

TEST_F(CoordinateTest, ClearFillsTheTargetAndReadsBack) {
  Target& t = MakeTarget(8, 4);
  const float color[4] = {0.25f, 2.0f, -1.0f, 3.0f};
  context->ClearRenderTargetView(t.view, color);
  for (const Float4& p : ReadFloat4(t.texture)) EXPECT_EQ(p, (Float4{0.25f, 2.0f, -1.0f, 3.0f}));
}

// A triangle in the upper half of clip space (y > 0) lands in the top rows,
// row 0 first, as in Direct3D.
TEST_F(CoordinateTest, PositiveClipYIsTheTopRow) {
  Target& t = MakeTarget(16, 16);
  Bind(t);
  context->ClearRenderTargetView(t.view, kClear.data());
  UseColorPipeline();
  // Covers the whole upper half: clockwise on screen.
  SetVertices({{-1, 1, 0, 1, 0, 0, 1}, {3, 1, 0, 1, 0, 0, 1}, {-1, 0, 0, 1, 0, 0, 1},
               {3, 1, 0, 1, 0, 0, 1}, {3, 0, 0, 1, 0, 0, 1}, {-1, 0, 0, 1, 0, 0, 1}});
  ID3D11RasterizerState* noCull = nullptr;
  D3D11_RASTERIZER_DESC r{D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
  ASSERT_EQ(device->CreateRasterizerState(&r, &noCull), S_OK);
  owned.push_back(noCull);
  context->RSSetState(noCull);
  context->Draw(6, 0);
  auto pixels = ReadFloat4(t.texture);
  EXPECT_EQ(pixels[0], kRed);           // row 0
  EXPECT_EQ(pixels[7 * 16 + 5], kRed);  // row 7, upper half
  EXPECT_EQ(pixels[8 * 16 + 5], kClear);
  EXPECT_EQ(pixels[15 * 16 + 15], kClear);
}

}  // namespace
}  // namespace d3d11test
