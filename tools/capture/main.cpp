// capture: plays the show headless on a virtual clock and writes chosen frames
// of the back buffer as PNG or as a video. The same objects as tessary
// (Timer, KeyState, DemoGraphics) load the same data, found by the same
// rules; every frame runs from t = 0 at a fixed step because each frame
// depends on the ones before, but only the written ones are drawn.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DataFolder.h"
#include "app/KeyState.h"
#include "base/AllocatorPolicy.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "demo/ShowSeek.h"
#include "gfx/GraphicsDevice.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Platform.h"
#include "platform/win32/Utf8.h"
#include "platform/win32/Windows.h"
#include "tools/capture/BackBufferReader.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/ExportProgress.h"
#include "support/HeadlessWindow.h"
#include "tools/capture/LeadIn.h"
#include "tools/capture/PngWriterPool.h"
#include "tools/capture/ScenePreview.h"
#include "tools/capture/TargetMemory.h"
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

// Where the written frames go: PNG files through the writer pool, or the video.
class FrameSink {
 public:
  FrameSink(const CaptureOptions& options) : options_(options), pngs_(PngWriterPool::DefaultThreads()) {}

  bool Start() {
    if (options_.mp4.empty()) return true;
    std::string error;
    VideoExportSettings settings = VideoSettingsFor(options_);
    settings.stall = std::chrono::seconds(options_.ffmpegTimeout);
    if (video_.Start(settings, error)) return true;
    std::fprintf(stderr, "capture: %s\n", error.c_str());
    return false;
  }

  // False when the tool must stop (the reason is printed). The frame is read
  // back one frame late (BackBufferRing) and handed on then.
  bool Write(DemoGraphics& demo, const std::string& fileName) {
    if (!ring_) {
      GraphicsDevice* device = demo.graphicsDevice;
      ring_ = std::make_unique<BackBufferRing>(device->swapChain, device->device, device->context);
    }
    RgbImage image;
    bool ready = false;
    if (!ring_->Push(image, ready)) return ReadFailed();
    names_.push_back(fileName);
    return !ready || Deliver(std::move(image));
  }

  int Written() { return options_.mp4.empty() ? pngs_.Written() : static_cast<int>(video_.FramesWritten()); }

  // Finishes the output; false (with the reason printed) when any of it was
  // lost. A stopped export still finishes the file it has.
  bool Finish() {
    bool ok = true;
    if (ring_ && !stalled_ && !failed_) {
      RgbImage image;
      bool ready = false;
      ok = ring_->Drain(image, ready) ? (!ready || Deliver(std::move(image))) : ReadFailed();
    }
    if (options_.mp4.empty()) {
      std::string error;
      if (pngs_.Finish(error)) return ok;
      std::fprintf(stderr, "capture: cannot write %s\n", error.c_str());
      return false;
    }
    const VideoEnd end = video_.Finish(stalled_);
    if (!end.ok) std::fprintf(stderr, "capture: %s\n", end.message.c_str());
    if (stalled_ && end.playable)
      std::fprintf(stderr, "capture: %s holds the frames ffmpeg took (at most %lld)\n", options_.mp4.c_str(),
                   static_cast<long long>(video_.FramesWritten()));
    return ok && end.ok;
  }

 private:
  bool ReadFailed() {
    failed_ = true;
    std::fprintf(stderr, "capture: cannot read the back buffer\n");
    return false;
  }

  // The oldest frame read back goes to its file or to ffmpeg.
  bool Deliver(RgbImage image) {
    const std::string name = names_.front();
    names_.pop_front();
    std::string error;
    if (options_.mp4.empty()) {
      if (pngs_.Submit((std::filesystem::path(options_.outDir) / name).string(), std::move(image), error))
        return true;
      std::fprintf(stderr, "capture: cannot write %s\n", error.c_str());
      failed_ = true;
      return false;
    }
    const PipeWrite w = video_.WriteFrame(image);
    if (w == PipeWrite::kDone) return true;
    failed_ = true;
    if (w == PipeWrite::kStalled) {
      stalled_ = true;
      std::fprintf(stderr, "capture: ffmpeg took no frame for %d s; the export ends here\n", options_.ffmpegTimeout);
    } else {
      std::fprintf(stderr, "capture: ffmpeg stopped taking frames\n");
    }
    return false;
  }

 private:
  const CaptureOptions& options_;
  PngWriterPool pngs_;
  VideoExport video_;
  std::unique_ptr<BackBufferRing> ring_;
  std::deque<std::string> names_;  // of the frames read back but not yet handed on
  bool stalled_ = false;
  bool failed_ = false;
};

// Runs the schedule: a seek to the first written frame (unless the lead-in
// or a full replay is asked for), then every frame, drawn when written.
int RunFrames(const CaptureOptions& options, DemoGraphics& demo, Timer& timer) {
  std::vector<CaptureFrame> frames = BuildCaptureSchedule(options);
  if (options.leadInFps > 0) ApplyLeadInRate(frames, FrameRate{options.leadInFps, 1});
  FrameSink sink(options);
  if (!sink.Start()) return 1;
  ExportProgress progress(frames);
  InstallExportStop();
  int status = 0;
  size_t i = 0;
  bool more = true;
  const auto first = std::find_if(frames.begin(), frames.end(), [](const CaptureFrame& f) { return f.write; });
  if (!options.fullReplay && options.leadInFps == 0 && first != frames.end()) {
    // The frames before the first written one are the show's every step of
    // F before it: run them undrawn in one seek.
    const auto seekStart = std::chrono::steady_clock::now();
    const ShowSeekResult seek = SeekShow(demo, timer, kMusicStartUs, FrameRate{options.fps, options.fpsDen},
                                         first->clockMicroseconds, [&](std::int64_t done) {
                                           progress.Show(static_cast<size_t>(done), 0, 0);
                                           return !ExportStopRequested();
                                         });
    i = static_cast<size_t>(seek.frames);
    more = !seek.showOver;
    if (!seek.stopped) {
      progress.End();
      std::fprintf(stderr, "capture: reached %lld ms through %lld undrawn frames in %.1f s\n",
                   static_cast<long long>(first->clockMicroseconds / 1000), static_cast<long long>(seek.frames),
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - seekStart).count());
    }
  }
  for (; more && i < frames.size() && !ExportStopRequested(); ++i) {
    const CaptureFrame& frame = frames[i];
    more = StepShow(demo, timer, kMusicStartUs, frame.clockMicroseconds, frame.write || options.fullReplay);
    if (frame.write && !sink.Write(demo, frame.fileName)) {
      status = 1;
      break;
    }
    progress.Show(i + 1, timer.elapsedMs, sink.Written());
  }
  const bool finished = sink.Finish();
  progress.Show(i, timer.elapsedMs, sink.Written());
  progress.End();
  if (!finished || status != 0) {
    progress.Failed();
    return 1;
  }
  if (ExportStopRequested()) {
    std::fprintf(stderr, "capture: stopped early; the %d frames written are kept\n", sink.Written());
    return 130;
  }
  return 0;
}

int Run(const CaptureOptions& options) {
  if (std::string error; !RenderTargetsFit(options.width, options.height, error)) {
    std::fprintf(stderr, "capture: %s\n", error.c_str());
    return 1;
  }
  // Only PNG frames go into the folder; a video goes where it is named.
  if (options.mp4.empty() || options.loading) {
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (ec) {
      std::fprintf(stderr, "capture: cannot create %s: %s\n", options.outDir.c_str(), ec.message().c_str());
      return 1;
    }
  }

  HeadlessWindow headless;
  HWND window = headless.Create(options.width, options.height);
  platform::SetVirtualClockMicroseconds(kLoadClockUs);

  Timer timer;
  timer.Initialize();
  KeyState keys;
  DemoGraphics* demo = new DemoGraphics();
  int status = 0;
  if (window == nullptr) {
    std::fprintf(stderr, "capture: cannot create the headless window\n");
    status = 1;
  } else if (!demo->Initialize(options.width, options.height, false, false, window, &timer, &keys)) {
    // Every failed start-up has shown a message box; repeat its reason.
    const platform::LastMessageBox& why = platform::LastMessage();
    std::fprintf(stderr, "capture: start-up failed: %s: %s\n", platform::Utf8FromWide(why.caption.c_str()).c_str(),
                 platform::Utf8FromWide(why.text.c_str()).c_str());
    status = 1;
  }

  if (status == 0 && options.loading) {
    RgbImage image;
    const std::string path = (std::filesystem::path(options.outDir) / "loading.png").string();
    std::string error;
    if (!ReadFrame(*demo, image)) {
      status = 1;
    } else if (!WritePng(path, image, error)) {
      std::fprintf(stderr, "capture: cannot write %s\n", error.c_str());
      status = 1;
    }
  }

  if (status == 0) {
    platform::SetVirtualClockMicroseconds(kMusicStartUs);
    timer.Initialize();
    status = RunFrames(options, *demo, timer);
  }

  demo->Shutdown();
  delete demo;
  headless.Destroy();
  platform::DisableVirtualClock();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  base::UseShowAllocatorPolicy();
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
  if (!UseDataFolderOf("capture", options.dataFolder)) return 1;
  if (std::string error; !options.mp4.empty() && FindFfmpeg(error).empty()) {
    std::fprintf(stderr, "capture: %s\n", error.c_str());
    return 1;
  }
  return Run(options);
}
