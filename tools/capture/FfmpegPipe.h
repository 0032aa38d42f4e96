// ffmpeg as a child process fed through two pipes: raw video frames on its
// standard input and raw sound on its descriptor 3 (ffmpeg's "pipe:3"). The
// arguments go to ffmpeg as they are, never through a shell, so no file name
// can become a command. The child gets a process group of its own: a Ctrl-C
// at the terminal reaches only the tool, which then ends both streams in
// order, so ffmpeg finishes the file instead of dying half way.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// The full path of `program` on PATH, or "" when there is none that can run.
std::string FindProgramOnPath(const std::string& program);

class FfmpegPipe {
 public:
  // Runs `executable` with `args` (args[0] is the program's name). False with
  // a one-line reason in `error` when it cannot start.
  bool Start(const std::string& executable, const std::vector<std::string>& args, std::string& error);

  // Writes every byte, resuming after signals. False once ffmpeg has stopped
  // reading (it exited, or the stream was closed).
  bool WriteVideo(const void* data, size_t bytes) { return WriteAll(video_, data, bytes); }
  bool WriteAudio(const void* data, size_t bytes) { return WriteAll(audio_, data, bytes); }

  // End of a stream: ffmpeg sees end of file on it.
  void CloseVideo() { Close(video_); }
  void CloseAudio() { Close(audio_); }

  // Closes what is still open and waits; true when ffmpeg exited with 0.
  bool Wait();
  ~FfmpegPipe();

 private:
  static bool WriteAll(int fd, const void* data, size_t bytes);
  static void Close(int& fd);

  pid_t child_ = -1;
  int video_ = -1;
  int audio_ = -1;
};
