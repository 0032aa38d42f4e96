// DXGI: the one adapter (the GL renderer), its one output, the mode list's
// count-then-fill protocol, and the swap chain on a headless window.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/dxgi/DisplayModes.h"
#include "platform/win32/Platform.h"
#include "platform/win32/StandInLog.h"
#include "platform/win32/Window.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

class DxgiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHeadless(true);
    platform::SetHeadlessDesktopSize(1366, 768);
    ASSERT_EQ(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ASSERT_EQ(factory->EnumAdapters(0, &adapter), S_OK);
    ASSERT_EQ(adapter->EnumOutputs(0, &output), S_OK);
  }
  void TearDown() override {
    SafeRelease(output);
    SafeRelease(adapter);
    SafeRelease(factory);
  }
  IDXGIFactory* factory = nullptr;
  IDXGIAdapter* adapter = nullptr;
  IDXGIOutput* output = nullptr;
};

TEST_F(DxgiTest, OneAdapterNamedAfterTheRendererWithOneOutput) {
  DXGI_ADAPTER_DESC desc{};
  ASSERT_EQ(adapter->GetDesc(&desc), S_OK);
  std::wstring name(desc.Description);
  EXPECT_NE(name.find(L"llvmpipe"), std::wstring::npos) << "the CI renderer";
  IDXGIAdapter* second = nullptr;
  EXPECT_EQ(factory->EnumAdapters(1, &second), DXGI_ERROR_NOT_FOUND);
  EXPECT_EQ(second, nullptr);
  IDXGIOutput* other = nullptr;
  EXPECT_EQ(adapter->EnumOutputs(1, &other), DXGI_ERROR_NOT_FOUND);
  DXGI_OUTPUT_DESC out{};
  ASSERT_EQ(output->GetDesc(&out), S_OK);
  EXPECT_STRNE(std::wstring(out.DeviceName).c_str(), L"");
  EXPECT_EQ(out.DesktopCoordinates.right - out.DesktopCoordinates.left, 1366);
}

TEST_F(DxgiTest, Factory1AndAdapter1DescribeTheSameAdapter) {
  IDXGIFactory1* f1 = nullptr;
  ASSERT_EQ(CreateDXGIFactory1(IID_IDXGIFactory1, reinterpret_cast<void**>(&f1)), S_OK);
  IDXGIAdapter1* a1 = nullptr;
  ASSERT_EQ(f1->EnumAdapters1(0, &a1), S_OK);
  DXGI_ADAPTER_DESC1 d1{};
  DXGI_ADAPTER_DESC d{};
  ASSERT_EQ(a1->GetDesc1(&d1), S_OK);
  ASSERT_EQ(adapter->GetDesc(&d), S_OK);
  EXPECT_EQ(std::wstring(d1.Description), std::wstring(d.Description));
  void* wrong = nullptr;
  EXPECT_EQ(f1->QueryInterface(IID_IDXGISwapChain, &wrong), E_NOINTERFACE);
  a1->Release();
  f1->Release();
}

// Count, then fill; a short buffer gets what fits and DXGI_ERROR_MORE_DATA.
TEST_F(DxgiTest, ModeListCountThenFill) {
  UINT count = 0;
  ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, nullptr), S_OK);
  ASSERT_GT(count, 2u);
  std::vector<DXGI_MODE_DESC> modes(count);
  ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes.data()), S_OK);
  EXPECT_EQ(count, modes.size());
  UINT few = 2;
  EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &few, modes.data()), DXGI_ERROR_MORE_DATA);
  EXPECT_EQ(few, 2u);
  UINT none = 99;
  EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R32G32B32A32_FLOAT, 0, &none, nullptr), S_OK);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, nullptr, nullptr), DXGI_ERROR_INVALID_CALL);
}

// Headless: the common sizes that fit the desktop plus the desktop itself,
// ascending, each at 59.94 and 60 Hz.
TEST(HeadlessModesTest, FitTheDesktopAscending) {
  auto modes = dxgi::HeadlessModes(1366, 768);
  ASSERT_FALSE(modes.empty());
  EXPECT_TRUE(std::is_sorted(modes.begin(), modes.end(), [](const auto& a, const auto& b) {
    return a.Width != b.Width ? a.Width < b.Width : a.Height < b.Height;
  }));
  for (const auto& m : modes) {
    EXPECT_LE(m.Width, 1366u);
    EXPECT_LE(m.Height, 768u);
    EXPECT_EQ(m.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_NE(m.RefreshRate.Denominator, 0u);
  }
  const auto desktop = std::count_if(modes.begin(), modes.end(), [](const auto& m) {
    return m.Width == 1366 && m.Height == 768;
  });
  EXPECT_EQ(desktop, 2);
  EXPECT_EQ(modes.back().RefreshRate.Numerator, 60u);  // of 59.94 and 60, 60 last
}

class SwapChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHeadless(true);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"SwapChainTest";
    RegisterClassExW(&wc);
    window = CreateWindowExW(0, L"SwapChainTest", L"test", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (window) DestroyWindow(window);
    UnregisterClassW(L"SwapChainTest", nullptr);
  }
  HRESULT Create(UINT width, UINT height) {
    DXGI_SWAP_CHAIN_DESC d{};
    d.BufferDesc = {width, height, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                    DXGI_MODE_SCALING_UNSPECIFIED};
    d.SampleDesc = {1, 0};
    d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    d.BufferCount = 1;
    d.OutputWindow = window;
    d.Windowed = TRUE;
    d.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    return D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1, D3D11_SDK_VERSION,
                                         &d, &chain, &device, nullptr, &context);
  }
  void Release() {
    if (context) context->ClearState();
    SafeRelease(context);
    SafeRelease(device);
    if (chain) chain->SetFullscreenState(FALSE, nullptr);
    SafeRelease(chain);
  }
  HWND window = nullptr;
  IDXGISwapChain* chain = nullptr;
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
};

// Clear buffer 0, present with interval 0 and 1; the buffer keeps its picture
// and reads back through a staging copy.
TEST_F(SwapChainTest, PresentWithIntervalZeroAndOne) {
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Create(32, 16), S_OK);
  ID3D11Texture2D* buffer = nullptr;
  ASSERT_EQ(chain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&buffer)), S_OK);
  D3D11_TEXTURE2D_DESC desc{};
  buffer->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 32u);
  EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  ID3D11RenderTargetView* view = nullptr;
  ASSERT_EQ(device->CreateRenderTargetView(buffer, nullptr, &view), S_OK);
  const float color[4] = {1, 0.5f, 0, 1};
  context->ClearRenderTargetView(view, color);
  EXPECT_EQ(chain->Present(0, 0), S_OK);
  EXPECT_EQ(chain->Present(1, 0), S_OK);
  EXPECT_EQ(chain->Present(5, 0), DXGI_ERROR_INVALID_CALL);
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ID3D11Texture2D* staging = nullptr;
  ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
  context->CopyResource(staging, buffer);
  D3D11_MAPPED_SUBRESOURCE m{};
  ASSERT_EQ(context->Map(staging, 0, D3D11_MAP_READ, 0, &m), S_OK);
  const auto* px = static_cast<const std::uint8_t*>(m.pData) + 5 * m.RowPitch + 7 * 4;
  EXPECT_EQ(px[0], 255);
  EXPECT_NEAR(px[1], 128, 1);
  EXPECT_EQ(px[2], 0);
  context->Unmap(staging, 0);
  staging->Release();
  view->Release();
  buffer->Release();
  Release();
}

// A zero size takes the window's client size, as DXGI does.
TEST_F(SwapChainTest, ZeroSizeTakesTheWindowSize) {
  ASSERT_EQ(Create(0, 0), S_OK);
  DXGI_SWAP_CHAIN_DESC d{};
  ASSERT_EQ(chain->GetDesc(&d), S_OK);
  EXPECT_EQ(d.BufferDesc.Width, 64u);
  EXPECT_EQ(d.BufferDesc.Height, 48u);
  EXPECT_EQ(chain->SetFullscreenState(TRUE, nullptr), S_OK);
  BOOL full = FALSE;
  chain->GetFullscreenState(&full, nullptr);
  EXPECT_EQ(full, TRUE);
  Release();
}


struct ChainRefusal {
  const char* name;
  void (*change)(DXGI_SWAP_CHAIN_DESC&);
  HRESULT expected;
};

class SwapChainRefusalTest : public ::testing::TestWithParam<ChainRefusal> {};

// A swap chain Direct3D would make but the stand-in does not: E_NOTIMPL; one
// DXGI refuses: DXGI_ERROR_INVALID_CALL. Nothing is handed out either way.
TEST_P(SwapChainRefusalTest, FailsWithTheCodeAndHandsOutNothing) {
  platform::SetHeadless(true);
  DXGI_SWAP_CHAIN_DESC d{};
  d.BufferDesc = {16, 16, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                  DXGI_MODE_SCALING_UNSPECIFIED};
  d.SampleDesc = {1, 0};
  d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  d.BufferCount = 1;
  d.Windowed = TRUE;
  d.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  GetParam().change(d);
  auto* chain = reinterpret_cast<IDXGISwapChain*>(std::uintptr_t{64});
  auto* device = reinterpret_cast<ID3D11Device*>(std::uintptr_t{64});
  auto* context = reinterpret_cast<ID3D11DeviceContext*>(std::uintptr_t{64});
  testing::internal::CaptureStderr();
  EXPECT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                          D3D11_SDK_VERSION, &d, &chain, &device, nullptr, &context),
            GetParam().expected);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(chain, nullptr);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(context, nullptr);
  const std::string id =
      std::string("d3d11: D3D11CreateDeviceAndSwapChain: ") + platform::ResultName(GetParam().expected);
  EXPECT_NE(log.find(id + ": "), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, SwapChainRefusalTest,
    ::testing::Values(
        ChainRefusal{"Multisampled", [](DXGI_SWAP_CHAIN_DESC& d) { d.SampleDesc.Count = 4; }, E_NOTIMPL},
        ChainRefusal{"FloatFormat",
                     [](DXGI_SWAP_CHAIN_DESC& d) { d.BufferDesc.Format = DXGI_FORMAT_R16G16B16A16_FLOAT; }, E_NOTIMPL},
        ChainRefusal{"FlipEffect", [](DXGI_SWAP_CHAIN_DESC& d) { d.SwapEffect = DXGI_SWAP_EFFECT(3); }, E_NOTIMPL},
        ChainRefusal{"NoBuffers", [](DXGI_SWAP_CHAIN_DESC& d) { d.BufferCount = 0; }, DXGI_ERROR_INVALID_CALL},
        ChainRefusal{"TooManyBuffers", [](DXGI_SWAP_CHAIN_DESC& d) { d.BufferCount = 17; }, DXGI_ERROR_INVALID_CALL},
        ChainRefusal{"NotARenderTarget", [](DXGI_SWAP_CHAIN_DESC& d) { d.BufferUsage = DXGI_USAGE_SHADER_INPUT; },
                     DXGI_ERROR_INVALID_CALL}),
    [](const auto& info) { return std::string(info.param.name); });


// The stable ids name the codes as Windows does; the DXGI codes are declared
// above the log, so a renumbered one would show here.
TEST(StandInLogTest, NamesEveryCodeTheStandInsReturn) {
  const struct {
    HRESULT code;
    const char* name;
  } names[] = {{E_NOTIMPL, "E_NOTIMPL"},
               {E_INVALIDARG, "E_INVALIDARG"},
               {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
               {E_FAIL, "E_FAIL"},
               {DXGI_ERROR_INVALID_CALL, "DXGI_ERROR_INVALID_CALL"},
               {DXGI_ERROR_NOT_FOUND, "DXGI_ERROR_NOT_FOUND"},
               {DXGI_ERROR_MORE_DATA, "DXGI_ERROR_MORE_DATA"},
               {DXGI_ERROR_UNSUPPORTED, "DXGI_ERROR_UNSUPPORTED"},
               {DXGI_ERROR_WAS_STILL_DRAWING, "DXGI_ERROR_WAS_STILL_DRAWING"},
               {DXGI_ERROR_NOT_CURRENTLY_AVAILABLE, "DXGI_ERROR_NOT_CURRENTLY_AVAILABLE"},
               {static_cast<HRESULT>(0x80001234u), "0x80001234"}};
  for (const auto& n : names) EXPECT_STREQ(platform::ResultName(n.code), n.name);
}

}  // namespace
}  // namespace d3d11test
