/*
 * Runs ffmpeg as a child process and feeds it raw frames through a pipe on its standard input.
 * Start creates the pipe and the child, WriteFrame is called once a frame in show order, and
 * Finish closes the pipe, which tells ffmpeg that the picture has ended, then collects the exit
 * status. Frames carry no header, so each must be exactly width x height x 3 bytes of the size
 * given to Start.
 */
#include "tools/capture/VideoEncoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

extern char** environ;

bool VideoEncoder::Start(const std::string& path, int width, int height, int fps, const std::string& audioPath,
                         std::int64_t audioStartUs) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // Writing to a stopped encoder must fail, not kill the tool.
  signal(SIGPIPE, SIG_IGN);

  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  char offset[32];
  std::snprintf(offset, sizeof(offset), "%.6f", static_cast<double>(audioStartUs) / 1e6);
  // The arguments go to ffmpeg as they are, never through a shell, so no file
  // name can become a command.
  std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                   "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size,
                                   "-r", std::to_string(fps), "-i", "pipe:0"};
  const bool withAudio = std::filesystem::exists(audioPath);
  if (withAudio) {
    args.insert(args.end(), {"-ss", offset, "-i"});
    args.push_back(audioPath);
    for (const char* a : {"-map", "0:v", "-map", "1:a", "-c:a", "aac", "-b:a", "192k", "-shortest"})
      args.emplace_back(a);
  }
  for (const char* a : {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "18", "-movflags", "+faststart"})
    args.emplace_back(a);
  args.push_back(path);

  // argv points into the strings of args, so args must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // The child must not keep a write end, or it would never see its input end.
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int spawned = posix_spawnp(&child_, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With no read end left here, a write after ffmpeg exits fails instead of filling the pipe and
  // blocking.
  close(fds[0]);
  if (spawned != 0) {
    close(fds[1]);
    child_ = -1;
    return false;
  }
  pipe_ = fds[1];
  return true;
}

bool VideoEncoder::WriteFrame(const RgbImage& frame) {
  if (pipe_ < 0) return false;
  const std::uint8_t* data = frame.rgb.data();
  size_t left = frame.rgb.size();
  // A pipe may take only part of a frame; the rest follows from where it stopped.
  while (left > 0) {
    const ssize_t n = write(pipe_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool VideoEncoder::Finish() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  if (child_ < 0) return false;
  int status = 0;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  // Forgotten once reaped, so the destructor does not wait a second time.
  child_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

VideoEncoder::~VideoEncoder() {
  if (child_ >= 0) Finish();
}
