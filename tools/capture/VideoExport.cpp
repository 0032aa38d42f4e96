#include "tools/capture/VideoExport.h"

#include <vector>

#include "platform/crt/DataPath.h"
#include "tools/capture/Mp4Check.h"

namespace {

// Two packets of ffmpeg's raw sound reader (1024 samples each).
constexpr std::int64_t kSoundLeadSamples = 2048;
// After the last frame: the encoder's look-ahead and the index at 4K on a
// busy machine take well under this.
constexpr std::chrono::milliseconds kFinishGrace{120000};

std::string RateText(const FrameRate& rate) { return std::to_string(rate.num) + "/" + std::to_string(rate.den); }

}  // namespace

VideoExportSettings VideoSettingsFor(const CaptureOptions& options) {
  VideoExportSettings s;
  s.path = options.mp4;
  s.width = options.width;
  s.height = options.height;
  s.rate = FrameRate{options.fps, options.fpsDen};
  s.crf = options.crf;
  s.soundtrack = platform::DataFolder() + "/music.mp3";
  // The schedule writes from the first frame whose rounded clock reaches T0.
  s.firstFrame = FirstFrameAtOrAfterMs(s.rate, options.from);
  if (s.firstFrame > 0 && FrameTimeUs(s.rate, s.firstFrame - 1) >= options.from * 1000) --s.firstFrame;
  s.frameCount = LastFrameAtOrBeforeMs(s.rate, options.to) - s.firstFrame + 1;
  return s;
}

std::string FindFfmpeg(std::string& error) {
  std::string path = FindProgramOnPath("ffmpeg");
  if (path.empty()) error = "ffmpeg was not found on PATH; a video export needs it (Debian package ffmpeg)";
  return path;
}

bool VideoExport::Start(const VideoExportSettings& settings, std::string& error) {
  settings_ = settings;
  const std::string ffmpeg = FindFfmpeg(error);
  if (ffmpeg.empty() || !soundtrack_.Load(settings.soundtrack, error)) return false;

  const std::string size = std::to_string(settings.width) + "x" + std::to_string(settings.height);
  std::vector<std::string> args = {
      "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
      // The frames, top row first, at the exact rate.
      // Both inputs are fully described: no probing, which would wait for
      // seconds of sound before the first frame is taken.
      "-probesize", "32", "-analyzeduration", "0",
      "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-framerate", RateText(settings.rate), "-i", "pipe:0",
      // The sound, already cut to the frames.
      "-probesize", "32", "-analyzeduration", "0", "-f", "f32le", "-ar", std::to_string(soundtrack_.SampleRate()), "-ac", "2", "-i", "pipe:3",
      "-map", "0:v", "-map", "1:a",
      // BT.709 limited range, converted and labelled so, as players expect of HD video.
      "-vf", "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
      "-c:v", "libx264", "-crf", std::to_string(settings.crf), "-pix_fmt", "yuv420p",
      "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv",
      "-c:a", "aac", "-b:a", "192k",
      "-movflags", "+faststart", "-f", "mp4",
      // "file:" keeps a name that starts with '-' or holds a ':' a plain file.
      "file:" + settings.path};
  if (!ffmpeg_.Start(ffmpeg, args, settings.stall, error)) return false;
  started_ = true;
  soundThread_ = std::thread([this] { WriteSound(); });
  return true;
}

PipeWrite VideoExport::WriteFrame(const RgbImage& frame) {
  if (!started_) return PipeWrite::kClosed;
  const PipeWrite result = ffmpeg_.WriteVideo(frame.rgb.data(), frame.rgb.size());
  if (result != PipeWrite::kDone) return result;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++framesWritten_;
  }
  changed_.notify_one();
  return PipeWrite::kDone;
}

void VideoExport::WriteSound() {
  const long rate = soundtrack_.SampleRate();
  const std::int64_t firstSample = FrameStartSample(settings_.rate, settings_.firstFrame, rate);
  std::int64_t written = 0;  // samples after firstSample
  const std::int64_t rangeEnd =
      FrameStartSample(settings_.rate, settings_.firstFrame + settings_.frameCount, rate) - firstSample;
  // Up to the end of the last frame written (all of it once the picture has
  // ended), ahead by the lead while frames are still coming.
  const auto allowed = [&](std::int64_t frames, bool ended) {
    const std::int64_t end = FrameStartSample(settings_.rate, settings_.firstFrame + frames, rate) - firstSample;
    return ended ? end : std::min(end + kSoundLeadSamples, rangeEnd);
  };
  std::vector<float> chunk;
  for (;;) {
    std::int64_t frames = 0;
    bool ended = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return videoEnded_ || allowed(framesWritten_, false) > written; });
      if (abandoned_) break;
      frames = framesWritten_;
      ended = videoEnded_;
    }
    const std::int64_t end = allowed(frames, ended);
    while (written < end) {
      const std::int64_t count = std::min<std::int64_t>(end - written, 8192);
      soundtrack_.Interleaved(firstSample + written, count, chunk);
      if (ffmpeg_.WriteAudio(chunk.data(), chunk.size() * sizeof(float), ended, abandoned_) != PipeWrite::kDone) {
        std::lock_guard<std::mutex> lock(mutex_);
        soundFailed_ = true;
        ffmpeg_.CloseAudio();
        return;
      }
      written += count;
    }
    if (ended) break;
  }
  ffmpeg_.CloseAudio();
}

VideoEnd VideoExport::Finish(bool abandon) {
  VideoEnd end;
  if (!started_) {
    end.message = settings_.path + " was not started";
    return end;
  }
  started_ = false;
  ffmpeg_.CloseVideo();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    videoEnded_ = true;
    abandoned_.store(abandon);
  }
  changed_.notify_one();
  soundThread_.join();
  const FfmpegEnd ffmpeg = ffmpeg_.Wait(abandon ? settings_.stall : kFinishGrace);
  std::string why;
  end.playable = Mp4IsPlayable(settings_.path, why);
  end.ok = ffmpeg.ok && !soundFailed_ && end.playable;
  if (!end.playable)
    end.message = settings_.path + " is broken: " + why + " (ffmpeg " + ffmpeg.how + ")";
  else if (!ffmpeg.ok)
    end.message = settings_.path + " plays, but ffmpeg " + ffmpeg.how;
  else if (soundFailed_)
    end.message = settings_.path + " plays, but ffmpeg stopped taking the sound";
  return end;
}

VideoExport::~VideoExport() {
  if (started_) Finish();
}
