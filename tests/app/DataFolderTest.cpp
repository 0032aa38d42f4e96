// Finding the data folder: each rule in its order, a named folder taken as it
// is, and the one message when nothing complete is found.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/DataFolder.h"

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tessary-datafolder-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "cwd");
    here = fs::current_path();
    fs::current_path(root / "cwd");
  }
  void TearDown() override {
    fs::current_path(here);
    fs::remove_all(root);
  }
  // A folder holding every required file (content does not matter here).
  fs::path Complete(const fs::path& folder) {
    fs::create_directories(folder);
    for (const std::string& name : RequiredDataFiles()) std::ofstream(folder / name) << "x";
    return folder;
  }
  fs::path root, here;
};

TEST_F(DataFolderTest, EachRuleInItsOrder) {
  const std::string bin = (root / "prefix" / "bin").string();
  fs::create_directories(bin);
  DataFolderSearch search;
  search.executableFolder = bin;

  // Nothing yet: one message naming every folder tried.
  DataFolderChoice choice = ChooseDataFolder(search);
  EXPECT_FALSE(choice.ok);
  EXPECT_NE(choice.problem.find("data does not exist"), std::string::npos) << choice.problem;
  EXPECT_NE(choice.problem.find(bin + "/data does not exist"), std::string::npos) << choice.problem;
  EXPECT_NE(choice.problem.find((root / "prefix").string() + "/share/tessary/data does not exist"),
            std::string::npos)
      << choice.problem;

  // The installed copy, then beside the program, then the current folder:
  // each new one wins over the ones before.
  Complete(root / "prefix" / "share" / "tessary" / "data");
  choice = ChooseDataFolder(search);
  EXPECT_TRUE(choice.ok) << choice.problem;
  EXPECT_EQ(choice.folder, (root / "prefix").string() + "/share/tessary/data");

  Complete(fs::path(bin) / "data");
  EXPECT_EQ(ChooseDataFolder(search).folder, bin + "/data");

  Complete("data");
  EXPECT_EQ(ChooseDataFolder(search).folder, "data");

  search.environment = Complete(root / "env").string();
  EXPECT_EQ(ChooseDataFolder(search).folder, (root / "env").string());

  search.given = Complete(root / "given").string();
  EXPECT_EQ(ChooseDataFolder(search).folder, (root / "given").string());
}

// A program run from its build tree (build/<flavour>/app, .../tools/capture)
// finds the content the build generated, after every other rule.
TEST_F(DataFolderTest, TheBuildTreeComesLast) {
  const fs::path tree = root / "build" / "release";
  fs::create_directories(tree / "tools" / "capture");
  std::ofstream(tree / "CMakeCache.txt") << "# a build tree";
  DataFolderSearch search;
  search.executableFolder = (tree / "tools" / "capture").string();
  EXPECT_EQ(BuildTreeOf(search.executableFolder), tree.string());
  EXPECT_EQ(BuildTreeOf((root / "prefix" / "bin").string()), "");

  DataFolderChoice choice = ChooseDataFolder(search);
  EXPECT_FALSE(choice.ok);
  EXPECT_NE(choice.problem.find((tree / "data").string() + " does not exist"), std::string::npos) << choice.problem;

  Complete(tree / "data");
  choice = ChooseDataFolder(search);
  EXPECT_TRUE(choice.ok) << choice.problem;
  EXPECT_EQ(choice.folder, (tree / "data").string());

  // Installed beside the build (a prefix inside the tree) wins over it.
  Complete(tree / "tools" / "share" / "tessary" / "data");
  EXPECT_EQ(ChooseDataFolder(search).folder, (tree / "tools").string() + "/share/tessary/data");
}

TEST_F(DataFolderTest, AnIncompleteFolderIsPassedOverButNamed) {
  // A "data" folder of something else in the current folder does not hide the
  // installed copy.
  fs::create_directories("data");
  std::ofstream("data/notes.txt") << "mine";
  DataFolderSearch search;
  search.executableFolder = (root / "prefix" / "bin").string();
  DataFolderChoice choice = ChooseDataFolder(search);
  EXPECT_FALSE(choice.ok);
  EXPECT_NE(choice.problem.find("data lacks billboard_VS.hlsl"), std::string::npos) << choice.problem;
  EXPECT_NE(choice.problem.find("and 14 more"), std::string::npos) << choice.problem;

  Complete(root / "prefix" / "share" / "tessary" / "data");
  choice = ChooseDataFolder(search);
  EXPECT_TRUE(choice.ok) << choice.problem;
  EXPECT_NE(choice.folder.find("share/tessary/data"), std::string::npos);
}

TEST_F(DataFolderTest, ANamedFolderIsTakenAsItIs) {
  Complete("data");  // would be found, but the user named another folder
  const fs::path partial = Complete(root / "partial");
  fs::remove(partial / "music.mp3");
  fs::remove(partial / "blob.c4e");
  struct Case {
    const char* what;
    DataFolderSearch search;
    const char* problem;
  };
  const Case cases[] = {
      {"--data missing", {(root / "nowhere").string(), std::nullopt, ""}, "(--data) does not exist"},
      {"--data incomplete", {partial.string(), std::nullopt, ""}, "(--data) is incomplete: it lacks blob.c4e, music.mp3"},
      {"$TESSARY_DATA missing", {std::nullopt, (root / "nowhere").string(), ""}, "($TESSARY_DATA) does not exist"},
      {"$TESSARY_DATA a file", {std::nullopt, (partial / "alien.c4e").string(), ""}, "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataFolderChoice choice = ChooseDataFolder(c.search);
    EXPECT_FALSE(choice.ok);
    EXPECT_NE(choice.problem.find(c.problem), std::string::npos) << choice.problem;
  }
  // An empty $TESSARY_DATA is no choice at all.
  EXPECT_EQ(ChooseDataFolder({std::nullopt, std::string(), ""}).folder, "data");
}

TEST_F(DataFolderTest, OnlyReadableRegularFilesCount) {
  const fs::path folder = Complete(root / "odd");
  fs::remove(folder / "music.mp3");
  fs::create_directories(folder / "music.mp3");  // a folder by the file's name
  EXPECT_EQ(MissingDataFiles(folder.string()), std::vector<std::string>{"music.mp3"});
}

// The list stays the show's own: every shader source in the project's data/
// is required, and every required file is there after a build (the tests run
// where data/ is the build tree's).
TEST(RequiredDataFiles, AreTheFilesOfTheBuiltDataFolder) {
  const std::vector<std::string>& required = RequiredDataFiles();
  for (const auto& entry : fs::directory_iterator("data")) {
    if (entry.path().extension() != ".hlsl") continue;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(std::find(required.begin(), required.end(), name), required.end()) << name << " is not required";
  }
  EXPECT_EQ(MissingDataFiles("data"), std::vector<std::string>{});
}

TEST(ExecutableFolder, IsTheFolderOfThisProgram) {
  const std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(fs::path(folder) / "app_tests"));
}

}  // namespace
