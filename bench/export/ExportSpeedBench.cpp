// Frames per second of an export: the show rendered on the headless device,
// read back, and encoded by ffmpeg with its sound (video) or written as a PNG
// sequence, at 1280 x 720 and 1920 x 1080, over two seconds of the blob
// section (120 frames). The figure is the tool's own closing line: the time
// from the end of the lead-in to the last file finished, so loading the show
// and running up to the range stay out. $TESSARY_CAPTURE_BINARY names another
// build of the tool to time instead (a before/after comparison).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string CaptureBinary() {
  const char* other = std::getenv("TESSARY_CAPTURE_BINARY");
  return other != nullptr && *other != '\0' ? other : TESSARY_CAPTURE_BINARY;
}

// The tool's closing line's figure ("... (2.50 fps)"), or -1. `destination` is the
// video file, or else the PNG folder.
double RunExport(int width, int height, bool video, const std::string& destination) {
  const std::string target = video ? " --video '" + destination + "'" : " --out '" + destination + "'";
  const std::string command = "cd '" TESSARY_SOURCE_DIR "' && '" + CaptureBinary() + "' --width " +
                              std::to_string(width) + " --height " + std::to_string(height) +
                              " --from 44000 --to 45984 --lead-in-fps 2" + target + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1.0;
  std::string output;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  if (pclose(pipe) != 0) return -1.0;
  const size_t open = output.rfind(" s (");
  return open == std::string::npos ? -1.0 : std::atof(output.c_str() + open + 4);
}

void BM_ExportFramesPerSecond(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool video = state.range(2) != 0;
  const std::string output =
      (std::filesystem::temp_directory_path() /
       ("tessary-export-bench-" + std::to_string(getpid()) + (video ? ".mp4" : "-png")))
          .string();
  double fps = 0.0;
  for (auto _ : state) {
    fps = RunExport(width, height, video, output);
    if (fps <= 0.0) {
      state.SkipWithError("the capture tool failed");
      break;
    }
    state.SetIterationTime(120.0 / fps);
  }
  std::filesystem::remove_all(output);
  state.counters["export_fps"] = fps;
}

BENCHMARK(BM_ExportFramesPerSecond)
    ->ArgNames({"width", "height", "video"})
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
