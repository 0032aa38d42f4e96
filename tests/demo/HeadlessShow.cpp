#include "tests/demo/HeadlessShow.h"

#include "gfx/GraphicsDevice.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Windows.h"
#include "tools/capture/BackBufferReader.h"

namespace {

constexpr const wchar_t* kClassName = L"TessaryShowTest";

LRESULT ShowWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void HeadlessShow::SetUp() {
  platform::SetHeadless(true);
  platform::SetMessageBoxesQuiet(true);
  platform::SetVirtualClockMicroseconds(0);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ShowWindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
  timer.Initialize();
}

void HeadlessShow::TearDown() {
  demo.Shutdown();
  if (window != nullptr) DestroyWindow(window);
  window = nullptr;
  UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
  platform::DisableVirtualClock();
}

bool HeadlessShow::Start(int width, int height) {
  window = CreateWindowExW(0, kClassName, L"Tessary", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  return demo.Initialize(width, height, false, false, window, &timer, &keys);
}

bool HeadlessShow::FrameAt(std::int64_t ms) {
  timer.elapsedMs = ms;
  return demo.Frame();
}

RgbImage HeadlessShow::BackBuffer() {
  RgbImage image;
  GraphicsDevice* device = demo.graphicsDevice;
  EXPECT_TRUE(ReadBackBuffer(device->swapChain, device->device, device->context, image));
  return image;
}

double MeanLevel(const RgbImage& image) {
  if (image.rgb.empty()) return 0.0;
  double sum = 0.0;
  for (std::uint8_t v : image.rgb) sum += v;
  return sum / static_cast<double>(image.rgb.size());
}

int MaxLevel(const RgbImage& image) {
  int m = 0;
  for (std::uint8_t v : image.rgb) m = v > m ? v : m;
  return m;
}
