// Every place in the show's set-up that creates a graphics object, refused
// once on the real device, also the creations that cannot fail for real (a
// state, a view of a texture just made). The set-up then stops with one
// message naming the step that failed, or goes on without a picture, a scene
// object or the loading bar with a line saying which; and Shutdown releases
// exactly what exists: no device is left, so nothing a device made is left
// either. ASan checks the memory besides.
//
// A clean start-up first notes each creation's place in the code (its chain
// of callers); the first creation of each place is refused, one start-up
// each. The places are dealt to a few shards, which run side by side.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/KeyState.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Utf8.h"
#include "support/HeadlessWindow.h"

namespace {

using d3d11::CreationKind;
constexpr int kKinds = static_cast<int>(CreationKind::Count);
constexpr int kShards = 6;
#if defined(__SANITIZE_ADDRESS__)
// A start-up under the sanitizer costs several times as much: every third
// place, a spread over all the steps, keeps the suite's time in bounds.
constexpr std::size_t kEvery = 3;
#else
constexpr std::size_t kEvery = 1;
#endif
// Small: the set-up's work, not the pixels, is under test.
constexpr int kWidth = 64, kHeight = 36;

// The steps of the set-up in their order, by the words their failure's
// message starts with; the scene loader puts the scene's file in the caption.
constexpr const char* kSteps[] = {
    "Could not initialize Direct3D",     "Could not initialize RenderStateManager",
    "Could not create the shaders",      "Could not create the loading sprite",
    "Could not create the render textures", "Could not create the show's sprites",
    "alien.c4e",                         "balls.c4e",
    "jupiter.c4e",                       "blob.c4e",
    "greeble.c4e",                       "Could not load the scenes",
    "Could not create the Menger swarm",
    "Could not create the box particles", "Could not create the bee particles",
    "Could not create curve tracer 9",   "Could not create curve tracer 10",
    "Could not create curve tracer 11",  "Could not create the box outline",
};
constexpr int kStepCount = static_cast<int>(std::size(kSteps));

struct Outcome {
  bool started = false;
  int messages = 0;  // message boxes shown
  std::string caption, text;  // of the last one
  std::string log;            // standard error
  bool membersReleased = false;
  unsigned devicesLeft = 0;
  std::array<unsigned, kKinds> created{};                // the refused one included
  std::array<std::vector<std::uint64_t>, kKinds> sites;  // when noted
};

// One start-up and teardown on a fresh window with the `n`-th creation of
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
  HWND window = headless.Create(kWidth, kHeight);
  outcome.started = window != nullptr && demo->Initialize(kWidth, kHeight, false, false, window, &timer, &keys);
  for (int k = 0; k < kKinds; ++k) {
    outcome.created[k] = d3d11::CreationCount(static_cast<CreationKind>(k));
    outcome.sites[k] = d3d11::CreationSites(static_cast<CreationKind>(k));
  }
  d3d11::FailNthCreation(kind, 0);
  demo->Shutdown();
  outcome.log = testing::internal::GetCapturedStderr();
  outcome.messages = platform::LastMessage().count - messagesBefore;
  outcome.caption = platform::Utf8FromWide(platform::LastMessage().caption.c_str());
  outcome.text = platform::Utf8FromWide(platform::LastMessage().text.c_str());
  const DemoGraphics& d = *demo;
  outcome.membersReleased = d.graphicsDevice == nullptr && d.renderStates == nullptr && d.shaders == nullptr &&
                            d.textureCache == nullptr && d.sceneLibrary == nullptr && d.loadingSprite == nullptr &&
                            d.loadingTrack == nullptr && d.loadingFill == nullptr && d.sceneTexture == nullptr &&
                            d.shadowTexture == nullptr && d.glowTexture2 == nullptr && d.compositeSprite == nullptr &&
                            d.flashSprite == nullptr && d.mengerMesh == nullptr && d.mengerSwarm == nullptr &&
                            d.beeParticles == nullptr && d.boxLines == nullptr;
  demo.reset();
  headless.Destroy();
  outcome.devicesLeft = d3d11::LiveDevices();
  platform::DisableVirtualClock();
  return outcome;
}

// The step a failed start-up's message names, -1 for none.
int NamedStep(const Outcome& o) {
  for (int i = 0; i < kStepCount; ++i) {
    const std::string step = kSteps[i];
    if (o.caption == step || o.text.rfind(step, 0) == 0) return i;
  }
  return -1;
}

// The log holds a line besides the refused call's own ("d3d11: ..."), saying
// what goes missing: the show's, or the picture loader's naming the file.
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

struct Refusal {
  CreationKind kind;
  unsigned n;
};

// The first creation of each place in the code, kind by kind in creation
// order, from a clean start-up.
std::vector<Refusal> EveryPlace() {
  d3d11::NoteCreationSites(true);
  const Outcome clean = StartAndShutDown(CreationKind::Count, 0);
  d3d11::NoteCreationSites(false);
  EXPECT_TRUE(clean.started) << clean.log;
  EXPECT_EQ(clean.devicesLeft, 0u);
  std::vector<Refusal> places;
  for (int k = 0; k < kKinds; ++k) {
    std::set<std::uint64_t> seen;
    const std::vector<std::uint64_t>& sites = clean.sites[k];
    for (std::size_t i = 0; i < sites.size(); ++i)
      if (seen.insert(sites[i]).second) places.push_back({static_cast<CreationKind>(k), static_cast<unsigned>(i + 1)});
  }
  return places;
}

class StartUpFaults : public testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    // One llvmpipe thread: the shards share the cores, and the frames are tiny.
    setenv("LP_NUM_THREADS", "1", 0);
    platform::SetMessageBoxesQuiet(true);
  }
};

TEST_P(StartUpFaults, EveryCreationPlaceFailsCleanly) {
  const std::vector<Refusal> places = EveryPlace();
  // The set-up makes objects of every kind the seam knows.
  std::set<CreationKind> kinds;
  for (const Refusal& r : places) kinds.insert(r.kind);
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kKinds));

  std::array<int, kKinds> lastStep;
  lastStep.fill(-1);
  for (std::size_t i = static_cast<std::size_t>(GetParam()) * kEvery; i < places.size(); i += kShards * kEvery) {
    const Refusal r = places[i];
    const auto k = static_cast<int>(r.kind);
    SCOPED_TRACE(std::string(d3d11::CreationKindName(r.kind)) + " " + std::to_string(r.n));
    const Outcome o = StartAndShutDown(r.kind, r.n);
    if (o.created[k] < r.n) {
      // Everything up to the wait for the warm-up is the same from start-up to
      // start-up; the loading frames during that wait depend on how fast the
      // compiles go. This start-up ended before the refused creation.
      EXPECT_TRUE(o.started) << o.log;
    } else if (o.started) {
      // Only a picture, a scene object or the loading bar may go missing
      // without stopping the show, and then with a line saying which.
      EXPECT_EQ(o.messages, 0) << o.caption << ": " << o.text;
      EXPECT_TRUE(SaysWhatIsMissing(o.log)) << o.log;
    } else {
      const int step = NamedStep(o);
      // A scene's texture gets a box of its own before the scene's
      // "materials"; every other step says it once.
      const bool sceneTexture = step >= 0 && o.caption == kSteps[step] && o.text == "materials";
      EXPECT_EQ(o.messages, sceneTexture ? 2 : 1) << o.log;
      EXPECT_GE(step, 0) << "the message names no step: " << o.caption << ": " << o.text;
      // The steps run in order, so a later creation of a kind fails in the
      // same step or a later one.
      EXPECT_GE(step, lastStep[k]) << o.caption << ": " << o.text;
      if (step > lastStep[k]) lastStep[k] = step;
    }
    if (o.created[k] >= r.n) {
      EXPECT_NE(o.log.find("refused by fault injection"), std::string::npos) << o.log;
    }
    EXPECT_TRUE(o.membersReleased);
    EXPECT_EQ(o.devicesLeft, 0u) << "a device outlived the teardown: something it made was not released";
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, StartUpFaults, testing::Range(0, kShards));

}  // namespace
