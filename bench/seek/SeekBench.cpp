// Time to the frame at 100000 ms at 1280 x 720 and 60 frames per second:
// `capture --at 100000` with the frames before it undrawn (the default)
// against --full-replay, which draws all 6000 of them. Each case is the whole
// command, start-up included, timed on the wall clock; `seek_s` is the tool's
// own figure for the undrawn run up to the frame. The two written frames are
// compared too: they must be equal.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Run {
  bool ok = false;
  double seconds = 0.0;
  double seekSeconds = -1.0;  // from the tool's "... undrawn frames in S s" line
};

// The tool built beside the benchmark, or another build of it named by
// $TESSARY_CAPTURE_BINARY (to compare builds).
std::string CaptureBinary() {
  const char* other = std::getenv("TESSARY_CAPTURE_BINARY");
  return other != nullptr && *other != '\0' ? other : TESSARY_CAPTURE_BINARY;
}

Run Capture(bool full, const fs::path& out) {
  const std::string command = "cd '" TESSARY_SOURCE_DIR "' && '" + CaptureBinary() +
                              "' --width 1280 --height 720 --at 100000 --out '" +
                              out.string() + "'" + (full ? " --full-replay" : "") + " 2>&1";
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  Run run;
  if (pipe == nullptr) return run;
  std::string output;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  run.ok = pclose(pipe) == 0;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const size_t at = output.find("undrawn frames in ");
  if (at != std::string::npos) run.seekSeconds = std::atof(output.c_str() + at + 18);
  return run;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_ReachFrame100000(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  const fs::path out = fs::temp_directory_path() / ("tessary-seek-bench-" + std::to_string(getpid()));
  const fs::path mine = out / (full ? "full" : "seek");
  Run run;
  for (auto _ : state) {
    run = Capture(full, mine);
    if (!run.ok) {
      state.SkipWithError("the capture tool failed");
      break;
    }
    state.SetIterationTime(run.seconds);
  }
  state.counters["command_s"] = run.seconds;
  if (!full) state.counters["seek_s"] = run.seekSeconds;
  // The second case compares its frame with the first's.
  const fs::path other = out / (full ? "seek" : "full") / "at_100000.png";
  if (fs::exists(other)) {
    const bool same = Contents(other) == Contents(mine / "at_100000.png");
    state.counters["frames_equal"] = same ? 1 : 0;
    if (!same) state.SkipWithError("the seek's frame differs from the full replay's");
    fs::remove_all(out);
  }
}

BENCHMARK(BM_ReachFrame100000)->ArgName("full_replay")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
