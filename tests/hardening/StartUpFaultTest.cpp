// Every creation the show's set-up makes, refused in turn: the start-up stops
// with a message (or, for a sprite picture, goes on untextured with a warning)
// and Shutdown releases exactly what exists. ASan checks that nothing leaks.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "app/KeyState.h"
#include "app/Timer.h"
#include "demo/DemoGraphics.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageBox.h"
#include "tools/capture/HeadlessWindow.h"

namespace {

using d3d11::CreationKind;
constexpr int kKinds = static_cast<int>(CreationKind::Count);

#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned kPointsPerKind = 2;  // the first and the last
#else
constexpr unsigned kPointsPerKind = 8;
#endif

struct Outcome {
  bool started = false;
  bool messaged = false;
  std::string log;
  bool released = false;
  std::array<unsigned, kKinds> created{};  // the refused one included
};

// One start-up and teardown on a fresh window, with the `n`-th creation of
// `kind` refused (`n` 0: none).
Outcome StartAndShutDown(CreationKind kind, unsigned n) {
  platform::SetVirtualClockMicroseconds(0);
  HeadlessWindow headless;
  Timer timer;
  timer.Initialize();
  KeyState keys;
  auto demo = std::make_unique<DemoGraphics>();
  const int messagesBefore = platform::LastMessage().count;
  testing::internal::CaptureStderr();
  d3d11::FailNthCreation(kind, n);
  Outcome outcome;
  HWND window = headless.Create(160, 90);
  outcome.started = window != nullptr && demo->Initialize(160, 90, false, false, window, &timer, &keys);
  for (int k = 0; k < kKinds; ++k) outcome.created[k] = d3d11::CreationCount(static_cast<CreationKind>(k));
  d3d11::FailNthCreation(kind, 0);
  demo->Shutdown();
  outcome.log = testing::internal::GetCapturedStderr();
  outcome.messaged = platform::LastMessage().count > messagesBefore;
  outcome.released = demo->graphicsDevice == nullptr && demo->renderStates == nullptr && demo->shaders == nullptr &&
                     demo->textureCache == nullptr && demo->sceneLibrary == nullptr && demo->loadingSprite == nullptr &&
                     demo->sceneTexture == nullptr && demo->glowTexture2 == nullptr &&
                     demo->compositeSprite == nullptr && demo->flashSprite == nullptr;
  headless.Destroy();
  platform::DisableVirtualClock();
  return outcome;
}

// The log holds a line of the show's own besides the stand-in's, saying what
// is missing.
bool SaysWhatIsMissing(const std::string& log) {
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    if (end > start && log.compare(start, 7, "d3d11: ") != 0) return true;
    start = end + 1;
  }
  return false;
}

// The creations to refuse out of `total`: all of them when few, else the
// first, the last and an even spread between.
std::set<unsigned> Spread(unsigned total) {
  std::set<unsigned> points;
  if (total == 0) return points;
  for (unsigned i = 0; i < kPointsPerKind; ++i)
    points.insert(1 + static_cast<unsigned>(static_cast<unsigned long long>(total - 1) * i / (kPointsPerKind - 1)));
  return points;
}

TEST(StartUpFaults, EveryRefusedCreationFailsCleanly) {
  platform::SetMessageBoxesQuiet(true);
  const Outcome clean = StartAndShutDown(CreationKind::Count, 0);
  ASSERT_TRUE(clean.started) << clean.log;
  const std::array<unsigned, kKinds>& totals = clean.created;
  // The set-up makes objects of every kind it uses; a kind it never makes
  // would leave that part of the seam untested.
  for (CreationKind used : {CreationKind::Buffer, CreationKind::Texture2D, CreationKind::ShaderResourceView,
                            CreationKind::RenderTargetView, CreationKind::BlendState, CreationKind::SamplerState,
                            CreationKind::DepthStencilState, CreationKind::RasterizerState,
                            CreationKind::InputLayout, CreationKind::Shader})
    EXPECT_GT(totals[static_cast<int>(used)], 0u) << d3d11::CreationKindName(used);

  for (int k = 0; k < kKinds; ++k) {
    const auto kind = static_cast<CreationKind>(k);
    for (unsigned n : Spread(totals[k])) {
      SCOPED_TRACE(std::string(d3d11::CreationKindName(kind)) + " " + std::to_string(n) + " of " +
                   std::to_string(totals[k]));
      const Outcome o = StartAndShutDown(kind, n);
      EXPECT_GE(o.created[k], n);
      EXPECT_NE(o.log.find("refused by fault injection"), std::string::npos) << o.log;
      if (o.started) {
        // Only a picture, a scene object or the loading bar may go missing
        // without stopping the show, and then with a line saying which.
        EXPECT_FALSE(o.messaged) << o.log;
        EXPECT_TRUE(SaysWhatIsMissing(o.log)) << o.log;
      } else {
        EXPECT_TRUE(o.messaged) << o.log;
      }
      EXPECT_TRUE(o.released) << o.log;
    }
  }
}

}  // namespace
