// Frames per second of a video export: the show rendered on the headless
// device, read back and encoded by ffmpeg with its sound, at 1280 x 720 and
// 1920 x 1080. Each measurement runs the tool twice over ranges of the blob
// section that differ by kExtraFrames exported frames (the same lead-in and
// start-up), so the difference in wall time is the cost of those frames
// alone: loading the show and running up to the range cancel out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kExtraFrames = 60;  // one second at 60 per second

double RunExport(int width, int height, int toMs, const std::string& video) {
  const std::string command = "cd '" TESSARY_SOURCE_DIR "' && '" TESSARY_CAPTURE_BINARY "' --width " +
                              std::to_string(width) + " --height " + std::to_string(height) +
                              " --from 44000 --to " + std::to_string(toMs) + " --lead-in-fps 2 --video '" + video +
                              "' > /dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1.0;
}

void BM_ExportFramesPerSecond(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const std::string video =
      (std::filesystem::temp_directory_path() / ("tessary-export-bench-" + std::to_string(getpid()) + ".mp4"))
          .string();
  double fps = 0.0;
  for (auto _ : state) {
    const double shortRun = RunExport(width, height, 44500, video);
    const double longRun = RunExport(width, height, 44500 + kExtraFrames * 1000 / 60, video);
    if (shortRun < 0.0 || longRun < 0.0) {
      state.SkipWithError("the capture tool failed");
      break;
    }
    state.SetIterationTime(longRun - shortRun);
    fps = kExtraFrames / (longRun - shortRun);
  }
  std::filesystem::remove(video);
  state.counters["export_fps"] = fps;
}

BENCHMARK(BM_ExportFramesPerSecond)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
