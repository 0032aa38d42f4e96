// Presenting into a real window (SDL GL context), v-sync on and off: the
// picture arrives upright. Needs a display (run under `xvfb-run -a`); without
// one the test is skipped, as the headless path is what CI covers.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/win32/Platform.h"
#include "platform/win32/Windows.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

TEST(WindowPresentTest, FramesArriveUprightWithAndWithoutVsync) {
  platform::SetHeadless(false);
  if (!platform::EnsureVideo()) GTEST_SKIP() << "no display";
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy")
    GTEST_SKIP() << "no display (SDL driver " << (driver ? driver : "none") << ")";
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"WindowPresentTest";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND window = CreateWindowExW(0, L"WindowPresentTest", L"Tessary", WS_POPUP, 0, 0, 64, 32, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  ASSERT_NE(platform::SdlWindowFromHwnd(window), nullptr);

  DXGI_SWAP_CHAIN_DESC d{};
  d.BufferDesc = {64, 32, {0, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                  DXGI_MODE_SCALING_UNSPECIFIED};
  d.SampleDesc = {1, 0};
  d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  d.BufferCount = 1;
  d.OutputWindow = window;
  d.Windowed = TRUE;
  IDXGISwapChain* chain = nullptr;
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  ASSERT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0,
                                          D3D11_SDK_VERSION, &d, &chain, &device, nullptr, &context),
            S_OK);
  ID3D11Texture2D* buffer = nullptr;
  ASSERT_EQ(chain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&buffer)), S_OK);
  // Top half red, bottom half green, in Direct3D's row order.
  std::vector<std::uint32_t> rows(64 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) rows[y * 64 + x] = y < 16 ? 0xff0000ffu : 0xff00ff00u;
  for (UINT interval : {1u, 0u}) {
    context->UpdateSubresource(buffer, 0, nullptr, rows.data(), 64 * 4, 0);
    // A new window may miss its first frames while the display server maps it.
    for (int frame = 0; frame < 3; ++frame) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      EXPECT_EQ(chain->Present(interval, 0), S_OK);
    }
    // What was blitted into the window: its back buffer (Mesa keeps it across
    // the swap), rows counted from the bottom.
    std::vector<std::uint32_t> shown(64 * 32);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 64, 32, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    EXPECT_EQ(shown[31 * 64 + 10], 0xff0000ffu) << "top of the window red, interval " << interval;
    EXPECT_EQ(shown[0 * 64 + 10], 0xff00ff00u) << "bottom green, interval " << interval;
  }
  buffer->Release();
  context->ClearState();
  context->Release();
  device->Release();
  chain->SetFullscreenState(FALSE, nullptr);
  chain->Release();
  DestroyWindow(window);
  UnregisterClassW(L"WindowPresentTest", nullptr);
}

}  // namespace
}  // namespace d3d11test
