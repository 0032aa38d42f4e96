// The graphics device on a headless window: what Initialize leaves bound and
// computed, the frame bracket, and Shutdown after failures.
#include "gfx/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/Platform.h"
#include "support/HeadlessWindow.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace {

using d3d11test::Float4;

class GraphicsDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override { graphics.Shutdown(); }
  bool Start(int width, int height, bool vsync = true) {
    return graphics.Initialize(vsync, width, height, false, window, 10000.0f, 1.0f);
  }
  std::vector<std::array<std::uint8_t, 4>> ReadBackBuffer() {
    ID3D11Texture2D* buffer = nullptr;
    EXPECT_EQ(graphics.swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&buffer)), S_OK);
    D3D11_TEXTURE2D_DESC desc;
    buffer->GetDesc(&desc);
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Texture2D* staging = nullptr;
    EXPECT_EQ(graphics.device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
    graphics.context->CopyResource(staging, buffer);
    D3D11_MAPPED_SUBRESOURCE m{};
    EXPECT_EQ(graphics.context->Map(staging, 0, D3D11_MAP_READ, 0, &m), S_OK);
    std::vector<std::array<std::uint8_t, 4>> pixels(desc.Width * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
      std::memcpy(&pixels[y * desc.Width], static_cast<const std::uint8_t*>(m.pData) + y * m.RowPitch, desc.Width * 4);
    graphics.context->Unmap(staging, 0);
    staging->Release();
    buffer->Release();
    return pixels;
  }

  HeadlessWindow headless;
  HWND window = headless.Create(64, 32);
  GraphicsDevice graphics;
};

TEST_F(GraphicsDeviceTest, InitializeFillsEveryField) {
  ASSERT_TRUE(Start(64, 32));
  EXPECT_TRUE(graphics.vsyncEnabled);
  EXPECT_NE(std::string(graphics.adapterDescription).find("llvmpipe"), std::string::npos);
  EXPECT_NE(graphics.swapChain, nullptr);
  EXPECT_NE(graphics.device, nullptr);
  EXPECT_NE(graphics.context, nullptr);
  EXPECT_NE(graphics.backBufferView, nullptr);
  EXPECT_NE(graphics.depthStencilBuffer, nullptr);
  EXPECT_NE(graphics.depthStencilState, nullptr);
  EXPECT_NE(graphics.depthStencilView, nullptr);
  EXPECT_NE(graphics.alphaBlendState, nullptr);
  EXPECT_NE(graphics.rasterizerState, nullptr);
  EXPECT_EQ(graphics.screenWidth, 64);
  EXPECT_EQ(graphics.screenHeight, 32);
  EXPECT_EQ(graphics.viewport.Width, 64.0f);
  EXPECT_EQ(graphics.viewport.Height, 32.0f);
  EXPECT_EQ(graphics.viewport.MaxDepth, 1.0f);
  D3D11_TEXTURE2D_DESC depth{};
  graphics.depthStencilBuffer->GetDesc(&depth);
  EXPECT_EQ(depth.Width, 64u);
  EXPECT_EQ(depth.Format, DXGI_FORMAT_D24_UNORM_S8_UINT);
}

// The orthographic matrices map a box of the window (half, quarter) size
// centred on the origin onto clip space; the projection has a quarter-pi
// vertical field of view at the window's aspect.
TEST_F(GraphicsDeviceTest, MatricesFitTheWindow) {
  ASSERT_TRUE(Start(64, 32));
  auto project = [](const D3DXMATRIX& m, float x, float y) {
    return std::array<float, 2>{x * m._11 + y * m._21 + m._41, x * m._12 + y * m._22 + m._42};
  };
  EXPECT_EQ(project(graphics.orthoMatrix, 32, 16), (std::array<float, 2>{1, 1}));
  EXPECT_EQ(project(graphics.orthoHalfMatrix, -16, 8), (std::array<float, 2>{-1, 1}));
  EXPECT_EQ(project(graphics.orthoQuarterMatrix, 8, -4), (std::array<float, 2>{1, -1}));
  EXPECT_NEAR(graphics.projectionMatrix._22, 1.0 / std::tan(M_PI / 8), 1e-5);
  EXPECT_NEAR(graphics.projectionMatrix._11, graphics.projectionMatrix._22 / 2.0, 1e-5);
  EXPECT_EQ(graphics.worldMatrix._11, 1.0f);
  EXPECT_EQ(graphics.worldMatrix._41, 0.0f);
}

struct RateCase {
  const char* name;
  bool vsync;
  int width, height;
  DXGI_RATIONAL expected;
};

class RefreshRateTest : public GraphicsDeviceTest, public ::testing::WithParamInterface<RateCase> {};

// V-sync on asks for the rate of the last mode of the requested size (the
// headless list has 59.94 then 60 Hz for each size); v-sync off, or no mode of
// that size, asks for none (0/1).
TEST_P(RefreshRateTest, SwapChainAsksForTheModesRate) {
  const RateCase& c = GetParam();
  platform::SetHeadlessDesktopSize(1280, 720);
  ASSERT_TRUE(Start(c.width, c.height, c.vsync));
  DXGI_SWAP_CHAIN_DESC desc{};
  ASSERT_EQ(graphics.swapChain->GetDesc(&desc), S_OK);
  EXPECT_EQ(desc.BufferDesc.RefreshRate.Numerator, c.expected.Numerator);
  EXPECT_EQ(desc.BufferDesc.RefreshRate.Denominator, c.expected.Denominator);
}

INSTANTIATE_TEST_SUITE_P(Modes, RefreshRateTest,
                         ::testing::Values(RateCase{"vsyncListed", true, 800, 600, {60, 1}},
                                           RateCase{"vsyncOff", false, 800, 600, {0, 1}},
                                           RateCase{"vsyncUnlisted", true, 64, 32, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// No resolution chosen: the desktop size.
TEST_F(GraphicsDeviceTest, ZeroSizeTakesTheDesktop) {
  platform::SetHeadlessDesktopSize(320, 200);
  ASSERT_TRUE(Start(0, 0));
  EXPECT_EQ(graphics.screenWidth, 320);
  EXPECT_EQ(graphics.screenHeight, 200);
  platform::SetHeadlessDesktopSize(1280, 720);
}

// The frame bracket with v-sync on and off: clear to transparent black, clear
// depth only, present.
TEST_F(GraphicsDeviceTest, FrameBracketPresentsWithAndWithoutVsync) {
  for (bool vsync : {true, false}) {
    ASSERT_TRUE(Start(64, 32, vsync));
    const float black[4] = {0, 0, 0, 0};
    graphics.context->ClearRenderTargetView(graphics.backBufferView, black);
    graphics.context->ClearDepthStencilView(graphics.depthStencilView, D3D11_CLEAR_DEPTH, 1.0f, 0);
    EXPECT_EQ(graphics.swapChain->Present(graphics.vsyncEnabled ? 1 : 0, 0), S_OK);
    for (const auto& p : ReadBackBuffer()) EXPECT_EQ(p, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    graphics.Shutdown();
  }
}

// What Initialize leaves bound: the back buffer and depth view, alpha blending,
// back-face culling, less-than depth counting failures in the stencil.
TEST_F(GraphicsDeviceTest, DefaultsAreBoundAfterInitialize) {
  ASSERT_TRUE(Start(64, 32));
  ID3D11DeviceContext* c = graphics.context;
  const float clear[4] = {0, 0, 1, 1};
  c->ClearRenderTargetView(graphics.backBufferView, clear);
  c->ClearDepthStencilView(graphics.depthStencilView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
  const auto vsBlob = d3d11test::Blob(d3d11test::ColorVertexShader());
  const auto psBlob = d3d11test::Blob(d3d11test::ColorPixelShader());
  ID3D11VertexShader* vs = nullptr;
  ID3D11PixelShader* ps = nullptr;
  ID3D11InputLayout* layout = nullptr;
  ASSERT_EQ(graphics.device->CreateVertexShader(vsBlob.data(), vsBlob.size(), nullptr, &vs), S_OK);
  ASSERT_EQ(graphics.device->CreatePixelShader(psBlob.data(), psBlob.size(), nullptr, &ps), S_OK);
  const D3D11_INPUT_ELEMENT_DESC elements[] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0}};
  ASSERT_EQ(graphics.device->CreateInputLayout(elements, 2, vsBlob.data(), vsBlob.size(), &layout), S_OK);
  // Left half: clockwise (front), red at half alpha. Right half: the same,
  // counter-clockwise (culled).
  const float v[] = {-1, 1, 0.5f, 1, 0, 0, 0.5f, 0, 1, 0.5f, 1, 0, 0, 0.5f, -1, -1, 0.5f, 1, 0, 0, 0.5f,
                     0,  1, 0.5f, 1, 0, 0, 0.5f, 0, -1, 0.5f, 1, 0, 0, 0.5f, 1, 1, 0.5f, 1, 0, 0, 0.5f};
  D3D11_BUFFER_DESC bd{sizeof v, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
  D3D11_SUBRESOURCE_DATA init{v, 0, 0};
  ID3D11Buffer* vb = nullptr;
  ASSERT_EQ(graphics.device->CreateBuffer(&bd, &init, &vb), S_OK);
  const UINT stride = 28, offset = 0;
  c->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
  c->IASetInputLayout(layout);
  c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  c->VSSetShader(vs, nullptr, 0);
  c->PSSetShader(ps, nullptr, 0);
  c->Draw(6, 0);
  c->Draw(3, 0);  // the front triangle again, behind itself: fails depth, counts in the stencil
  auto pixels = ReadBackBuffer();
  const auto left = pixels[16 * 64 + 4];
  EXPECT_NEAR(left[0], 128, 1);
  EXPECT_NEAR(left[2], 128, 1);  // 0.5 of the blue underneath
  EXPECT_NEAR(left[3], 128, 1);  // destination alpha := source alpha
  EXPECT_EQ(pixels[16 * 64 + 60], (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  c->ClearState();
  vb->Release();
  layout->Release();
  ps->Release();
  vs->Release();
}

// Shutdown releases only what exists: before Initialize, after a failed one,
// and twice.
TEST_F(GraphicsDeviceTest, ShutdownAfterFailureReleasesWhatExists) {
  graphics.Shutdown();
  EXPECT_FALSE(Start(20000, 32));  // the back buffer cannot be that wide
  EXPECT_EQ(graphics.swapChain, nullptr);
  EXPECT_EQ(graphics.backBufferView, nullptr);
  graphics.Shutdown();
  graphics.Shutdown();
  EXPECT_EQ(graphics.device, nullptr);
}

// Without OpenGL 4.5 Initialize fails at its first step and Shutdown is safe.
TEST(GraphicsDeviceDeathTest, NoOpenGl45FailsInitialize) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("MESA_GL_VERSION_OVERRIDE", "4.3", 1);
        HeadlessWindow headless;
        const HWND window = headless.Create(64, 32);
        GraphicsDevice graphics;
        const bool ok = graphics.Initialize(true, 64, 32, false, window, 10000.0f, 1.0f);
        graphics.Shutdown();
        std::exit(!ok && graphics.device == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
