// Draw skipping: draws, clears and presents are dropped while everything else
// (state, maps, uploads, copies and read-backs) goes on, so the first drawn
// frame afterwards sees exactly the state a drawn run would have left.
#include <cstring>

#include "platform/d3d11/D3D11DrawSkip.h"
#include "platform/d3d11/D3D11SwapChain.h"
#include "platform/win32/Platform.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

class DrawSkipTest : public DeviceTest {
 protected:
  void TearDown() override {
    d3d11::SetDrawsSkipped(context, false);
    DeviceTest::TearDown();
  }
  // Two triangles over the whole target in colour c.
  static std::vector<std::array<float, 7>> Quad(Float4 c, float z = 0.5f) {
    return {{-1, 1, z, c[0], c[1], c[2], c[3]}, {1, 1, z, c[0], c[1], c[2], c[3]}, {-1, -1, z, c[0], c[1], c[2], c[3]},
            {1, 1, z, c[0], c[1], c[2], c[3]},  {1, -1, z, c[0], c[1], c[2], c[3]}, {-1, -1, z, c[0], c[1], c[2], c[3]}};
  }
  void ExpectEverywhere(ID3D11Texture2D* texture, Float4 c) {
    for (const Float4& p : ReadFloat4(texture)) ASSERT_EQ(p, c);
  }
};

TEST_F(DrawSkipTest, TheSwitchBelongsToItsContext) {
  EXPECT_FALSE(d3d11::DrawsSkipped(context));
  d3d11::SetDrawsSkipped(context, true);
  EXPECT_TRUE(d3d11::DrawsSkipped(context));
  d3d11::SetDrawsSkipped(context, false);
  EXPECT_FALSE(d3d11::DrawsSkipped(context));
  // No context: nothing to switch, nothing skipped.
  d3d11::SetDrawsSkipped(nullptr, true);
  EXPECT_FALSE(d3d11::DrawsSkipped(nullptr));
}

// Every kind of draw and both clears leave the targets as they were, and a
// read-back while skipped still returns their content.
TEST_F(DrawSkipTest, DrawsAndClearsLeaveTargetsAndReadBacksStillWork) {
  Target& t = MakeTarget(8, 4, DXGI_FORMAT_R32G32B32A32_FLOAT, true);
  SetRaster(RasterDesc(D3D11_CULL_NONE));
  SetDepth(DepthDesc(TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS));
  UseColorPipeline();
  Bind(t);
  const Float4 before{0.25f, 0.5f, 0.75f, 1};
  const float clear[4] = {before[0], before[1], before[2], before[3]};
  context->ClearRenderTargetView(t.view, clear);
  context->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 0.75f, 3);
  const std::vector<std::uint32_t> depthBefore = ReadDepthStencil(t.depth);

  d3d11::SetDrawsSkipped(context, true);
  const float other[4] = {1, 0, 0, 1};
  context->ClearRenderTargetView(t.view, other);
  context->ClearDepthStencilView(t.depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
  SetVertices(Quad({0, 1, 0, 1}, 0.25f));
  const std::uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
  context->IASetIndexBuffer(Buffer(sizeof indices, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, indices),
                            DXGI_FORMAT_R16_UINT, 0);
  context->Draw(6, 0);
  context->DrawIndexed(6, 0, 0);
  context->DrawInstanced(6, 2, 0, 0);
  context->DrawIndexedInstanced(6, 2, 0, 0, 0);
  ExpectEverywhere(t.texture, before);
  EXPECT_EQ(ReadDepthStencil(t.depth), depthBefore);
  d3d11::SetDrawsSkipped(context, false);
  ExpectEverywhere(t.texture, before);

  // Drawing again draws.
  context->Draw(6, 0);
  ExpectEverywhere(t.texture, (Float4{0, 1, 0, 1}));
}

// State set, buffers mapped and textures uploaded while skipped are what the
// next drawn call uses: the pipeline is bound only then, from scratch.
TEST_F(DrawSkipTest, StateMapsAndUploadsWhileSkippedReachTheNextDraw) {
  Target& t = MakeTarget(4, 4);
  Target& copy = MakeTarget(4, 4);
  d3d11::SetDrawsSkipped(context, true);
  SetRaster(RasterDesc(D3D11_CULL_NONE));
  UseColorPipeline();
  Bind(t);
  ID3D11Buffer* vertices = Buffer(6 * 28, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, nullptr);
  const UINT stride = 28, offset = 0;
  context->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
  // Two discards, the way a frame refills its buffers; the second one counts.
  for (const Float4& c : {Float4{1, 0, 0, 1}, Float4{0.5f, 0.25f, 1, 1}}) {
    D3D11_MAPPED_SUBRESOURCE m{};
    ASSERT_EQ(context->Map(vertices, 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
    const auto quad = Quad(c);
    std::memcpy(m.pData, quad.data(), quad.size() * 28);
    context->Unmap(vertices, 0);
    context->Draw(6, 0);
  }
  // A texture upload and a GPU copy still happen too.
  std::vector<Float4> pixels(16, Float4{0.125f, 0, 0, 1});
  context->UpdateSubresource(copy.texture, 0, nullptr, pixels.data(), 4 * sizeof(Float4), 0);
  context->CopyResource(t.texture, copy.texture);
  ExpectEverywhere(t.texture, (Float4{0.125f, 0, 0, 1}));

  d3d11::SetDrawsSkipped(context, false);
  context->Draw(6, 0);
  ExpectEverywhere(t.texture, (Float4{0.5f, 0.25f, 1, 1}));
}

// A present while skipped shows nothing: the swap chain counts no frame.
TEST(DrawSkipSwapChainTest, PresentWhileSkippedShowsNothing) {
  platform::SetHeadless(true);
  DXGI_SWAP_CHAIN_DESC d{};
  d.BufferDesc = {16, 8, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                  DXGI_MODE_SCALING_UNSPECIFIED};
  d.SampleDesc = {1, 0};
  d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  d.BufferCount = 1;
  d.Windowed = TRUE;
  IDXGISwapChain* chain = nullptr;
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  ASSERT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1, D3D11_SDK_VERSION,
                                          &d, &chain, &device, nullptr, &context),
            S_OK);
  const d3d11::D3D11SwapChain& shown = *d3d11::D3D11SwapChain::From(chain);
  EXPECT_EQ(chain->Present(0, 0), S_OK);
  EXPECT_EQ(shown.presents, 1u);
  d3d11::SetDrawsSkipped(context, true);
  EXPECT_EQ(chain->Present(0, 0), S_OK);
  EXPECT_EQ(chain->Present(1, 0), S_OK);
  EXPECT_EQ(shown.presents, 1u);
  d3d11::SetDrawsSkipped(context, false);
  EXPECT_EQ(chain->Present(0, 0), S_OK);
  EXPECT_EQ(shown.presents, 2u);
  context->ClearState();
  SafeRelease(context);
  SafeRelease(device);
  SafeRelease(chain);
}

}  // namespace
}  // namespace d3d11test
