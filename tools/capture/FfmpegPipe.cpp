#include "tools/capture/FfmpegPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

std::string FindProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t colon = dirs.find(':', start);
    const std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty entry means the current folder.
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return "";
}

namespace {

// A close-on-exec pipe whose ends sit at 10 or above, clear of the child's
// target descriptors 0 and 3 (a dup2 onto its own number would keep the
// close-on-exec flag and the child would lose the stream).
bool MakePipe(int& readEnd, int& writeEnd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  readEnd = fcntl(fds[0], F_DUPFD_CLOEXEC, 10);
  writeEnd = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
  close(fds[0]);
  close(fds[1]);
  if (readEnd >= 0 && writeEnd >= 0) return true;
  if (readEnd >= 0) close(readEnd);
  if (writeEnd >= 0) close(writeEnd);
  return false;
}

}  // namespace

bool FfmpegPipe::Start(const std::string& executable, const std::vector<std::string>& args, std::string& error) {
  int videoRead = -1;
  int audioRead = -1;
  if (!MakePipe(videoRead, video_) || !MakePipe(audioRead, audio_)) {
    error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
    if (videoRead >= 0) close(videoRead);
    Close(video_);
    return false;
  }
  // Writing to a stopped encoder must fail with EPIPE, not kill the tool.
  signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, videoRead, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, audioRead, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  const int spawned = posix_spawn(&child_, executable.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  close(videoRead);
  close(audioRead);
  if (spawned != 0) {
    child_ = -1;
    Close(video_);
    Close(audio_);
    error = "cannot start " + executable + ": " + std::strerror(spawned);
    return false;
  }
  return true;
}

bool FfmpegPipe::WriteAll(int fd, const void* data, size_t bytes) {
  if (fd < 0) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  while (bytes > 0) {
    const ssize_t n = write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

void FfmpegPipe::Close(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool FfmpegPipe::Wait() {
  CloseVideo();
  CloseAudio();
  if (child_ < 0) return false;
  int status = 0;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

FfmpegPipe::~FfmpegPipe() {
  if (child_ >= 0) Wait();
}
