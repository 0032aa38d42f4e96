// A small show of its own for the sections' tests and the show's benchmarks:
// the five scenes and the Menger mesh written with the project's writer into
// a scratch data folder beside the real shaders and pictures, so the whole
// show starts and plays whatever the state of the generated content.
#pragma once

#include <filesystem>
#include <string>

// Writes alien, balls, jupiter, blob and greeble (.c4e) and mengerL1.c4o into
// `dataDir`. Every scene plays 60 s before its clock wraps; jupiter has seven
// cameras, blob two (camera 1 is the section's first) and a first light that
// throws the blob's shadow on its floor. False with a reason in `error`.
bool WriteSmallShow(const std::filesystem::path& dataDir, std::string* error);

// A scratch working folder for one test: data/ holds links to every shader and
// picture of the real data/ folder and the small show; the process works
// inside it until the folder is destroyed.
class ShowFolder {
 public:
  explicit ShowFolder(const std::string& name);
  ~ShowFolder();
  ShowFolder(const ShowFolder&) = delete;
  ShowFolder& operator=(const ShowFolder&) = delete;

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path home_;
  std::filesystem::path path_;
  bool ready_ = false;
  std::string error_;
};
