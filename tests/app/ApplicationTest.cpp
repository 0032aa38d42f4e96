// The shell's start-up, loop order and teardown, on a headless window with the
// virtual clock: each pass of Run is observable through the Timer and the
// frames DemoGraphics counts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/KeyState.h"
#include "app/SetupDialog.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "platform/win32/Platform.h"

namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SetHeadless(true);
    platform::SetMessageBoxesQuiet(true);
    platform::ResetMessageQueue();
    platform::SetVirtualClockMilliseconds(1'000'000);
    cursorBaseline = platform::CursorCounter();
    // Each case starts the dialog as a fresh process does; the user unticks
    // "fullscreen" and confirms the preselected desktop size.
    TheSetupResult() = SetupResult{};
    platform::SetDialogAutomation([](HWND dialog, DLGPROC procedure) {
      platform::DialogUserClick(dialog, kFullscreenCheckId);
      procedure(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    });
  }
  void TearDown() override {
    // A case that stopped early (a failed assertion) still tears down, so the
    // checks below and the leak checker see the real teardown.
    if (!shutDown) app.Shutdown();
    platform::DisableVirtualClock();
    platform::ResetMessageQueue();
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    EXPECT_EQ(platform::RegisteredClassCount(), 0);
    EXPECT_TRUE(platform::CursorVisible());
    EXPECT_EQ(gApplication, nullptr);
  }
  // ShowCursor keeps a counter, as on Windows: a cancelled start shows the
  // cursor once more than it hid it, so cases compare with where they began.
  int cursorBaseline = 0;

  void ShutDown() {
    app.Shutdown();
    shutDown = true;
  }
  Application app;
  bool shutDown = false;
};

TEST_F(ApplicationTest, CancelledDialogOpensNoWindowAndShutsDownCleanly) {
  platform::SetDialogAutomation([](HWND dialog, DLGPROC procedure) {
    procedure(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  });
  EXPECT_FALSE(app.Initialize());
  EXPECT_EQ(app.window, nullptr);
  EXPECT_EQ(app.className, nullptr);
  EXPECT_EQ(app.graphics, nullptr);
  EXPECT_NE(app.timer, nullptr);
  EXPECT_NE(app.keys, nullptr);
  ShutDown();
  EXPECT_EQ(app.timer, nullptr);
  EXPECT_EQ(app.keys, nullptr);
  EXPECT_EQ(app.instance, nullptr);
}

TEST_F(ApplicationTest, FailedGraphicsStartUpReportsAndShutsDownWhatExists) {
  // Without a data folder the first shader is missing: its report appears,
  // start-up fails after the window exists, and teardown removes it all.
  const std::filesystem::path here = std::filesystem::current_path();
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / ("tessary-empty-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  std::filesystem::current_path(empty);
  const int reports = platform::LastMessage().count;
  const bool started = app.Initialize();
  std::filesystem::current_path(here);
  std::filesystem::remove_all(empty);
  EXPECT_FALSE(started);
  EXPECT_GT(platform::LastMessage().count, reports);
  EXPECT_EQ(platform::LastMessage().caption, L"Missing Shader File");
  EXPECT_NE(app.window, nullptr);
  EXPECT_NE(app.graphics, nullptr);
  ShutDown();
  EXPECT_EQ(app.graphics, nullptr);
  EXPECT_EQ(app.window, nullptr);
}

TEST_F(ApplicationTest, StartsWindowedAtTheDesktopSizeCentred) {
  platform::SetHeadlessDesktopSize(1024, 576);
  ASSERT_TRUE(app.Initialize());
  EXPECT_EQ(app.screenWidth, 1024);
  EXPECT_EQ(app.screenHeight, 576);
  EXPECT_TRUE(app.vsync);
  EXPECT_FALSE(app.fullscreen);
  EXPECT_EQ(gApplication, &app);
  EXPECT_NE(app.window, nullptr);
  EXPECT_EQ(platform::CursorCounter(), cursorBaseline - 1);
  // The timer restarts after the soundtrack: elapsed time counts from there.
  EXPECT_EQ(app.timer->startTime, 1'000'000);
  ShutDown();
  platform::SetHeadlessDesktopSize(1280, 720);
}

TEST_F(ApplicationTest, EscapeStopsAfterTheTimerUpdateAndBeforeAFrame) {
  ASSERT_TRUE(app.Initialize());
  platform::SetVirtualClockMilliseconds(1'000'500);
  platform::InjectKey(app.window, VK_ESCAPE, true);
  app.Run();
  EXPECT_EQ(app.keys->keys[VK_ESCAPE], 1);
  EXPECT_EQ(app.timer->elapsedMs, 500);
  EXPECT_EQ(app.graphics->frameCount, 0u);
  ShutDown();
}

TEST_F(ApplicationTest, CloseStopsOnThePassThatRetrievesTheQuitMessage) {
  ASSERT_TRUE(app.Initialize());
  // Each clock reading moves the clock on by a millisecond, so a second timer
  // update would show.
  platform::SetVirtualClockStepMicroseconds(1'000);
  PostMessageW(app.window, WM_CLOSE, 0, 0);
  app.Run();
  EXPECT_EQ(app.graphics->frameCount, 1u);  // the pass that dispatched WM_CLOSE drew
  EXPECT_EQ(app.timer->elapsedMs, 0);       // and the quit pass updated nothing
  EXPECT_EQ(app.timer->frameDeltaMs, 1);
  platform::SetVirtualClockStepMicroseconds(0);
  ShutDown();
}

TEST_F(ApplicationTest, EndOfTheShowStopsTheLoop) {
  ASSERT_TRUE(app.Initialize());
  platform::SetVirtualClockMilliseconds(1'000'000 + 136'000);
  // 136000 is still a frame: inject an Escape for the pass after it.
  PostMessageW(app.window, WM_NULL, 0, 0);
  platform::InjectKey(app.window, VK_ESCAPE, true);
  app.Run();
  EXPECT_EQ(app.graphics->frameCount, 1u);
  EXPECT_EQ(app.timer->elapsedMs, 136'000);

  platform::ResetMessageQueue();
  app.keys->keys[VK_ESCAPE] = 0;
  platform::SetVirtualClockMilliseconds(1'000'000 + 136'001);
  app.Run();
  EXPECT_EQ(app.graphics->frameCount, 2u);
  ShutDown();
}

TEST_F(ApplicationTest, WindowProcedureTracksKeysAndPostsQuitOnClose) {
  ASSERT_TRUE(app.Initialize());
  SendMessageW(app.window, WM_KEYDOWN, 'A', 1);
  EXPECT_EQ(app.keys->keys['A'], 1);
  SendMessageW(app.window, WM_KEYUP, 'A', 1);
  EXPECT_EQ(app.keys->keys['A'], 0);
  SendMessageW(app.window, WM_CLOSE, 0, 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(platform::LiveWindowCount(), 1);  // closing posts quit; the window stays until Shutdown
  ShutDown();
}

// --no-dialog: the given choice, no dialog at all.
TEST_F(ApplicationTest, ADirectStartSkipsTheDialog) {
  platform::SetDialogAutomation([](HWND, DLGPROC) { ADD_FAILURE() << "the dialog opened"; });
  app.directStart = Application::Choice{640, 360, false, false};
  ASSERT_TRUE(app.Initialize());
  EXPECT_EQ(app.screenWidth, 640);
  EXPECT_EQ(app.screenHeight, 360);
  EXPECT_FALSE(app.fullscreen);
  EXPECT_FALSE(app.vsync);
  int width = 0, height = 0;
  ASSERT_TRUE(platform::WindowSize(app.window, &width, &height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 360);
  ShutDown();
}

// F11 (and Alt+Enter) fill the desktop and come back to the chosen window.
TEST_F(ApplicationTest, F11AndAltEnterToggleBetweenTheWindowAndTheFilledDesktop) {
  platform::SetHeadlessDesktopSize(1024, 576);
  app.directStart = Application::Choice{640, 360, false, true};
  ASSERT_TRUE(app.Initialize());
  int width = 0, height = 0;
  platform::InjectKey(app.window, VK_F11, true);
  platform::InjectKey(app.window, VK_F11, false);
  platform::InjectKey(app.window, VK_ESCAPE, true);
  app.Run();
  ASSERT_TRUE(platform::WindowSize(app.window, &width, &height));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 576);
  // Alt+Enter arrives as a system key.
  SendMessageW(app.window, WM_SYSKEYDOWN, VK_RETURN, 1);
  ASSERT_TRUE(platform::WindowSize(app.window, &width, &height));
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 360);
  // An auto-repeated F11 (bit 30) toggles nothing.
  SendMessageW(app.window, WM_KEYDOWN, VK_F11, 0x40000001);
  ASSERT_TRUE(platform::WindowSize(app.window, &width, &height));
  EXPECT_EQ(width, 640);
  ShutDown();
  platform::SetHeadlessDesktopSize(1280, 720);
}

// --start: the show's clock begins at the start time, after the frames before
// it ran undrawn.
TEST_F(ApplicationTest, AStartTimeSeeksTheShowThere) {
  app.directStart = Application::Choice{320, 180, false, false};
  app.startMs = 48'900;
  ASSERT_TRUE(app.Initialize());
  const std::uint64_t seekFrames = app.graphics->frameCount;
  EXPECT_GE(seekFrames, 2'900u);  // 60 per second up to 48.9 s
  platform::InjectKey(app.window, VK_ESCAPE, true);
  app.Run();
  EXPECT_GE(app.timer->elapsedMs, 48'900);
  EXPECT_LT(app.timer->elapsedMs, 48'900 + 10'000);
  ShutDown();
  EXPECT_FALSE(platform::VirtualClockEnabled());  // the player leaves no virtual clock behind
}

}  // namespace
