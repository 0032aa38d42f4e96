// ffmpeg as a child process fed through two pipes: raw video frames on its
// standard input and raw sound on its descriptor 3 (ffmpeg's "pipe:3"). The
// arguments go to ffmpeg as they are, never through a shell, so no file name
// can become a command. The child gets a process group of its own: a Ctrl-C
// at the terminal reaches only the tool, which then ends both streams in
// order, so ffmpeg finishes the file instead of dying half way.
//
// Every wait is bounded. A write that makes no progress for the stall time
// (ffmpeg stopped reading) gives up; the end waits for ffmpeg to exit, then
// asks its group to stop (SIGTERM, on which ffmpeg still finishes the file),
// and at last kills it, so a hung encoder never hangs the tool.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// The full path of `program` on PATH, or "" when there is none that can run.
std::string FindProgramOnPath(const std::string& program);

enum class PipeWrite { kDone, kClosed, kStalled };

// How ffmpeg ended.
struct FfmpegEnd {
  bool ok = false;       // exited with status 0
  std::string how;       // "exited with status 1", "was stopped after 10 s", ...
};

class FfmpegPipe {
 public:
  // Runs `executable` with `args` (args[0] is the program's name). False with
  // a one-line reason in `error` when it cannot start.
  bool Start(const std::string& executable, const std::vector<std::string>& args, std::chrono::milliseconds stall,
             std::string& error);

  // Writes every byte, resuming after signals and short writes. kClosed once
  // ffmpeg has stopped reading for good (it exited, or the stream was
  // closed); kStalled when it took nothing for the stall time.
  PipeWrite WriteVideo(const void* data, size_t bytes) { return WriteAll(video_, data, bytes, true, nullptr); }
  // The sound: ffmpeg reads it only as far as the frames it has, so while
  // frames still come it may rightly take none for long; then the write
  // waits without a limit until it is done or `cancel` is set. After the
  // last frame it is bounded by the stall time like the frames.
  PipeWrite WriteAudio(const void* data, size_t bytes, bool videoEnded, const std::atomic<bool>& cancel) {
    return WriteAll(audio_, data, bytes, videoEnded, &cancel);
  }

  // End of a stream: ffmpeg sees end of file on it.
  void CloseVideo() { Close(video_); }
  void CloseAudio() { Close(audio_); }

  // Closes what is still open and waits for ffmpeg to exit: up to `grace`,
  // then SIGTERM to its group and up to the stall time, then SIGKILL.
  FfmpegEnd Wait(std::chrono::milliseconds grace);
  ~FfmpegPipe();

 private:
  PipeWrite WriteAll(int fd, const void* data, size_t bytes, bool bounded, const std::atomic<bool>* cancel) const;
  static void Close(int& fd);
  bool WaitFor(std::chrono::milliseconds limit, int& status);

  pid_t child_ = -1;
  int video_ = -1;
  int audio_ = -1;
  std::chrono::milliseconds stall_{10000};
};
