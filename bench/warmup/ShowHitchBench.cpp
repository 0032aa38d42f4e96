// Hitches of the whole show on a cold shader cache. Runs DemoGraphics on the
// headless device with the virtual clock, as the capture tool does, from the
// loading through every frame to the end at a fixed step, waiting for each
// frame to finish, and prints per section the median frame, the longest one
// (and when it was) and their ratio. A software GL compiles a new shader
// variant inside the draw that first needs it, so a ratio far above 1 at one
// frame is a compile the warm-up missed. Mesa's shader cache and the
// program's own cache point at fresh empty folders here (before the first GL
// call) so that every run compiles, as the first run on a machine does.
//
//   warmup_hitch_bench [--size W H] [--fps N] [--from MS] [--to MS]
//
// Exit status 1 when start-up fails; the figures are for reading, not a test.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/KeyState.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "gfx/GraphicsDevice.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11Shader.h"
#include "platform/d3d11/WarmUp.h"
#include "platform/win32/Clock.h"
#include "show/Cues.h"
#include "support/HeadlessWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Span {
  const char* name;
  std::int64_t begin, end;  // [begin, end)
};
constexpr Span kSpans[] = {{"section 1", 1, cues::kDropMs},
                           {"section 2", cues::kDropMs, cues::kHeavyMs},
                           {"section 3", cues::kHeavyMs, cues::kBreakMs},
                           {"section 4", cues::kBreakMs, cues::kDriveMs},
                           {"section 5", cues::kDriveMs, cues::kFinaleMs},
                           {"section 6", cues::kFinaleMs, cues::kSectionsEndMs},
                           {"end", cues::kSectionsEndMs, cues::kShowLastFrameMs + 1}};

struct Frame {
  std::int64_t ms;
  double cost;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1280, height = 720, fps = 30;
  std::int64_t from = 0, to = cues::kShowLastFrameMs;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 2 < argc) {
      width = std::atoi(argv[++i]);
      height = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--fps") && i + 1 < argc) {
      fps = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--from") && i + 1 < argc) {
      from = std::atoll(argv[++i]);
    } else if (!std::strcmp(argv[i], "--to") && i + 1 < argc) {
      to = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--size W H] [--fps N] [--from MS] [--to MS]\n", argv[0]);
      return 2;
    }
  }
  if (width < 8 || height < 8 || fps < 1 || from < 0 || to < from) {
    std::fprintf(stderr, "warmup_hitch_bench: bad size, rate or range\n");
    return 2;
  }
  char folder[] = "/tmp/tessary-hitch-XXXXXX";
  if (!mkdtemp(folder)) {
    std::fprintf(stderr, "warmup_hitch_bench: no temporary folder\n");
    return 1;
  }
  // Mesa does not make the folder of its cache: without it the cache is off.
  std::filesystem::create_directories(std::string(folder) + "/mesa");
  setenv("MESA_SHADER_CACHE_DIR", (std::string(folder) + "/mesa").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(folder) + "/xdg").c_str(), 1);
  unsetenv("MESA_SHADER_CACHE_DISABLE");
  std::filesystem::current_path(TESSARY_SOURCE_DIR);

  platform::SetVirtualClockMicroseconds(0);
  Timer timer;
  timer.Initialize();
  KeyState keys{};
  HeadlessWindow headless;
  DemoGraphics demo;
  HWND window = headless.Create(width, height);
  const auto loadStart = Clock::now();
  const bool ok = window != nullptr && demo.Initialize(width, height, false, false, window, &timer, &keys);
  glFinish();
  const double loadingMs = MsSince(loadStart);
  if (!ok) {
    std::fprintf(stderr, "warmup_hitch_bench: start-up failed\n");
    demo.Shutdown();
    return 1;
  }
  const d3d11::WarmUpStats warm = d3d11::D3D11Device::From(demo.graphicsDevice->device)->Warm().Stats();
  timer.Initialize();  // the music starts: elapsed 0

  std::vector<Frame> frames;
  const std::int64_t stepUs = 1'000'000 / fps;
  for (std::int64_t us = from * 1000; us <= to * 1000; us += stepUs) {
    platform::SetVirtualClockMicroseconds(us);
    const auto start = Clock::now();
    timer.Frame();
    const bool more = demo.Frame();
    glFinish();
    frames.push_back({timer.elapsedMs, MsSince(start)});
    if (!more) break;
  }
  demo.Shutdown();
  headless.Destroy();
  platform::DisableVirtualClock();
  std::filesystem::remove_all(folder);

  std::printf("warmup_hitch_bench: %dx%d, %d frames/s of show time, shader caches empty\n", width, height, fps);
  std::printf("loading (DemoGraphics::Initialize, wall clock): %.0f ms; warm-up: %d variants named, %d drawn, "
              "%d missing, %d workers, %.0f ms waiting for them, %.0f ms drawing\n",
              loadingMs, warm.expected, warm.warmed, warm.missing, warm.workers, warm.waitMs, warm.drawMs);
  std::printf("%-10s %7s %10s %10s %10s %7s\n", "span", "frames", "median ms", "max ms", "at ms", "ratio");
  double worst = 0.0;
  for (const Span& span : kSpans) {
    std::vector<double> costs;
    Frame longest{0, 0.0};
    for (const Frame& f : frames) {
      if (f.ms < span.begin || f.ms >= span.end) continue;
      costs.push_back(f.cost);
      if (f.cost > longest.cost) longest = f;
    }
    if (costs.empty()) continue;
    const double median = Median(costs);
    const double ratio = median > 0.0 ? longest.cost / median : 0.0;
    worst = std::max(worst, ratio);
    std::printf("%-10s %7zu %10.1f %10.1f %10lld %7.2f\n", span.name, costs.size(), median, longest.cost,
                static_cast<long long>(longest.ms), ratio);
  }
  std::printf("worst max/median ratio: %.2f\n", worst);
  // The slowest frames of the whole run, for finding the draw behind one.
  std::vector<Frame> sorted = frames;
  std::sort(sorted.begin(), sorted.end(), [](const Frame& a, const Frame& b) { return a.cost > b.cost; });
  std::printf("slowest frames:");
  for (size_t i = 0; i < std::min<size_t>(10, sorted.size()); ++i)
    std::printf(" %lld:%.0f", static_cast<long long>(sorted[i].ms), sorted[i].cost);
  std::printf("\n");
  return 0;
}
