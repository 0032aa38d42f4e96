// Output faults, run through the capture tool as a person would meet them:
// a full disk (a small tmpfs in a mount namespace of the tool's own), a file
// size limit, an ffmpeg that stops reading, and a size too large for memory.
// Each case checks the exit status, the message (naming the file and the
// reason), that the tool stopped soon (a range far longer than the case
// needs, so carrying on would show) and its peak memory, both from the
// child's own rusage.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ToolRun.h"
#include "tools/capture/PngFile.h"
#include "tools/capture/TargetMemory.h"

namespace {

namespace fs = std::filesystem;

enum class Fault { kNone, kFullDisk, kFileSizeLimit };

struct Case {
  const char* name;
  Fault fault;
  bool stallingFfmpeg;  // a fake ffmpeg first on PATH that stops reading
  const char* arguments;  // OUT stands for the output folder
  int status;
  std::vector<const char*> messages;
  double maxSeconds;
  long maxMegabytes;
};

struct ChildRun {
  int status = -1;
  std::string output;
  double seconds = 0.0;
  long maxRssMegabytes = 0;
};

// Below one 320 x 180 frame (about 70 KiB); the disk holds a few of them, or
// the start of a video.
constexpr rlim_t kFileSizeLimit = 48 * 1024;
constexpr const char* kDiskSize = "size=320k";

// The tool on a fault: the child sets the fault up, then runs the shell
// command. wait4 gives its own rusage.
ChildRun RunWithFault(const std::string& command, Fault fault, const fs::path& out, const std::string& path) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const std::string outText = out.string();
  const std::string pathText = "PATH=" + path;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (fault == Fault::kFullDisk) {
      // A small disk seen by the tool (and ffmpeg) only.
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", outText.c_str(), "tmpfs", 0, kDiskSize) != 0)
        _exit(77);
    } else if (fault == Fault::kFileSizeLimit) {
      const rlimit limit{kFileSizeLimit, kFileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail with EFBIG
    }
    putenv(const_cast<char*>(pathText.c_str()));
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  ChildRun run;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxRssMegabytes = usage.ru_maxrss / 1024;
  return run;
}

// A fake ffmpeg: the real one behind a reader that passes the first five
// 64 x 36 frames on and then takes nothing more. The script keeps the pipe
// open and does not end by itself, so the tool sees a reader that does not
// read and then a wrapper that has to be stopped.
fs::path WriteStallingFfmpeg(const fs::path& folder) {
  const std::string real = RunCommand("command -v ffmpeg").output;
  const fs::path script = folder / "ffmpeg";
  std::ofstream(script) << "#!/bin/sh\nhead -c " << 5 * 64 * 36 * 3 << " | '"
                        << real.substr(0, real.find('\n')) << "' \"$@\"\nsleep 600\n";
  fs::permissions(script, fs::perms::owner_all);
  return folder;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class OutputFault : public ::testing::TestWithParam<Case> {};

TEST_P(OutputFault, StopsWithTheFileAndTheReason) {
  const Case& c = GetParam();
  const bool video = std::string(c.arguments).find("--video") != std::string::npos;
  if (video && std::system("ffprobe -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg";
  const fs::path base = fs::temp_directory_path() / ("tessary-fault-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(base);
  const fs::path out = base / "out";
  fs::create_directories(out);
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  if (c.stallingFfmpeg) {
    fs::create_directories(base / "bin");
    path = WriteStallingFfmpeg(base / "bin").string() + ":" + path;
  }
  const std::string command = "'" TESSARY_CAPTURE_BINARY "' " + Replace(c.arguments, "OUT", out.string());
  const ChildRun run = RunWithFault(command, c.fault, out, path);
  if (run.status == 77 && c.fault == Fault::kFullDisk) GTEST_SKIP() << "no tmpfs mount here";

  EXPECT_EQ(run.status, c.status) << run.output;
  for (const char* message : c.messages) EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
  EXPECT_EQ(run.output.find("frames written in"), std::string::npos) << "a failed run claims its frames\n" << run.output;
  EXPECT_LT(run.seconds, c.maxSeconds);
  EXPECT_LT(run.maxRssMegabytes, c.maxMegabytes);

  // What is left on disk is whole: every PNG reads, a video plays.
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() == ".png") {
      RgbImage image;
      EXPECT_TRUE(ReadPng(entry.path().string(), image)) << "a broken frame was left: " << entry.path();
    }
  }
  if (c.stallingFfmpeg) {
    const ToolRun probe = RunCommand("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                     "stream=nb_read_frames -of csv=p=0 '" + (out / "v.mp4").string() + "'");
    EXPECT_EQ(probe.status, 0) << probe.output;
    EXPECT_GE(std::atoi(probe.output.c_str()), 5) << "the frames ffmpeg took are in the file: " << probe.output;
  }
  fs::remove_all(base);
}

// Ranges far longer than a case needs: a tool that went on would take many
// minutes. The lossless video fills the small disk within a few seconds of
// frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFault,
    ::testing::Values(
        Case{"png_full_disk", Fault::kFullDisk, false,
             "--width 320 --height 180 --fps 20 --from 1000 --to 60000 --out OUT", 1,
             {"capture: cannot write ", "/out/seq_0", ": No space left on device"}, 120.0, 2048},
        Case{"png_file_size_limit", Fault::kFileSizeLimit, false,
             "--width 320 --height 180 --fps 20 --from 1000 --to 60000 --out OUT", 1,
             {"capture: cannot write ", "/out/seq_0", ": File too large"}, 120.0, 2048},
        Case{"video_full_disk", Fault::kFullDisk, false,
             "--width 320 --height 180 --fps 20 --from 1000 --to 60000 --crf 0 --video OUT/v.mp4", 1,
             {"capture: ", "/out/v.mp4 is broken: "}, 120.0, 2048},
        Case{"ffmpeg_stops_reading", Fault::kNone, true,
             "--width 64 --height 36 --fps 20 --from 1000 --to 60000 --ffmpeg-timeout 2 --video OUT/v.mp4", 1,
             {"capture: ffmpeg took no frame for 2 s; the export ends here", "/out/v.mp4 plays",
              "and was stopped"},
             120.0, 2048},
        Case{"size_beyond_memory", Fault::kNone, false, "--width 8192 --height 8192 --at 0 --out OUT", 1,
             {"capture: 8192 x 8192 needs 4.12 GiB of render targets; the limit is 1.00 GiB"}, 10.0, 300}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The largest size the tool documents fits the bound.
TEST(OutputFaultBound, TheLargestVideoSizeFits) {
  std::string error;
  EXPECT_TRUE(RenderTargetsFit(3840, 2160, error)) << error;
  EXPECT_LT(RenderTargetBytes(3840, 2160), kRenderTargetBudgetBytes);
  EXPECT_FALSE(RenderTargetsFit(4096, 4096, error));
}

}  // namespace
