// The capture tool over a data folder with one damaged file, one case per
// kind of fault: each must end with the right exit status and a message that
// names the file and the reason, quickly and within a memory bound, measured
// here from the child's own resource usage. The data folder is a scratch copy
// (links to the build's files, the damaged one replaced) in a temp folder.
// A required file that is missing or not a regular file is refused by the
// tool's look for a complete data folder, before anything loads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ChildRun {
  int status = -1;  // exit code, or -1 when killed by a signal
  int signal = 0;
  std::string output;
  double seconds = 0;
  long peakKiB = 0;
};

// Runs the capture tool `binary` in `folder`, killing it after `limitSeconds`.
ChildRun RunCapture(const fs::path& binaryPath, const fs::path& folder, const std::vector<std::string>& args,
                    double limitSeconds) {
  ChildRun run;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return run;
  // Everything the child needs is made before fork: other cases run on
  // other threads at the same time.
  std::string binary = binaryPath.string();
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.push_back(binary.data());
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string where = folder.string();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    if (::chdir(where.c_str()) != 0) ::_exit(127);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  char buffer[4096];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed > limitSeconds) {
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKiB = usage.ru_maxrss;
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::remove(path);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::remove(path);
  std::ofstream(path, std::ios::binary) << text;
}

// A c4o mesh: magic, tag, then the counts as given and no records.
std::vector<std::uint8_t> MeshHeader(std::int32_t vertices, std::int32_t faces) {
  const std::int32_t words[] = {0xDEAD, 0xBEEF, 0x1337, 0x100, vertices, faces};
  std::vector<std::uint8_t> bytes(sizeof words);
  std::memcpy(bytes.data(), words, sizeof words);
  return bytes;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class DamagedData : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("data/alien.c4e") || !fs::exists("data/mengerL1.c4o"))
      GTEST_SKIP() << "the build's data/ is not there";
    root_ = fs::temp_directory_path() / ("tessary-damaged-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // A copy away from the build tree, which the build's own tool would fall
    // back to: a damaged data/ must be reported, not passed over.
    fs::create_directories(root_);
    capture_ = root_ / "capture";
    fs::copy_file(TESSARY_CAPTURE_BINARY, capture_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  // A folder of its own for case `index`, with data/ linking to the build's
  // files only; the case replaces the one it damages.
  fs::path CaseFolder(std::size_t index) const {
    const fs::path folder = root_ / std::to_string(index);
    fs::create_directories(folder / "data");
    for (const auto& entry : fs::directory_iterator("data"))
      if (entry.is_regular_file()) fs::create_symlink(fs::absolute(entry.path()), folder / "data" / entry.path().filename());
    return folder;
  }
  fs::path root_;
  fs::path capture_;
};

// Bounds for a start-up that fails (or a one-frame run): generous for a
// loaded machine and the sanitizer build, far below a hang or a blow-up.
// (A compiler that crashes is not a case here: which input crashes it
// depends on the build. IsolatedCompileTest covers that path.)
#if defined(__SANITIZE_ADDRESS__)
constexpr double kMaxSeconds = 240;
#else
constexpr double kMaxSeconds = 60;
#endif
constexpr long kMaxPeakKiB = 2L << 20;  // 2 GiB

TEST_F(DamagedData, EachFaultEndsWithItsReasonQuicklyAndInBoundedMemory) {
  const std::vector<std::string> oneFrame = {"--width", "64", "--height", "36", "--at", "0", "--out", "out"};
  const struct Case {
    const char* what;
    std::function<void(const fs::path& data)> damage;
    int status;
    const char* message;
    std::vector<std::string> args;
  } cases[] = {
      {"a directory as a scene", [](const fs::path& data) { fs::remove((data / "alien.c4e")), fs::create_directory((data / "alien.c4e")); },
       1, "no complete data folder found (data lacks alien.c4e;", {}},
      {"a FIFO as the mesh", [](const fs::path& data) { fs::remove((data / "mengerL1.c4o")), ::mkfifo((data / "mengerL1.c4o").c_str(), 0600); },
       1, "no complete data folder found (data lacks mengerL1.c4o;", {}},
      {"/dev/zero as a shader", [](const fs::path& data) { fs::remove((data / "line_VS.hlsl")), fs::create_symlink("/dev/zero", (data / "line_VS.hlsl")); },
       1, "no complete data folder found (data lacks line_VS.hlsl;", {}},
      {"a missing scene", [](const fs::path& data) { fs::remove((data / "blob.c4e")); }, 1,
       "no complete data folder found (data lacks blob.c4e;", {}},
      {"a truncated mesh", [](const fs::path& data) { WriteBytes((data / "mengerL1.c4o"), MeshHeader(1000, 0)); }, 1,
       "mengerL1.c4o: polyobject", {}},
      {"a vertex count of 2^31", [](const fs::path& data) { WriteBytes((data / "mengerL1.c4o"), MeshHeader(INT32_MIN, 0)); }, 1,
       "mengerL1.c4o: polyobject: vertex count is 2^31 or more", {}},
      {"a mesh without faces", [](const fs::path& data) { WriteBytes((data / "mengerL1.c4o"), MeshHeader(0, 0)); }, 1,
       "menger mesh has no faces", {}},
      {"deep nesting in a shader",
       [](const fs::path& data) {
         WriteText((data / "line_PS.hlsl"), "float4 Line_PS() : SV_TARGET { return " + Repeat("(", 100000) + "1" +
                                                Repeat(")", 100000) + "; }");
       },
       1, "data\\line_PS.hlsl: error: nesting deeper than 256", {}},
      {"a macro that doubles 40 times",
       [](const fs::path& data) {
         std::string text = "#define A0 1\n";
         for (int i = 1; i <= 40; ++i)
           text += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + "+A" + std::to_string(i - 1) + "\n";
         WriteText((data / "line_PS.hlsl"), text + "float4 Line_PS() : SV_TARGET { return A40; }");
       },
       1, "data\\line_PS.hlsl: error: preprocessor output over 16 MiB", {}},
      {"a picture that is a directory (the sprite goes untextured)",
       [](const fs::path& data) { fs::remove((data / "milkyred.jpg")), fs::create_directory((data / "milkyred.jpg")); }, 0,
       "data\\milkyred.jpg: not a regular file", {}},
      {"a directory as the soundtrack of a video",
       [](const fs::path& data) { fs::remove((data / "music.mp3")), fs::create_directory((data / "music.mp3")); }, 1,
       "no complete data folder found (data lacks music.mp3;",
       {"--width", "64", "--height", "36", "--from", "0", "--to", "20", "--video", "out.mp4"}},
  };
  // The cases run side by side, each in its own folder.
  const std::size_t count = std::size(cases);
  std::vector<ChildRun> runs(count);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < count; ++i) {
    const fs::path folder = CaseFolder(i);
    cases[i].damage(folder / "data");
    threads.emplace_back([&, i, folder] {
      runs[i] = RunCapture(capture_, folder, cases[i].args.empty() ? oneFrame : cases[i].args, kMaxSeconds);
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    const ChildRun& run = runs[i];
    EXPECT_EQ(run.signal, 0) << c.what << "\n" << run.output;
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": no \"" << c.message << "\" in\n" << run.output;
    if (c.status != 0) {
      EXPECT_EQ(run.output.find("start-up failed\n"), std::string::npos) << c.what << ": bare failure";
    }
    EXPECT_LT(run.seconds, kMaxSeconds) << c.what;
    EXPECT_LT(run.peakKiB, kMaxPeakKiB) << c.what;
    std::printf("%-60s %5.2f s %7ld KiB\n", c.what, run.seconds, run.peakKiB);
  }
}

}  // namespace
