// A folder of its own under data/ for files a test writes, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

class TestDataFolder {
 public:
  TestDataFolder() : name_("test-scene-" + std::to_string(::getpid())) {
    std::filesystem::create_directories(Path());
  }
  ~TestDataFolder() { std::filesystem::remove_all(Path()); }

  // Where to write `file` (an ordinary path).
  std::string PathOf(const std::string& file) const { return Path() + "/" + file; }
  // How the program names it: relative to data\, with a backslash.
  std::wstring NameOf(const std::string& file) const {
    const std::string name = DataName(file);
    return std::wstring(name.begin(), name.end());
  }
  std::string DataName(const std::string& file) const { return name_ + "\\" + file; }

 private:
  std::string Path() const { return "data/" + name_; }
  std::string name_;
};
