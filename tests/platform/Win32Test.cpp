/*
 * Runs the platform layer's key mapping, clocks, windows, message queue and message box in
 * headless mode or on a virtual clock. The window fixture registers a class whose procedure counts
 * closes and destroys, then leaves each message to the default handling. PostMessageW queues a
 * message, PeekMessageW takes it out and DispatchMessageW hands it to that procedure. Clock, queue
 * and desktop size are shared settings, so tests set what they need and reset it afterwards.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include "platform/win32/Platform.h"
#include "platform/win32/Windows.h"

namespace {

TEST(VirtualKeys, MapSdlKeysToWindowsCodes) {
  struct Case {
    SDL_Keycode sdl;
    UINT vk;
  };
  // Letters map to their upper-case code, so SDLK_a gives 'A'. Keypad Enter shares Return's code,
  // left and right modifiers fold into one, and Caps Lock gives 0.
  const Case cases[] = {
      {SDLK_ESCAPE, 27},    {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_SPACE, 0x20}, {SDLK_a, 'A'},
      {SDLK_z, 'Z'},        {SDLK_0, '0'},       {SDLK_9, '9'},         {SDLK_LEFT, 0x25},  {SDLK_UP, 0x26},
      {SDLK_RIGHT, 0x27},   {SDLK_DOWN, 0x28},   {SDLK_F1, 0x70},       {SDLK_F12, 0x7B},   {SDLK_TAB, 0x09},
      {SDLK_BACKSPACE, 8},  {SDLK_LSHIFT, 0x10}, {SDLK_RCTRL, 0x11},    {SDLK_LALT, 0x12},  {SDLK_CAPSLOCK, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

TEST(Clock, PerformanceCounterRunsAtTenMegahertzOnTheVirtualClock) {
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10'000'000);

  platform::SetVirtualClockMilliseconds(5'000);
  LARGE_INTEGER counter{};
  ASSERT_TRUE(QueryPerformanceCounter(&counter));
  // 5,000 ms is 5 seconds, and 5 times 10,000,000 ticks is 50,000,000. GetTickCount reads the same
  // clock in milliseconds.
  EXPECT_EQ(counter.QuadPart, 50'000'000);
  EXPECT_EQ(GetTickCount(), 5'000u);
  platform::DisableVirtualClock();

  platform::SetPerformanceCounterAvailable(false);
  EXPECT_FALSE(QueryPerformanceFrequency(&frequency));
  // The switch outlasts the test, so it is turned on again for later users of the counter.
  platform::SetPerformanceCounterAvailable(true);
}

LRESULT CountingProcedure(HWND, UINT message, WPARAM, LPARAM);
// The counters sit outside the fixture because a window procedure is a plain function with no test
// object to reach.
int gCloses = 0;
int gDestroys = 0;
LRESULT CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) ++gCloses;
  if (message == WM_DESTROY) ++gDestroys;
  // Passing the message on is what makes a close destroy the window, which brings WM_DESTROY back
  // to this procedure.
  return DefWindowProcW(window, message, wParam, lParam);
}

class HeadlessWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHeadless(true);
    // A message left by an earlier test would otherwise be the first one peeked.
    platform::ResetMessageQueue();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = CountingProcedure;
    wc.lpszClassName = L"TestClass";
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }
  void TearDown() override {
    // A class can go only after its last window, so each test has to destroy the windows it
    // creates.
    UnregisterClassW(L"TestClass", nullptr);
    platform::ResetMessageQueue();
  }
};

TEST_F(HeadlessWindows, QueueDeliversPostedMessagesBeforeQuit) {
  HWND window = CreateWindowExW(0, L"TestClass", L"t", WS_POPUP, 0, 0, 64, 32, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  ASSERT_TRUE(platform::WindowSize(window, &w, &h));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);

  // The quit is posted first on purpose: it must still wait until the key message has been taken.
  PostQuitMessage(0);
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_KEYDOWN);
  EXPECT_EQ(msg.wParam, VK_ESCAPE);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  // Nothing left: the record is untouched.
  msg.message = 1234;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, 1234u);

  // The class cannot go while a window of it lives.
  EXPECT_FALSE(UnregisterClassW(L"TestClass", nullptr));
  // Both counts start from zero here, so the checks below see only the close that is dispatched.
  gCloses = gDestroys = 0;
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageW(&msg);
  EXPECT_EQ(gCloses, 1);
  EXPECT_EQ(gDestroys, 1);  // the default for WM_CLOSE destroys the window
  EXPECT_EQ(platform::LiveWindowCount(), 0);
  EXPECT_FALSE(PostMessageW(window, WM_CLOSE, 0, 0));  // a stale handle is no window
}

TEST_F(HeadlessWindows, ZeroSizeTakesTheDesktopAndUnknownClassesFail) {
  platform::SetHeadlessDesktopSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  // A width and height of 0 take the desktop's size, here 800 x 600.
  HWND window = CreateWindowExW(0, L"TestClass", L"t", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  int w = 0, h = 0;
  ASSERT_TRUE(platform::WindowSize(window, &w, &h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_TRUE(DestroyWindow(window));
  // The handle went stale with the first call, so a second destroy reports failure.
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"t", 0, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr), nullptr);
  // The desktop size outlasts the test, so the 800 x 600 must not stay for the next one.
  platform::SetHeadlessDesktopSize(1280, 720);
}

TEST(MessageBox, WritesCaptionAndTextToStandardError) {
  platform::SetHeadless(true);
  // Capture has to start before the call; reading it back below also ends it.
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxW(nullptr, L"Could not initialize Direct3D", L"Error", MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Could not initialize Direct3D\n");
  EXPECT_EQ(platform::LastMessage().caption, L"Error");
}

}  // namespace
