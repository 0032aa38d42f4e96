// The soundtrack is outside input: whatever stands at data/music.mp3, opening
// it never blocks, never takes more than the bound, and a failure is one line
// naming the file and the reason, after which the show plays silently. And a
// machine without a sound server says so in one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bass/Bass.h"

namespace {

namespace fs = std::filesystem;

// Each test runs from its own scratch folder, because the code under test opens the relative path
// data/music.mp3. The process id in the folder's name keeps test processes running at the same
// time apart.
class SoundtrackInputTest : public ::testing::Test {
 protected:
  // The old working directory is saved before the move so that TearDown can return to it. A folder
  // left by an earlier process with the same id is cleared first.
  void SetUp() override {
    home = fs::current_path();
    folder = fs::temp_directory_path() / ("tessary-soundtrack-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    fs::current_path(folder);
  }
  // This also runs after a failed ASSERT has cut a test short, so BASS_Free is repeated here. The
  // working directory goes back before the folder is removed, or the process would be left
  // standing in a deleted directory.
  void TearDown() override {
    BASS_Free();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
    fs::current_path(home);
    fs::remove_all(folder);
  }
  fs::path home;
  fs::path folder;
};

int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// A plain function pointer holds the maker, so the lambdas in the table can capture nothing and
// get the path as an argument. The reason is a part of the expected line, not the whole of it.
struct BadFile {
  const char* name;
  void (*make)(const fs::path&);
  const char* reason;
};

// The FIFO has no writer, so an ordinary blocking open for reading would wait forever, and
// /dev/zero would never reach an end. Both must be turned down by file type, not by reading them.
const BadFile kBadFiles[] = {
    {"missing", [](const fs::path&) {}, "No such file"},
    {"directory", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
    {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
    {"huge", [](const fs::path& p) {
       // resize_file needs an existing file, so an empty one is created first.
       std::ofstream(p).close();
       fs::resize_file(p, std::uintmax_t{1} << 32);  // sparse: 4 GiB of nothing
     }, "larger than 64 MiB"},
    {"not an MP3", [](const fs::path& p) { std::ofstream(p) << std::string(100'000, 'x'); }, "not a playable MP3"},
    {"empty", [](const fs::path& p) { std::ofstream(p).close(); }, "not a playable MP3"},
};

TEST_F(SoundtrackInputTest, ABadMusicFileGivesOneLineAndASilentShow) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    const fs::path music = folder / "data" / "music.mp3";
    // The last case may have left a directory, a FIFO or a link here. remove_all handles each, and
    // takes away a link without touching its target.
    fs::remove_all(music);
    bad.make(music);
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, L"data\\music.mp3", 0, 0, BASS_UNICODE);
    // Playing the zero handle must fail without a message of its own, since the capture spans both
    // calls and allows one line in total.
    EXPECT_FALSE(BASS_ChannelPlay(stream, FALSE));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(stream, 0u);
    EXPECT_EQ(CountLines(said), 1) << said;
    EXPECT_NE(said.find("playing without sound: data/music.mp3: "), std::string::npos) << said;
    EXPECT_NE(said.find(bad.reason), std::string::npos) << said;
    EXPECT_TRUE(BASS_Free());
  }
}

TEST_F(SoundtrackInputTest, NoSoundServerGivesOneLineAndASilentShow) {
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  // The socket path lies in the scratch folder and is never created, so connecting fails even on a
  // machine where a sound server is running.
  setenv("PULSE_SERVER", ("unix:" + (folder / "no-server").string()).c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
  // The data folder is empty here, so this open could complain too. The line from the failed
  // BASS_Init has to remain the only one.
  const HSTREAM stream = BASS_StreamCreateFile(FALSE, L"data\\music.mp3", 0, 0, BASS_UNICODE);
  EXPECT_FALSE(BASS_ChannelPlay(stream, FALSE));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CountLines(said), 1) << said;
  EXPECT_NE(said.find("playing without sound: "), std::string::npos) << said;
  EXPECT_NE(said.find("pulseaudio"), std::string::npos) << said;
}

}  // namespace
