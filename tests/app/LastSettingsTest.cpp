// The remembered dialog settings: a file anyone may have edited, read without
// ever failing, and written whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/LastSettings.h"

namespace {

// Exercises the remembered settings as text, as a file and as a path. ParseLastSettings must keep
// each usable value and leave the others empty, without reporting an error. WriteLastSettings and
// ReadLastSettings then work in a temporary folder that the fixture clears around each test, and
// LastSettingsPath is checked by changing the process's environment and putting it back
// afterwards.
TEST(LastSettings, ParsesWhatItWritesAndIgnoresTheRest) {
  struct Case {
    const char* what;
    const char* text;
    std::optional<int> width, height;
    std::optional<bool> fullscreen, vsync;
  };
  // Width and height stand or fall together: "width=0" also discards the good height of 600.
  // Switches take just 0 or 1, so "yes" and "2" leave them empty. The last line needs no line end,
  // as "vsync=0" after the junk shows.
  const Case cases[] = {
      {"all four", "width=1280\nheight=720\nfullscreen=0\nvsync=1\n", 1280, 720, false, true},
      {"Windows line ends", "width=800\r\nheight=600\r\n", 800, 600, std::nullopt, std::nullopt},
      {"empty", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"a size needs both sides", "width=800\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"zero", "width=0\nheight=600\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"too large", "width=99999\nheight=600\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"signs and spaces", "width=+800\nheight= 600\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"not a switch", "fullscreen=yes\nvsync=2\n", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"unknown keys and junk", "colour=red\n\n=\n==\nwidth\nvsync=0", std::nullopt, std::nullopt, std::nullopt,
       false},
      {"binary", "\x01\x02width=\xff\n\0height=1", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"a repeated key: the last", "vsync=1\nvsync=0\n", std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LastSettings settings = ParseLastSettings(c.text);
    // Whole optionals are compared, so a value that should have been dropped fails just as a wrong
    // number does.
    EXPECT_EQ(settings.width, c.width);
    EXPECT_EQ(settings.height, c.height);
    EXPECT_EQ(settings.fullscreen, c.fullscreen);
    EXPECT_EQ(settings.vsync, c.vsync);
  }
}

class LastSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder. The
    // folder is only named here, not created, so a test that needs it must make it.
    folder = std::filesystem::temp_directory_path() / ("tessary-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(LastSettingsFile, WritesTheFolderAndReadsBack) {
  // None of these three folders exists yet; WriteLastSettings has to create them all.
  const std::string path = (folder / "config" / "tessary" / "settings").string();
  LastSettings chosen;
  chosen.width = 1024;
  chosen.height = 768;
  chosen.fullscreen = false;
  chosen.vsync = true;
  ASSERT_TRUE(WriteLastSettings(path, chosen));
  const LastSettings read = ReadLastSettings(path);
  EXPECT_EQ(read.width, 1024);
  EXPECT_EQ(read.height, 768);
  EXPECT_EQ(read.fullscreen, false);
  EXPECT_EQ(read.vsync, true);
  // A successful write must not leave a ".new" file beside the settings.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(LastSettingsFile, WhatIsNotASmallFileGivesNothing) {
  // This also creates the parent folder, which the ofstream lines below need, since a stream does
  // not create folders.
  std::filesystem::create_directories(folder / "a-folder");
  // The valid size after the 100000 characters is the point: a reader that merely skipped the junk
  // line would return 800 by 600.
  std::ofstream(folder / "huge") << std::string(100000, 'x') << "\nwidth=800\nheight=600\n";
  for (const std::filesystem::path& path : {folder / "missing", folder / "a-folder", folder / "huge"}) {
    SCOPED_TRACE(path.string());
    const LastSettings read = ReadLastSettings(path.string());
    EXPECT_FALSE(read.width || read.height || read.fullscreen || read.vsync);
  }
  // A file where its folder should be: nothing is written, nothing breaks.
  std::ofstream(folder / "blocker") << "x";
  // The path runs through a regular file, so its folder cannot be created and the write must
  // report false.
  EXPECT_FALSE(WriteLastSettings((folder / "blocker" / "settings").string(), LastSettings{}));
  // LastSettingsPath returns an empty path when it finds no base folder, so the writer has to
  // accept one and report false.
  EXPECT_FALSE(WriteLastSettings("", LastSettings{}));
}

TEST(LastSettingsPath, FollowsTheBaseDirectoryRules) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied because the setenv calls below may invalidate what getenv returned. After this the two
  // pointers serve only to tell whether each variable was set.
  const std::string config = savedConfig != nullptr ? savedConfig : "";
  const std::string home = savedHome != nullptr ? savedHome : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(LastSettingsPath(), "/cfg/tessary/settings");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // to be ignored
  EXPECT_EQ(LastSettingsPath(), "/home/u/.config/tessary/settings");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(LastSettingsPath(), "/home/u/.config/tessary/settings");
  unsetenv("HOME");
  EXPECT_EQ(LastSettingsPath(), "");
  // A variable that was unset at the start is already unset here, so only those that had a value
  // are restored. The checks above are EXPECTs, so a failure still reaches this point.
  if (savedConfig != nullptr) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (savedHome != nullptr) setenv("HOME", home.c_str(), 1);
}

}  // namespace
