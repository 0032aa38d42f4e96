// Frame time per section of the show on the headless device (llvmpipe here),
// and the cost of the steps inside the frames. Every timed frame ends by
// reading the back buffer back, which waits for the rasterizer; BM_ReadBack
// gives that wait alone so it can be subtracted. The frames step the virtual
// clock at 30 per second through the section, so the timer's frame time and
// every effect's state are the show's own.
//
// Each section benchmark reports, over its frames:
//   median_ms, p99_ms     wall time of the frame, all cores free to the driver;
//   main_cpu_ms           CPU time of the main thread (the program and the
//                         driver's front end), median;
//   all_cpu_ms            CPU time of every thread of the process (the
//                         driver's rasterizer threads and the program's
//                         workers too), median: the frame's work, which a
//                         busy machine delays but does not change;
//   program_ms            median frame time with Mesa's no-op driver
//                         (GALLIUM_NOOP=1), the program's own cost: measured
//                         in a second run of this program started for it,
//                         since the driver is chosen when the process starts.
//
//   sections_bench [--size=640x360] [--frames=N] [--no-program-only] --benchmark_filter=Section
// The default size is 1280x720, and 120 frames per section (at least 60).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/sections/BenchShow.h"
#include "demo/SectionSteps.h"
#include "fx/CurveTracer.h"
#include "fx/InstanceField.h"
#include "fx/ParticleSystem.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "scene/SceneLibrary.h"
#include "show/Cues.h"

namespace {

int gWidth = 1280;
int gHeight = 720;
int gFrames = 120;  // per section

using Show = BenchShow;
std::unique_ptr<Show> show;

Show* TheShow(benchmark::State& state) {
  if (!show) show = std::make_unique<Show>(gWidth, gHeight);
  if (!show->ok) {
    state.SkipWithError("start-up failed");
    return nullptr;
  }
  return show.get();
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  return values[i];
}

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct SectionSpan {
  std::int64_t begin, end;
};
constexpr SectionSpan kSpans[] = {{1, cues::kDropMs},              {cues::kDropMs, cues::kHeavyMs},
                                  {cues::kHeavyMs, cues::kBreakMs},  {cues::kBreakMs, cues::kDriveMs},
                                  {cues::kDriveMs, cues::kFinaleMs}, {cues::kFinaleMs, cues::kSectionsEndMs}};

struct FrameTimes {
  double wallMs = 0.0;
  double mainCpuMs = 0.0;
  double allCpuMs = 0.0;
};

// The next frame of section `section` (1 to 6) from its start, timed; past the
// section's end it plays again from its start on a clock that runs backwards
// for one frame (the timeline only looks at t).
FrameTimes SectionFrame(Show& s, int section) {
  const SectionSpan span = kSpans[section - 1];
  if (s.clockUs + Show::kStepUs >= span.end * 1000) s.clockUs = span.begin * 1000 - Show::kStepUs;
  const double cpu0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
  const double all0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
  const auto start = std::chrono::steady_clock::now();
  s.Step();
  s.Finish();
  FrameTimes t;
  t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  t.mainCpuMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu0;
  t.allCpuMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - all0;
  return t;
}

// Median frame time per section with the no-op driver, from a second run of
// this program (empty when that run fails; the counter is left out then).
std::map<int, double> gProgramOnlyMs;
bool gProgramOnly = true;

void MeasureProgramOnly() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  self[n] = '\0';
  const std::string command = "GALLIUM_NOOP=1 '" + std::string(self) + "' --program-only-report --size=" +
                              std::to_string(gWidth) + "x" + std::to_string(gHeight) +
                              " --frames=" + std::to_string(gFrames) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return;
  char line[256];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    int section = 0;
    double ms = 0.0;
    if (std::sscanf(line, "program %d %lf", &section, &ms) == 2) gProgramOnlyMs[section] = ms;
  }
  if (pclose(pipe) != 0) gProgramOnlyMs.clear();
}

// The second run's whole job: each section's frames, one line per section.
int ReportProgramOnly() {
  Show s(gWidth, gHeight);
  if (!s.ok) return 1;
  for (int section = 1; section <= 6; ++section) {
    s.JumpTo(kSpans[section - 1].begin);
    std::vector<double> ms;
    for (int i = 0; i < gFrames; ++i) ms.push_back(SectionFrame(s, section).wallMs);
    std::printf("program %d %.4f\n", section, Percentile(ms, 0.5));
  }
  return 0;
}

// Whole frames of one section from its start: each iteration is the next
// frame at 30 per second. The benchmarks run in section order and the clock
// jumps from one section's timed frames to the next one's start.
void BM_SectionFrame(benchmark::State& state) {
  Show* s = TheShow(state);
  if (s == nullptr) return;
  const int section = static_cast<int>(state.range(0));
  s->JumpTo(kSpans[section - 1].begin);
  std::vector<double> ms, cpu, all;
  for (auto _ : state) {
    const FrameTimes t = SectionFrame(*s, section);
    state.SetIterationTime(t.wallMs / 1000.0);
    ms.push_back(t.wallMs);
    cpu.push_back(t.mainCpuMs);
    all.push_back(t.allCpuMs);
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["main_cpu_ms"] = Percentile(cpu, 0.5);
  state.counters["all_cpu_ms"] = Percentile(all, 0.5);
  if (gProgramOnlyMs.count(section) != 0) state.counters["program_ms"] = gProgramOnlyMs[section];
  state.SetLabel(std::to_string(gWidth) + "x" + std::to_string(gHeight));
}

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

// Takes this program's own options out of argv.
bool ParseOwnOptions(int& argc, char** argv, bool& report) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--size=", 7) == 0) {
      if (!ParseBenchSize("sections_bench", a + 7, gWidth, gHeight)) return false;
    } else if (std::strncmp(a, "--frames=", 9) == 0) {
      gFrames = std::atoi(a + 9);
      if (gFrames < 60 || gFrames > 100000) {
        std::fprintf(stderr, "sections_bench: --frames wants 60 to 100000 frames per section, not '%s'\n", a + 9);
        return false;
      }
    } else if (std::strcmp(a, "--no-program-only") == 0) {
      gProgramOnly = false;
    } else if (std::strcmp(a, "--program-only-report") == 0) {
      report = true;
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool report = false;
  if (!ParseOwnOptions(argc, argv, report)) return 2;
  if (report) return ReportProgramOnly();
  // Registered here: the frame count is an option.
  benchmark::RegisterBenchmark("BM_SectionFrame", BM_SectionFrame)
      ->DenseRange(1, 6)
      ->Iterations(gFrames)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  if (gProgramOnly) MeasureProgramOnly();
  benchmark::RunSpecifiedBenchmarks();
  show.reset();
  benchmark::Shutdown();
  return 0;
}
