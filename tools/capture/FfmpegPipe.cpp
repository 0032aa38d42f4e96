/*
 * Finds the ffmpeg program, starts it with two pipes, feeds them and collects its exit. Start
 * leaves the write ends in video_ and audio_ and the process in child_; both kinds of write go
 * through WriteAll, which reports a closed or stalled stream instead of blocking for good. Wait
 * closes both streams, then waits for the exit and steps up to signals if it does not come. It
 * resets child_ at the end, so the destructor has nothing left to do after it.
 */
#include "tools/capture/FfmpegPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

std::string FindProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The bound includes size() so that a trailing colon still yields its empty last entry: for
  // "/bin:" start becomes 5, equal to the size, and the current folder is tried.
  while (start <= dirs.size()) {
    const size_t colon = dirs.find(':', start);
    const std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty entry means the current folder.
    const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    struct stat st {};
    // Folders can pass the X_OK test too, hence the check for a regular file.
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
  // Gives the lowest free descriptor from 10 up; the low-numbered originals are then closed.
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

bool FfmpegPipe::Start(const std::string& executable, const std::vector<std::string>& args,
                       std::chrono::milliseconds stall, std::string& error) {
  stall_ = stall;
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

  // posix_spawn wants writable char pointers. They point into this copy, which must be complete
  // before they are taken and must outlive the spawn call.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on 0 and 3 lose the close-on-exec flag, while the pipe ends themselves close at
  // exec. If the child kept a write end, it would never see end of file on its own input.
  posix_spawn_file_actions_adddup2(&actions, videoRead, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, audioRead, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  // An ignored signal stays ignored across exec, so the SIG_IGN set above would otherwise pass to
  // ffmpeg.
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Group 0 means a new group numbered like the child's own pid, which is what lets Wait signal
  // the group as -child_.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  const int spawned = posix_spawn(&child_, executable.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // Only the child may hold the read ends: with a reader left in this process, a write after
  // ffmpeg's exit would fill the pipe and never fail with EPIPE.
  close(videoRead);
  close(audioRead);
  // posix_spawn returns the error number itself and need not set errno.
  if (spawned != 0) {
    child_ = -1;
    Close(video_);
    Close(audio_);
    error = "cannot start " + executable + ": " + std::strerror(spawned);
    return false;
  }
  // Our ends never block: a write waits in poll, for at most the stall time.
  fcntl(video_, F_SETFL, fcntl(video_, F_GETFL) | O_NONBLOCK);
  fcntl(audio_, F_SETFL, fcntl(audio_, F_GETFL) | O_NONBLOCK);
  return true;
}

// Tries the write first and polls only when the pipe is full, so `cancel` and the stall limit are
// looked at only when no byte could be taken. A cancelled write returns kClosed, possibly with
// part of the data already sent.
PipeWrite FfmpegPipe::WriteAll(int fd, const void* data, size_t bytes, bool bounded,
                               const std::atomic<bool>* cancel) const {
  // An unbounded wait still looks at `cancel` this often.
  constexpr std::chrono::milliseconds kCancelCheck{100};
  if (fd < 0) return PipeWrite::kClosed;
  const auto* p = static_cast<const unsigned char*>(data);
  auto lastProgress = std::chrono::steady_clock::now();
  while (bytes > 0) {
    const ssize_t n = write(fd, p, bytes);
    if (n > 0) {
      p += n;
      bytes -= static_cast<size_t>(n);
      // Each accepted piece restarts the stall time, so a slow encoder that keeps reading never
      // counts as stalled.
      lastProgress = std::chrono::steady_clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return PipeWrite::kClosed;  // EPIPE: ffmpeg is gone
    if (cancel != nullptr && cancel->load()) return PipeWrite::kClosed;
    const auto waited = std::chrono::steady_clock::now() - lastProgress;
    if (bounded && waited >= stall_) return PipeWrite::kStalled;
    pollfd ready{fd, POLLOUT, 0};
    // The cast cuts fractions off, and the extra millisecond keeps the last wait from becoming
    // poll(0) in a busy loop. With a stall of 10000 ms and 9950.3 ms waited, 49 + 1 = 50 ms are
    // left.
    const auto left = bounded ? std::chrono::duration_cast<std::chrono::milliseconds>(stall_ - waited) + std::chrono::milliseconds(1)
                              : kCancelCheck;
    // A hang-up counts here only when the pipe is not also writable; otherwise the next write
    // decides.
    if (poll(&ready, 1, static_cast<int>(std::min(left, kCancelCheck).count())) > 0 &&
        (ready.revents & (POLLERR | POLLHUP)) != 0 &&
        (ready.revents & POLLOUT) == 0)
      return PipeWrite::kClosed;
  }
  return PipeWrite::kDone;
}

void FfmpegPipe::Close(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Polls the child every 20 ms, since waitpid has no time limit. The child is checked before the
// clock, so even a limit of zero looks once.
bool FfmpegPipe::WaitFor(std::chrono::milliseconds limit, int& status) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const pid_t done = waitpid(child_, &status, WNOHANG);
    if (done == child_) return true;
    if (done < 0 && errno != EINTR) {
      status = 0;
      return true;  // not ours to wait for any more
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Both streams are closed first because ffmpeg finishes only after their end of file; waiting with
// one open could use up the whole grace.
FfmpegEnd FfmpegPipe::Wait(std::chrono::milliseconds grace) {
  CloseVideo();
  CloseAudio();
  FfmpegEnd end;
  if (child_ < 0) {
    end.how = "was not running";
    return end;
  }
  int status = 0;
  std::string stopped;
  if (!WaitFor(grace, status)) {
    // The whole group: a wrapper script's ffmpeg too.
    kill(-child_, SIGTERM);
    stopped = "did not finish within " + std::to_string(grace.count() / 1000) + " s and was stopped";
    if (!WaitFor(stall_, status)) {
      kill(-child_, SIGKILL);
      WaitFor(std::chrono::milliseconds(5000), status);
      stopped = "did not finish within " + std::to_string(grace.count() / 1000) + " s and was killed";
    }
  }
  // The pid has been given up, so a later Wait reports "was not running" and signals nobody.
  child_ = -1;
  // Having had to stop it counts as failure, even if ffmpeg then exits with status 0.
  end.ok = stopped.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!stopped.empty())
    end.how = stopped;
  else if (WIFEXITED(status))
    end.how = "exited with status " + std::to_string(WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    end.how = std::string("was ended by ") + strsignal(WTERMSIG(status));
  return end;
}

FfmpegPipe::~FfmpegPipe() {
  if (child_ >= 0) Wait(stall_);
}
