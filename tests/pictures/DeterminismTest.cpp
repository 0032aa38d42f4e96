// The generator is deterministic: two runs write byte-identical files, exactly
// the files the show and the scenes expect; the review sheet is a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "tests/pictures/PictureLoad.h"
#include "tests/pictures/PictureTable.h"

namespace picture_tests {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag)
      : path_(fs::temp_directory_path() / ("tessary-pictures-" + tag + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

int RunAssetgen(const std::string& arguments) {
  // The generator draws text through fontconfig, whose caches a sanitizer
  // build reports as leaks; give the child the project's suppressions when
  // the environment has none.
  if (!std::getenv("LSAN_OPTIONS")) setenv("LSAN_OPTIONS", "suppressions=" TESSARY_LSAN_SUPPRESSIONS, 1);
  std::string command = std::string("'") + TESSARY_ASSETGEN + "' " + arguments + " > /dev/null";
  return std::system(command.c_str());
}

std::set<std::string> FileNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(DeterminismTest, TwoRunsWriteTheSameBytes) {
  ScratchDir first("a"), second("b");
  ASSERT_EQ(RunAssetgen("--only pictures --out '" + first.path().string() + "'"), 0);
  ASSERT_EQ(RunAssetgen("--only pictures --out '" + second.path().string() + "'"), 0);

  std::set<std::string> expected;
  for (const Expected& e : ExpectedPictures()) expected.insert(e.name);
  EXPECT_EQ(FileNames(first.path()), expected);
  EXPECT_EQ(FileNames(second.path()), expected);

  for (const std::string& name : FileNames(first.path())) {
    std::vector<uint8_t> a = ReadBytes((first.path() / name).string());
    std::vector<uint8_t> b = ReadBytes((second.path() / name).string());
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs between two runs";
  }
}

TEST(DeterminismTest, ContactSheetIsAPicture) {
  ScratchDir dir("sheet");
  fs::path sheet = dir.path() / "sheet.png";
  ASSERT_EQ(RunAssetgen("--contact-sheet '" + sheet.string() + "'"), 0);
  Decoded p;
  std::string error;
  ASSERT_TRUE(DecodePicture(sheet.string(), p, &error)) << error;
  // Six thumbnails a row, one cell for every file.
  EXPECT_EQ(p.width, 2400);
  EXPECT_GE(p.height, int((ExpectedPictures().size() + 5) / 6) * 280);
}

}  // namespace
}  // namespace picture_tests
