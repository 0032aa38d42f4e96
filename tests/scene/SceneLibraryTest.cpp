// SceneLibrary::Load with real files in the data folder: what is appended,
// the message boxes of a rejection and their caption, texture names under the
// path rule, and the preparation of a loaded scene (without a device).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/win32/MessageBox.h"
#include "scene/SceneLibrary.h"
#include "tests/scene/DataFolder.h"
#include "tests/scene/SceneFixtures.h"

namespace {

// No texture cache here: every picture would fail to load.
c4e::SceneDocument WithoutPictures(c4e::SceneDocument doc) {
  for (c4e::Material& m : doc.materials)
    m.hasTexture = m.hasNormalMap = m.hasLuminance = m.hasEnvironmentMap = m.hasReflection = false;
  return doc;
}

class SceneLibraryTest : public testing::Test {
 protected:
  void SetUp() override { platform::SetMessageBoxesQuiet(true); }
  void TearDown() override { library.Shutdown(); }

  bool Load(const c4e::SceneDocument& doc, const std::string& file) {
    std::string error;
    EXPECT_TRUE(c4e::WriteC4eFile(folder.PathOf(file), doc, &error)) << error;
    return library.Load(folder.NameOf(file));
  }

  TestDataFolder folder;
  SceneLibrary library;
};

TEST_F(SceneLibraryTest, AppendsScenesInLoadOrderWithTheirTotals) {
  ASSERT_TRUE(Load(fixtures::MinimalScene(), "one.c4e"));
  ASSERT_TRUE(Load(WithoutPictures(fixtures::RichScene()), "two.c4e"));
  ASSERT_EQ(library.scenes.size(), 2u);
  EXPECT_EQ(library.scenes[0]->name, L"minimal");
  EXPECT_EQ(library.scenes[1]->name, L"rich scene");
  // Geometry only: the null target adds nothing.
  EXPECT_EQ(library.scenes[0]->totalVertices, 8);
  EXPECT_EQ(library.scenes[0]->totalFaces, 12);
  EXPECT_EQ(library.scenes[1]->totalFaces, 24);
  // Loaded, linked, sorted (the glass pane last), timed.
  const Scene& rich = *library.scenes[1];
  EXPECT_EQ(rich.polyobjects.back()->name, L"pane");
  EXPECT_EQ(rich.polyobjects.back()->material, rich.materials[1].get());
  EXPECT_EQ(rich.duration, 75 * 40);
  EXPECT_EQ(library.currentScene, nullptr);
}

TEST_F(SceneLibraryTest, ARejectedFileShowsItsMessagesAndAddsNothing) {
  c4e::SceneDocument doc = fixtures::MinimalScene();
  c4e::Material textured = doc.materials[0];
  textured.name = "textured";
  textured.hasTexture = true;
  textured.textureFile = "no-such-picture.png";
  doc.materials.push_back(textured);
  const int before = platform::LastMessage().count;
  EXPECT_FALSE(Load(doc, "bad.c4e"));
  EXPECT_TRUE(library.scenes.empty());
  // Without a texture cache every texture fails: its message, then the section's.
  EXPECT_EQ(platform::LastMessage().count, before + 2);
  EXPECT_EQ(platform::LastMessage().text, L"materials");
  EXPECT_EQ(platform::LastMessage().caption, folder.NameOf("bad.c4e"));

  EXPECT_FALSE(library.Load(folder.NameOf("missing.c4e")));
  EXPECT_EQ(platform::LastMessage().text, L"open file: No such file or directory");
  EXPECT_EQ(platform::LastMessage().caption, folder.NameOf("missing.c4e"));

  // A mesh file given to the scene loader.
  const auto mesh = c4o::WriteC4o({});
  std::ofstream(folder.PathOf("mesh.c4o"), std::ios::binary)
      .write(reinterpret_cast<const char*>(mesh.data()), static_cast<std::streamsize>(mesh.size()));
  EXPECT_FALSE(library.Load(folder.NameOf("mesh.c4o")));
  EXPECT_EQ(platform::LastMessage().text, L"file format");
  EXPECT_TRUE(library.scenes.empty());
}

TEST_F(SceneLibraryTest, AFolderOrAnEmptyFileIsNoScene) {
  std::filesystem::create_directories(folder.PathOf("folder.c4e"));
  EXPECT_FALSE(library.Load(folder.NameOf("folder.c4e")));
  EXPECT_EQ(platform::LastMessage().text, L"open file: not a regular file");
  // A FIFO without a writer must not block the load.
  ASSERT_EQ(::mkfifo(folder.PathOf("fifo.c4e").c_str(), 0600), 0);
  EXPECT_FALSE(library.Load(folder.NameOf("fifo.c4e")));
  EXPECT_EQ(platform::LastMessage().text, L"open file: not a regular file");
  std::ofstream(folder.PathOf("empty.c4e")).close();
  EXPECT_FALSE(library.Load(folder.NameOf("empty.c4e")));
  EXPECT_EQ(platform::LastMessage().text, L"file format");
  EXPECT_TRUE(library.scenes.empty());
}

TEST_F(SceneLibraryTest, SceneNamesOutsideTheDataFolderReadAsMissing) {
  EXPECT_FALSE(library.Load(L"..\\README.md"));
  EXPECT_EQ(platform::LastMessage().text, L"open file: not a file under data/");
  EXPECT_FALSE(library.Load(L"/etc/passwd"));
  EXPECT_EQ(platform::LastMessage().text, L"open file: not a file under data/");
}

TEST_F(SceneLibraryTest, WithoutADeviceObjectsHaveNoBuffersButTheSceneLoads) {
  ASSERT_TRUE(Load(fixtures::MinimalScene(), "cpu.c4e"));
  const PolyObject& cube = *library.scenes[0]->FindPolyObject(fixtures::kCubeUid);
  EXPECT_EQ(cube.vertexBuffer, nullptr);
  EXPECT_EQ(cube.indexBuffer, nullptr);
  EXPECT_NEAR(D3DXVec3Length(&cube.faces[0].normal), 1.0f, 1e-6f);  // prepared all the same
}

}  // namespace
