// capture: plays the show headless on a virtual clock and writes chosen frames
// of the back buffer as PNG. The same objects as tessary (Timer, KeyState,
// DemoGraphics) load the same data/ from the working directory; the frames run
// from t = 0 at a fixed step because each frame depends on the ones before.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/KeyState.h"
#include "app/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/ShowSeek.h"
#include "gfx/GraphicsDevice.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Windows.h"
#include "tools/capture/BackBufferReader.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/HeadlessWindow.h"
#include "tools/capture/LeadIn.h"
#include "tools/capture/PngFile.h"
#include "tools/capture/ScenePreview.h"
#include "tools/capture/ExportProgress.h"
#include "tools/capture/VideoExport.h"

namespace {

// The virtual clock while loading, and the moment the music would start: the
// show's timer restarts there, as tessary restarts it after the soundtrack.
constexpr std::int64_t kLoadClockUs = 0;
constexpr std::int64_t kMusicStartUs = 10'000'000;

bool ReadFrame(DemoGraphics& demo, RgbImage& image) {
  GraphicsDevice* device = demo.graphicsDevice;
  if (ReadBackBuffer(device->swapChain, device->device, device->context, image)) return true;
  std::fprintf(stderr, "capture: cannot read the back buffer\n");
  return false;
}

bool WriteFrame(DemoGraphics& demo, const std::string& path) {
  RgbImage image;
  if (!ReadFrame(demo, image)) return false;
  if (!WritePng(path, image)) {
    std::fprintf(stderr, "capture: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

int Run(const CaptureOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);
  if (ec) {
    std::fprintf(stderr, "capture: cannot create %s: %s\n", options.outDir.c_str(), ec.message().c_str());
    return 1;
  }

  HeadlessWindow headless;
  HWND window = headless.Create(options.width, options.height);
  platform::SetVirtualClockMicroseconds(kLoadClockUs);

  Timer timer;
  timer.Initialize();
  KeyState keys;
  DemoGraphics* demo = new DemoGraphics();
  int status = 0;
  if (window == nullptr ||
      !demo->Initialize(options.width, options.height, false, false, window, &timer, &keys)) {
    std::fprintf(stderr, "capture: start-up failed\n");
    status = 1;
  }

  if (status == 0 && options.loading &&
      !WriteFrame(*demo, (std::filesystem::path(options.outDir) / "loading.png").string())) {
    status = 1;
  }

  if (status == 0) {
    platform::SetVirtualClockMicroseconds(kMusicStartUs);
    timer.Initialize();
    std::vector<CaptureFrame> frames = BuildCaptureSchedule(options);
    if (options.leadInFps > 0) ApplyLeadInRate(frames, FrameRate{options.leadInFps, 1});
    VideoExport video;
    std::string videoError;
    if (!options.mp4.empty() && !video.Start(VideoSettingsFor(options), videoError)) {
      std::fprintf(stderr, "capture: %s\n", videoError.c_str());
      status = 1;
    }
    ExportProgress progress(frames);
    InstallExportStop();
    int written = 0;
    size_t i = 0;
    bool more = true;
    const auto first = std::find_if(frames.begin(), frames.end(), [](const CaptureFrame& f) { return f.write; });
    if (status == 0 && !options.fullReplay && options.leadInFps == 0 && first != frames.end()) {
      // The frames before the first written one are the show's every step of
      // F before it: run them undrawn in one seek.
      const ShowSeekResult seek = SeekShow(*demo, timer, kMusicStartUs, FrameRate{options.fps, options.fpsDen},
                                           first->clockMicroseconds, [&](std::int64_t done) {
                                             progress.Show(static_cast<size_t>(done), 0, 0);
                                             return !ExportStopRequested();
                                           });
      i = static_cast<size_t>(seek.frames);
      more = !seek.showOver;
    }
    for (; status == 0 && more && i < frames.size() && !ExportStopRequested(); ++i) {
      const CaptureFrame& frame = frames[i];
      more = StepShow(*demo, timer, kMusicStartUs, frame.clockMicroseconds, frame.write || options.fullReplay);
      if (frame.write && !options.mp4.empty()) {
        RgbImage image;
        if (!ReadFrame(*demo, image) || !video.WriteFrame(image)) {
          std::fprintf(stderr, "capture: ffmpeg stopped taking frames\n");
          status = 1;
          break;
        }
        ++written;
      } else if (frame.write) {
        if (!WriteFrame(*demo, (std::filesystem::path(options.outDir) / frame.fileName).string())) {
          status = 1;
          break;
        }
        ++written;
      }
      progress.Show(i + 1, timer.elapsedMs, written);
    }
    if (!options.mp4.empty() && !video.Finish() && status == 0) {
      std::fprintf(stderr, "capture: ffmpeg could not write %s\n", options.mp4.c_str());
      status = 1;
    }
    if (ExportStopRequested() && status == 0) {
      progress.End();
      std::fprintf(stderr, "capture: stopped early; the %d frames written are kept\n", written);
      status = 130;
    }
  }

  demo->Shutdown();
  delete demo;
  headless.Destroy();
  platform::DisableVirtualClock();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = 0; RunScenePreviewCommand(argc, argv, status)) return status;
  CaptureOptions options;
  std::string error;
  if (!ParseCaptureOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "capture: %s\n%s", error.c_str(), CaptureUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(CaptureUsage(), stdout);
    return 0;
  }
  if (std::string error; !options.mp4.empty() && FindFfmpeg(error).empty()) {
    std::fprintf(stderr, "capture: %s\n", error.c_str());
    return 1;
  }
  return Run(options);
}
