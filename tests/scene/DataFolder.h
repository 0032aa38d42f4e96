// A data folder of the test's own for the files it writes: a fresh folder under
// $TMPDIR that shows every file of the program's data folder (as links) and
// a "scratch" folder for the test's files. The program reads through it while
// the object lives, so "data\\scratch\\x" names a test file and the shaders and
// pictures are the real ones. Nothing is written into the data folder itself,
// and a test that fails leaves nothing behind (a crash leaves the folder in
// $TMPDIR only).
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/crt/DataPath.h"

class TestDataFolder {
 public:
  TestDataFolder() : previous_(platform::DataFolder()) {
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tessary-test-data-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder from " + pattern);
    root_ = pattern;
    // A link that cannot be made shows as that file missing, in the test.
    std::error_code ec;
    fs::create_directory(root_ / kScratch, ec);
    for (const auto& entry : fs::directory_iterator(fs::absolute(previous_), ec))
      fs::create_symlink(entry.path(), root_ / entry.path().filename(), ec);
    platform::SetDataFolder(root_.string());
  }
  ~TestDataFolder() {
    platform::SetDataFolder(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TestDataFolder(const TestDataFolder&) = delete;
  TestDataFolder& operator=(const TestDataFolder&) = delete;

  // Where to write `file` (an ordinary path).
  std::string PathOf(const std::string& file) const { return (root_ / kScratch / file).string(); }
  // How the program names it: relative to data\, with a backslash.
  std::wstring NameOf(const std::string& file) const {
    const std::string name = DataName(file);
    return std::wstring(name.begin(), name.end());
  }
  std::string DataName(const std::string& file) const { return std::string(kScratch) + "\\" + file; }

 private:
  static constexpr const char* kScratch = "scratch";
  std::string previous_;
  std::filesystem::path root_;
};
