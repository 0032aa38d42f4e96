// Memory of the show at one size (1920x1080 unless told): the resident set at
// the first show frame, the peak in each section and over the whole run. The
// show steps at 30 frames per second on the virtual clock. Between sections
// the frames run with their draws skipped (the capture tool's seek: the same
// state, only the CPU work); the first seconds of every section are drawn,
// each frame ended by waiting until the driver has drawn it, as a window's
// present does, so that what the driver holds for drawn frames counts.
//
//   BM_FirstFrame   start-up and the first frame: rss_mb after it, peak_mb
//                   over start-up and the frame;
//   BM_Section/N    the drawn seconds of section N: peak_mb (the kernel's
//                   high-water mark of the resident set, reset at the start),
//                   and at the frame with the largest resident set after it:
//                   rss_mb, anon_mb / file_mb (anonymous or file-backed),
//                   malloc_mb (in use) and malloc_free_mb (free in malloc's
//                   arenas), threads;
//   BM_ShowPeak     peak_mb: the largest of all the above.
//
//   memory_bench [--size=1280x720] [--seconds=S] [--read-back | --present-only]
// --seconds sets the drawn seconds per section (default 2); --read-back
// ends each frame by reading it back as a one-shot capture does, into a
// staging texture and a picture made for the frame (about 22 MB more at
// 1920 x 1080 while it lasts); --present-only only presents the drawn
// frames (the headless present does not wait for the driver, so it may take
// more frames in at once).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/memory/ProcessMemory.h"
#include "bench/sections/BenchShow.h"
#include "demo/ShowSeek.h"
#include "demo/Timeline.h"

namespace {

int gWidth = 1920;
int gHeight = 1080;
double gSeconds = 2.0;
enum class FrameEnd { kWait, kReadBack, kPresentOnly };
FrameEnd gFrameEnd = FrameEnd::kWait;

std::unique_ptr<BenchShow> show;
double gShowPeakMb = 0.0;

BenchShow* TheShow(benchmark::State& state) {
  if (!show) show = std::make_unique<BenchShow>(gWidth, gHeight);
  if (!show->ok) {
    state.SkipWithError("start-up failed");
    return nullptr;
  }
  return show.get();
}

void DrawnFrame(BenchShow& s) {
  s.Step();
  if (gFrameEnd == FrameEnd::kWait) glFinish();
  if (gFrameEnd == FrameEnd::kReadBack) s.ReadBack();
}

// Runs the frames before show time `ms` with their draws skipped.
void SeekTo(BenchShow& s, std::int64_t ms) {
  while (s.clockUs + BenchShow::kStepUs < ms * 1000) {
    s.clockUs += BenchShow::kStepUs;
    StepShow(s.demo, s.timer, 0, s.clockUs, false);
  }
}

void Report(benchmark::State& state, const MemorySample& m, double peakMb) {
  state.counters["peak_mb"] = peakMb;
  state.counters["rss_mb"] = m.rssMb;
  state.counters["anon_mb"] = m.anonMb;
  state.counters["file_mb"] = m.fileMb;
  state.counters["malloc_mb"] = m.mallocUsedMb;
  state.counters["malloc_free_mb"] = m.mallocFreeMb;
  state.counters["threads"] = m.threads;
  state.SetLabel(std::to_string(gWidth) + "x" + std::to_string(gHeight));
  gShowPeakMb = std::max(gShowPeakMb, peakMb);
}

void BM_FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    BenchShow* s = TheShow(state);
    if (s == nullptr) return;
    if (s->clockUs == 0) DrawnFrame(*s);
  }
  const MemorySample m = SampleMemory();
  Report(state, m, m.peakMb);
}

void BM_Section(benchmark::State& state) {
  const int section = static_cast<int>(state.range(0));
  const SectionRange& range = TimelineSections()[section - 1];
  for (auto _ : state) {
    BenchShow* s = TheShow(state);
    if (s == nullptr) return;
    SeekTo(*s, range.begin);
    if (!ResetPeakRss()) {
      state.SkipWithError("the kernel does not reset the peak resident set");
      return;
    }
    const std::int64_t endUs =
        std::min(range.end * 1000, range.begin * 1000 + static_cast<std::int64_t>(gSeconds * 1e6));
    MemorySample largest;
    while (s->clockUs + BenchShow::kStepUs < endUs) {
      DrawnFrame(*s);
      if (ResidentMb() > largest.rssMb) largest = SampleMemory();
    }
    Report(state, largest, std::max(SampleMemory().peakMb, largest.rssMb));
  }
}

void BM_ShowPeak(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.counters["peak_mb"] = gShowPeakMb;
  state.SetLabel(std::to_string(gWidth) + "x" + std::to_string(gHeight));
}

bool ParseOwnOptions(int& argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--size=", 7) == 0) {
      if (!ParseBenchSize("memory_bench", a + 7, gWidth, gHeight)) return false;
    } else if (std::strncmp(a, "--seconds=", 10) == 0) {
      char* end = nullptr;
      gSeconds = std::strtod(a + 10, &end);
      if (end == a + 10 || *end != '\0' || !(gSeconds > 0.0) || gSeconds > 30.0) {
        std::fprintf(stderr, "memory_bench: --seconds takes a number above 0, at most 30, not '%s'\n", a + 10);
        return false;
      }
    } else if (std::strcmp(a, "--present-only") == 0) {
      gFrameEnd = FrameEnd::kPresentOnly;
    } else if (std::strcmp(a, "--read-back") == 0) {
      gFrameEnd = FrameEnd::kReadBack;
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseOwnOptions(argc, argv)) return 2;
  benchmark::RegisterBenchmark("BM_FirstFrame", BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Section", BM_Section)
      ->DenseRange(1, kTimelineSectionCount)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ShowPeak", BM_ShowPeak)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  show.reset();
  benchmark::Shutdown();
  return 0;
}
