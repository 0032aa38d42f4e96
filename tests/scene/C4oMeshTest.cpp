// The c4o mesh reader and its loader, with real files in the data folder.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/win32/MessageBox.h"
#include "scene/C4eWriter.h"
#include "scene/C4oReader.h"
#include "scene/PolyMeshLoader.h"
#include "tests/scene/DataFolder.h"

namespace {

// Tests the c4o mesh format at two levels: the reader on bytes in memory, and the loader on files
// in a data folder. A small quad is written with the c4o writer and then read back as it is or
// damaged at fixed offsets. The reader returns null or a message, while the loader returns a bool
// and reports through a message box, which the fixture keeps quiet and the tests inspect
// afterwards.
c4o::MeshDocument Quad() {
  c4o::MeshDocument mesh;
  mesh.vertices = {{0, 0, 0}, {0, 1, 0.5}, {1, 1, 0}, {1, 0, -0.25}};
  mesh.faces = {{0, 1, 2}, {0, 2, 3}};
  return mesh;
}

void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  std::memcpy(&bytes[offset], &value, 4);
}

TEST(C4oReader, ReadsVerticesAndFacesWithZeroedExtras) {
  const auto bytes = c4o::WriteC4o(Quad());
  // 24 bytes for three magic numbers, a tag and two counts, then 24 per vertex (three doubles) and
  // 12 per face (three int32): 24 + 96 + 24 = 144.
  EXPECT_EQ(bytes.size(), 24u + 24u * 4 + 12u * 2);
  PolyMesh mesh;
  ASSERT_EQ(ReadC4oMesh(bytes.data(), bytes.size(), mesh), nullptr);
  EXPECT_EQ(mesh.vertexCount, 4);
  EXPECT_EQ(mesh.faceCount, 2);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[1].y, 1.0f);
  EXPECT_EQ(mesh.vertices[3].z, -0.25f);
  // nx and extra have no bytes in the file, so they must come out as zero.
  EXPECT_EQ(mesh.vertices[3].nx, 0.0f);
  ASSERT_EQ(mesh.faces.size(), 2u);
  EXPECT_EQ(mesh.faces[1].index[2], 3);
  EXPECT_EQ(mesh.faces[1].extra[0], 0);
}

TEST(C4oReader, AnEmptyMeshIs24Bytes) {
  const auto bytes = c4o::WriteC4o({});
  ASSERT_EQ(bytes.size(), 24u);
  PolyMesh mesh;
  EXPECT_EQ(ReadC4oMesh(bytes.data(), bytes.size(), mesh), nullptr);
  EXPECT_TRUE(mesh.vertices.empty() && mesh.faces.empty());
}

TEST(C4oReader, RejectsWithTheFormatsMessages) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const wchar_t* message;
  };
  // Offsets for the quad: tag at 12, vertex count at 16, vertices from 20, face count at 20 + 96 =
  // 116, faces from 120. So 24 + 96 + 20 is the last index of the second face. Counts are taken as
  // unsigned: INT32_MIN stands for 2^31 and -1 for 2^32 - 1, and these have messages of their own.
  // A face count of 0x40000000 times 12 bytes would wrap to 0 in 32 bits, yet it has to be
  // refused.
  const Case cases[] = {
      {"c4e magic order", [](auto& b) { PutInt32(b, 0, 0x1337), PutInt32(b, 4, 0xDEAD), PutInt32(b, 8, 0xBEEF); },
       L"file format"},
      {"short magic", [](auto& b) { b.resize(10); }, L"file format"},
      {"tag", [](auto& b) { PutInt32(b, 12, 0x101); }, L"polyobject"},
      {"short vertices", [](auto& b) { b.resize(24 + 24 * 3); }, L"polyobject"},
      {"short faces", [](auto& b) { b.resize(b.size() - 1); }, L"polyobject"},
      {"vertex count beyond the file", [](auto& b) { PutInt32(b, 16, 0x7FFFFFFF); }, L"polyobject"},
      {"face count beyond the file", [](auto& b) { PutInt32(b, 20 + 96, 0x40000000); }, L"polyobject"},
      {"vertex count 2^31", [](auto& b) { PutInt32(b, 16, INT32_MIN); }, L"polyobject: vertex count is 2^31 or more"},
      {"face count 2^32 - 1", [](auto& b) { PutInt32(b, 20 + 96, -1); }, L"polyobject: face count is 2^31 or more"},
      {"face index past the vertices", [](auto& b) { PutInt32(b, 24 + 96 + 4, 4); }, L"polyobject"},
      {"negative face index", [](auto& b) { PutInt32(b, 24 + 96 + 20, -1); }, L"polyobject"},
  };
  for (const Case& c : cases) {
    // Written anew for each case, since the damage changes the bytes in place.
    auto bytes = c4o::WriteC4o(Quad());
    c.damage(bytes);
    PolyMesh mesh;
    const wchar_t* message = ReadC4oMesh(bytes.data(), bytes.size(), mesh);
    ASSERT_NE(message, nullptr) << c.what;
    EXPECT_STREQ(message, c.message) << c.what;
  }
}

class PolyMeshLoaderTest : public testing::Test {
 protected:
  // Runs before each test. A quiet box is still counted and its text and caption kept, which the
  // checks below depend on.
  void SetUp() override { platform::SetMessageBoxesQuiet(true); }
  TestDataFolder folder;
};

TEST_F(PolyMeshLoaderTest, LoadsAFileFromTheDataFolder) {
  ASSERT_TRUE(c4o::WriteC4oFile(folder.PathOf("quad.c4o"), Quad()));
  PolyMesh mesh;
  PolyMeshLoader loader;
  EXPECT_TRUE(loader.Load(nullptr, folder.NameOf("quad.c4o"), &mesh));
  EXPECT_EQ(mesh.faceCount, 2);
  EXPECT_EQ(loader.mesh, nullptr);  // no reference kept after Load
}

TEST_F(PolyMeshLoaderTest, ReportsWithTheFileNameAsCaption) {
  // The counter also holds messages from earlier tests, so only the difference says anything.
  const int before = platform::LastMessage().count;
  PolyMesh mesh;
  PolyMeshLoader loader;
  EXPECT_FALSE(loader.Load(nullptr, folder.NameOf("missing.c4o"), &mesh));
  EXPECT_EQ(platform::LastMessage().count, before + 1);
  EXPECT_EQ(platform::LastMessage().text, L"open file: No such file or directory");
  EXPECT_EQ(platform::LastMessage().caption, folder.NameOf("missing.c4o"));

  // A name that reaches outside the data folder is refused as such.
  EXPECT_FALSE(loader.Load(nullptr, L"..\\CMakeLists.txt", &mesh));
  // The text differs from that of a missing file, which shows that the name itself was refused.
  EXPECT_EQ(platform::LastMessage().text, L"open file: not a file under data/");

  // A folder, a FIFO without a writer (which must not block), and an empty file.
  std::filesystem::create_directories(folder.PathOf("folder.c4o"));
  EXPECT_FALSE(loader.Load(nullptr, folder.NameOf("folder.c4o"), &mesh));
  EXPECT_EQ(platform::LastMessage().text, L"open file: not a regular file");
  ASSERT_EQ(::mkfifo(folder.PathOf("fifo.c4o").c_str(), 0600), 0);
  EXPECT_FALSE(loader.Load(nullptr, folder.NameOf("fifo.c4o"), &mesh));
  EXPECT_EQ(platform::LastMessage().text, L"open file: not a regular file");
  std::ofstream(folder.PathOf("empty.c4o")).close();
  EXPECT_FALSE(loader.Load(nullptr, folder.NameOf("empty.c4o"), &mesh));
  // The empty file opens, so this message comes from the reader, which finds no magic numbers.
  EXPECT_EQ(platform::LastMessage().text, L"file format");

  // A scene file given to the mesh loader.
  c4e::SceneDocument scene;
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(c4e::WriteC4e(scene, bytes));
  {
    // The block closes the stream, which flushes the bytes to disk before the loader opens the
    // file.
    std::ofstream file(folder.PathOf("scene.c4e"), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_FALSE(loader.Load(nullptr, folder.NameOf("scene.c4e"), &mesh));
  // A scene holds the same magic numbers in another order, so it is turned away at the very start.
  EXPECT_EQ(platform::LastMessage().text, L"file format");
  EXPECT_EQ(platform::LastMessage().caption, folder.NameOf("scene.c4e"));
}

}  // namespace
