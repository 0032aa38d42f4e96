// A temporary working directory whose data/ folder holds the test shader set,
// so that "data\\name" resolves through the program's own path rule. The test
// process returns to its previous directory afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace d3dxtest {

class ShaderFolder {
 public:
  // Copies the .hlsl files of `source` (relative to the repository root).
  explicit ShaderFolder(const char* source = "tests/d3dx/shaders") {
    previous = std::filesystem::current_path();
    const std::filesystem::path shaders = previous / source;
    root = std::filesystem::temp_directory_path() / ("tessary-d3dx-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    for (const auto& entry : std::filesystem::directory_iterator(shaders))
      if (entry.is_regular_file() && entry.path().extension() == ".hlsl")
        std::filesystem::copy_file(entry.path(), root / "data" / entry.path().filename());
    std::filesystem::current_path(root);
  }
  ~ShaderFolder() {
    std::filesystem::current_path(previous);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  ShaderFolder(const ShaderFolder&) = delete;
  ShaderFolder& operator=(const ShaderFolder&) = delete;

  // Writes (or replaces) data/<name>.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root / "data" / name, std::ios::binary) << text;
  }

  std::filesystem::path root;

 private:
  std::filesystem::path previous;
};

}  // namespace d3dxtest
