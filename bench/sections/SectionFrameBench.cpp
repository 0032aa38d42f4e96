// Frame time per section of the show at 1280 x 720 on the headless device
// (llvmpipe here), and the cost of the steps inside the frames. Every timed
// frame ends by reading the back buffer back, which waits for the rasterizer;
// BM_ReadBack gives that wait alone so it can be subtracted. The frames step
// the virtual clock at 30 per second through the section, so the timer's frame
// time and every effect's state are the show's own.
//
// The show is the generated content in data/ when all five scenes and the
// mesh are there, else the small show the sections' tests use. Each section
// benchmark reports the median and the 99th percentile of its frames
// (counters median_ms, p99_ms).
//
//   sections_bench --benchmark_filter=Section   (run from the repository root)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/KeyState.h"
#include "app/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/SectionSteps.h"
#include "fx/CurveTracer.h"
#include "fx/InstanceField.h"
#include "fx/ParticleSystem.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "platform/win32/Clock.h"
#include "scene/SceneLibrary.h"
#include "tests/sections/ShowContent.h"
#include "tools/capture/BackBufferReader.h"
#include "tools/capture/HeadlessWindow.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr std::int64_t kStepUs = 1'000'000 / 30;

bool RealContentPresent() {
  for (const char* file : {"alien.c4e", "balls.c4e", "jupiter.c4e", "blob.c4e", "greeble.c4e", "mengerL1.c4o"}) {
    if (!fs::exists(fs::path("data") / file)) return false;
  }
  return true;
}

struct Show {
  Show() {
    fs::current_path(TESSARY_SOURCE_DIR);
    realContent = RealContentPresent();
    if (!realContent) folder = std::make_unique<ShowFolder>("bench");
    platform::SetVirtualClockMicroseconds(0);
    timer.Initialize();
    HWND window = headless.Create(kWidth, kHeight);
    ok = window != nullptr && demo.Initialize(kWidth, kHeight, false, false, window, &timer, &keys);
    std::fprintf(stderr, "sections_bench: %s content\n", realContent ? "generated" : "small test");
  }
  ~Show() {
    demo.Shutdown();
    headless.Destroy();
    platform::DisableVirtualClock();
  }
  // One main-loop pass at the next step of the virtual clock.
  void Step() {
    clockUs += kStepUs;
    platform::SetVirtualClockMicroseconds(clockUs);
    timer.Frame();
    demo.Frame();
  }
  // Jumps the clock to just before show time `ms`: the next step is `ms`.
  void JumpTo(std::int64_t ms) { clockUs = std::max(clockUs, ms * 1000 - kStepUs); }
  void Finish() {
    RgbImage image;
    ReadBackBuffer(demo.graphicsDevice->swapChain, demo.graphicsDevice->device, demo.graphicsDevice->context, image);
    benchmark::DoNotOptimize(image.rgb.data());
  }

  std::unique_ptr<ShowFolder> folder;
  bool realContent = false;
  Timer timer;
  KeyState keys;
  HeadlessWindow headless;
  DemoGraphics demo;
  std::int64_t clockUs = 0;
  bool ok = false;
};

std::unique_ptr<Show> show;

Show* TheShow(benchmark::State& state) {
  if (!show) show = std::make_unique<Show>();
  if (!show->ok) {
    state.SkipWithError("start-up failed");
    return nullptr;
  }
  return show.get();
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  return values[i];
}

struct SectionSpan {
  std::int64_t begin, end;
};
constexpr SectionSpan kSpans[] = {{1, 14170},     {14170, 41000},  {41000, 55000},
                                  {55000, 82000}, {82000, 109800}, {109800, 135000}};

// Whole frames of one section from its start: each iteration is the next
// frame at 30 per second. The benchmarks run in section order and the clock
// jumps from one section's timed frames to the next one's start.
void BM_SectionFrame(benchmark::State& state) {
  Show* s = TheShow(state);
  if (s == nullptr) return;
  const SectionSpan span = kSpans[state.range(0) - 1];
  s->JumpTo(span.begin);
  std::vector<double> ms;
  for (auto _ : state) {
    if (s->clockUs + kStepUs >= span.end * 1000) {
      // Past the section's end: play it again from its start on a clock that
      // runs backwards for one frame (the timeline only looks at t).
      s->clockUs = span.begin * 1000 - kStepUs;
    }
    const auto start = std::chrono::steady_clock::now();
    s->Step();
    s->Finish();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000.0);
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}
BENCHMARK(BM_SectionFrame)->DenseRange(1, 6)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadBack(benchmark::State& state) {
  Show* s = TheShow(state);
  if (s == nullptr) return;
  for (auto _ : state) s->Finish();
}
BENCHMARK(BM_ReadBack)->Unit(benchmark::kMillisecond);

// The steps, each alone into sceneTexture and then waited for.
void Prepare(Show& s, std::int64_t ms) {
  s.timer.elapsedMs = ms;
  s.timer.frameDeltaMs = 33;
  BindCleared(s.demo.graphicsDevice->context, s.demo.graphicsDevice->depthStencilView, *s.demo.sceneTexture);
}

void BM_SceneUpdateAndRender(benchmark::State& state) {
  Show* s = TheShow(state);
  if (s == nullptr) return;
  Scene& scene = ShowScene(s->demo, static_cast<int>(state.range(0)));
  const bool shadows = state.range(0) == 3;
  for (auto _ : state) {
    Prepare(*s, 47000);
    scene.Update();
    if (shadows) DrawScene(s->demo, scene, true, true);
    DrawScene(s->demo, scene, false, shadows);
    s->Finish();
  }
  state.SetLabel(shadows ? "with the shadow pass" : "");
}
// 0 alien, 1 balls, 2 jupiter, 3 blob (both passes), 4 greeble.
BENCHMARK(BM_SceneUpdateAndRender)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_BlurComposite(benchmark::State& state) {
  Show* s = TheShow(state);
  if (s == nullptr) return;
  for (auto _ : state) {
    Prepare(*s, 20000);
    s->demo.BlurComposite();
    s->Finish();
  }
}
BENCHMARK(BM_BlurComposite)->Unit(benchmark::kMillisecond);

void BM_Swarm(benchmark::State& state) {
  Show* s = TheShow(state);
  if (s == nullptr) return;
  const D3DXMATRIX world = TumbleMatrix(s->demo.graphicsDevice->worldMatrix, 0.7f);
  const D3DXMATRIX view = LookAtOrigin(D3DXVECTOR3(0, 0, -60));
  s->demo.mengerSwarm->mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Prepare(*s, 30000);
    s->demo.mengerSwarm->Render(world, view, s->demo.graphicsDevice->projectionMatrix);
    s->Finish();
  }
}
BENCHMARK(BM_Swarm)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_Particles(benchmark::State& state) {
  Show* s = TheShow(state);
  if (s == nullptr) return;
  ParticleSystem* system = state.range(0) == 0 ? s->demo.boxParticles : s->demo.beeParticles;
  const D3DXMATRIX view = LookAtOrigin(system->settings.viewPosition);
  for (auto _ : state) {
    Prepare(*s, 90000);
    system->Render(s->demo.graphicsDevice->worldMatrix, view, s->demo.graphicsDevice->projectionMatrix);
    s->Finish();
  }
  state.SetLabel(state.range(0) == 0 ? "box, 100000" : "bees, 500");
}
BENCHMARK(BM_Particles)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Tracer(benchmark::State& state) {
  Show* s = TheShow(state);
  if (s == nullptr) return;
  CurveTracer* tracer = state.range(0) == 9 ? s->demo.tracer9 : state.range(0) == 10 ? s->demo.tracer10
                                                                                      : s->demo.tracer11;
  const D3DXMATRIX view = LookAtOrigin(tracer->settings.viewPosition);
  for (auto _ : state) {
    Prepare(*s, 60000);
    tracer->Render(s->demo.graphicsDevice->worldMatrix, view, s->demo.graphicsDevice->projectionMatrix);
    s->Finish();
  }
}
BENCHMARK(BM_Tracer)->Arg(9)->Arg(10)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  show.reset();
  benchmark::Shutdown();
  return 0;
}
