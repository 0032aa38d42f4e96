// Start-up to the first show frame, each run a fresh process as a user's
// start is: the program re-runs itself with --child, which loads the show on
// the headless device at 1280 x 720, draws the first frame of the show, waits
// for it to finish and prints how long that took from the start of its main().
//
// Cold: Mesa's shader cache (MESA_SHADER_CACHE_DIR) and the program's own
// cache (XDG_CACHE_HOME) point at empty folders. Warm: the same folders after
// one run has filled them. Counters, medians over the runs: median_ms to the
// first frame, load_ms of it in DemoGraphics::Initialize, cpu_ms and
// main_cpu_ms the CPU time to the first frame of all threads and of the main
// thread (on a loaded machine these show the work where the wall clock
// shows the queue).
//
//   startup_bench [--benchmark_filter=Cold|Warm]   (run from anywhere)
//   startup_bench --child W H                       (one start, for the above)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/KeyState.h"
#include "base/AllocatorPolicy.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "gfx/GraphicsDevice.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/WarmUp.h"
#include "platform/win32/Clock.h"
#include "support/HeadlessWindow.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kRuns = 3;

const Clock::time_point gProcessStart = Clock::now();

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double CpuMs(const rusage& r) {
  return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// One start: load, draw the show's first frame, report.
int RunChild(int width, int height) {
  base::UseShowAllocatorPolicy();
  fs::current_path(TESSARY_SOURCE_DIR);
  platform::SetVirtualClockMicroseconds(0);
  Timer timer;
  timer.Initialize();
  KeyState keys{};
  HeadlessWindow headless;
  DemoGraphics demo;
  HWND window = headless.Create(width, height);
  const auto loadStart = Clock::now();
  if (window == nullptr || !demo.Initialize(width, height, false, false, window, &timer, &keys)) {
    std::fprintf(stderr, "startup_bench: start-up failed\n");
    demo.Shutdown();
    return 1;
  }
  const double loadMs = MsSince(loadStart);
  timer.Initialize();
  platform::SetVirtualClockMicroseconds(1000);
  timer.Frame();
  demo.Frame();
  glFinish();
  const double firstFrameMs = MsSince(gProcessStart);
  // The next frame for comparison: a first frame much slower than it
  // compiled something the warm-up did not.
  const auto secondStart = Clock::now();
  platform::SetVirtualClockMicroseconds(34000);
  timer.Frame();
  demo.Frame();
  glFinish();
  const double secondMs = MsSince(secondStart);
  // CPU time to the first frame, all threads and the main one: what the
  // start costs whatever else the machine runs.
  rusage all{}, main{};
  getrusage(RUSAGE_SELF, &all);
  getrusage(RUSAGE_THREAD, &main);
  std::printf("first-frame-ms %.1f load-ms %.1f cpu-ms %.0f main-cpu-ms %.0f\n", firstFrameMs, loadMs, CpuMs(all),
              CpuMs(main));
  const d3d11::WarmUpStats warm = d3d11::D3D11Device::From(demo.graphicsDevice->device)->Warm().Stats();
  std::fprintf(stderr, "startup_bench: first frame %.0f ms, second %.0f ms\n", firstFrameMs - loadMs - (loadStart - gProcessStart).count() / 1e6, secondMs);
  std::fprintf(stderr, "startup_bench: %d variants named, %d drawn, %d missing, %d workers, %.0f ms waiting, %.0f ms drawing\n",
               warm.expected, warm.warmed, warm.missing, warm.workers, warm.waitMs, warm.drawMs);
  std::fflush(stdout);
  demo.Shutdown();
  headless.Destroy();
  return 0;
}

struct Start {
  double firstFrameMs = -1.0, loadMs = -1.0, cpuMs = -1.0, mainCpuMs = -1.0;
};

std::string gSelf;

// Runs one child start with the two caches in `folder`.
Start RunStart(const fs::path& folder) {
  Start result;
  int pipefd[2];
  if (pipe(pipefd) != 0) return result;
  // Mesa does not make the folder of its cache: without it the cache is off.
  fs::create_directories(folder / "mesa");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], STDOUT_FILENO);
    close(pipefd[0]);
    close(pipefd[1]);
    setenv("MESA_SHADER_CACHE_DIR", (folder / "mesa").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder / "xdg").c_str(), 1);
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    const std::string w = std::to_string(kWidth), h = std::to_string(kHeight);
    execl(gSelf.c_str(), gSelf.c_str(), "--child", w.c_str(), h.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipefd[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(pipefd[0], buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
  std::sscanf(out.c_str(), "first-frame-ms %lf load-ms %lf cpu-ms %lf main-cpu-ms %lf", &result.firstFrameMs,
              &result.loadMs, &result.cpuMs, &result.mainCpuMs);
  return result;
}

fs::path FreshFolder() {
  char name[] = "/tmp/tessary-startup-XXXXXX";
  const char* made = mkdtemp(name);
  return made ? fs::path(made) : fs::path();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void Report(benchmark::State& state, const std::vector<Start>& starts) {
  std::vector<double> first, load, cpu, mainCpu;
  for (const Start& s : starts) {
    first.push_back(s.firstFrameMs);
    load.push_back(s.loadMs);
    cpu.push_back(s.cpuMs);
    mainCpu.push_back(s.mainCpuMs);
  }
  state.counters["median_ms"] = Median(first);
  state.counters["load_ms"] = Median(load);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["main_cpu_ms"] = Median(mainCpu);
}

void BM_StartCold(benchmark::State& state) {
  std::vector<Start> starts;
  for (auto _ : state) {
    const fs::path folder = FreshFolder();
    const Start s = RunStart(folder);
    fs::remove_all(folder);
    if (s.firstFrameMs < 0) {
      state.SkipWithError("the child start failed");
      return;
    }
    starts.push_back(s);
    state.SetIterationTime(s.firstFrameMs / 1000.0);
  }
  Report(state, starts);
}

void BM_StartWarm(benchmark::State& state) {
  const fs::path folder = FreshFolder();
  if (RunStart(folder).firstFrameMs < 0) {
    state.SkipWithError("the priming start failed");
    fs::remove_all(folder);
    return;
  }
  std::vector<Start> starts;
  for (auto _ : state) {
    const Start s = RunStart(folder);
    if (s.firstFrameMs < 0) {
      state.SkipWithError("the child start failed");
      break;
    }
    starts.push_back(s);
    state.SetIterationTime(s.firstFrameMs / 1000.0);
  }
  fs::remove_all(folder);
  Report(state, starts);
}

BENCHMARK(BM_StartCold)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWarm)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(std::atoi(argv[2]), std::atoi(argv[3]));
  gSelf = fs::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
