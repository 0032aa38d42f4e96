// The show as an MP4: H.264 (yuv420p) and AAC through ffmpeg, the frames on
// one pipe and the soundtrack's decoded samples on another.
//
// Sound and picture line up as they do live: the sound muxed is the decoded
// soundtrack (its sample 0 is the show's time 0), cut to start at the first
// exported frame's exact time, so neither the MP3's start delay nor a seek in
// the compressed file can shift it; the AAC encoder's priming samples are
// recorded in the MP4's edit list, so players drop them. A second thread
// writes the sound, at most kSoundLeadSamples past the end of the frames
// written so far (ffmpeg reads a packet of sound before it takes frames on):
// when an export stops early (Ctrl-C), the sound outlasts the picture by less
// than 50 ms; a finished export has exactly the sound of its frames.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "tools/capture/CaptureOptions.h"
#include "tools/capture/FfmpegPipe.h"
#include "tools/capture/FrameRate.h"
#include "tools/capture/PngFile.h"
#include "tools/capture/SoundtrackPcm.h"

struct VideoExportSettings {
  std::string path;
  int width = 0;
  int height = 0;
  FrameRate rate;
  int crf = 18;
  std::int64_t firstFrame = 0;  // index of the first exported frame on the rate's grid
  std::int64_t frameCount = 0;  // frames in the range
  std::string soundtrack = "data/music.mp3";  // VideoSettingsFor: music.mp3 of the data folder
  std::chrono::milliseconds stall{10000};  // ffmpeg taking nothing this long ends the export
};

// How an export ended: `ok` only when ffmpeg finished a playable file with
// every frame and the sound; otherwise `message` says what is wrong.
struct VideoEnd {
  bool ok = false;
  bool playable = false;  // the file plays (perhaps shorter than asked)
  std::string message;
};

// The settings a capture command line asks for.
VideoExportSettings VideoSettingsFor(const CaptureOptions& options);

// The ffmpeg to run, checked before any work; "" with a reason in `error`.
std::string FindFfmpeg(std::string& error);

class VideoExport {
 public:
  // Decodes the soundtrack and starts ffmpeg. False with a reason in `error`.
  bool Start(const VideoExportSettings& settings, std::string& error);
  // kClosed once ffmpeg has stopped taking frames, kStalled when it took
  // nothing for the stall time.
  PipeWrite WriteFrame(const RgbImage& frame);
  // Ends both streams (the sound up to the end of the last frame written;
  // when `abandon`, none past what ffmpeg took already) and waits, bounded,
  // for ffmpeg to finish the file; then checks that the file plays.
  VideoEnd Finish(bool abandon = false);
  std::int64_t FramesWritten() const { return framesWritten_; }
  ~VideoExport();

 private:
  void WriteSound();

  VideoExportSettings settings_;
  SoundtrackPcm soundtrack_;
  FfmpegPipe ffmpeg_;
  std::thread soundThread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t framesWritten_ = 0;  // guarded by mutex_
  bool videoEnded_ = false;         // guarded by mutex_
  std::atomic<bool> abandoned_{false};  // the sound thread stops writing at once
  bool soundFailed_ = false;        // guarded by mutex_
  bool started_ = false;
};
