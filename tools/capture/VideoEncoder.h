// An MP4 of captured frames with the soundtrack beside them, through ffmpeg:
// raw RGB frames go down a pipe, the music is read from its file starting at
// the first frame's show time, so picture and sound line up as they do live
// (the decoded soundtrack's time 0 is its first audible sample, as the show's
// clock 0 is).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "tools/capture/PngFile.h"

class VideoEncoder {
 public:
  // Starts ffmpeg writing `path` (H.264 and AAC). `audioPath` may name a
  // missing file: the video is then silent. False when ffmpeg cannot start.
  bool Start(const std::string& path, int width, int height, int fps, const std::string& audioPath,
             std::int64_t audioStartUs);
  // False once ffmpeg has stopped taking frames.
  bool WriteFrame(const RgbImage& frame);
  // Closes the pipe and waits; true when ffmpeg finished successfully.
  bool Finish();
  ~VideoEncoder();

 private:
  pid_t child_ = -1;
  int pipe_ = -1;
};
