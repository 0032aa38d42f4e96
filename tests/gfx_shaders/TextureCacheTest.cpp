// The texture cache: one index and one file open per name, exact names, -1 for
// what does not load, GetTexture bounds, the cube list.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>

#include "gfx/TextureCache.h"
#include "tests/d3dx/DdsBuilder.h"
#include "tests/d3dx/TargetDevice.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

// Builds small pictures in memory, writes them to the fixture's folder and loads them by name
// through the texture cache. Loading gives an index into one of two lists, flat textures or cube
// maps, and the getters turn that index into a view. A name already on the list gives its old
// index back, and a failed load gives -1 and leaves the list as it was. The device must be set
// before the first load, and Shutdown empties both lists.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string Png(std::uint8_t shade) {
  // Four RGBA pixels, 2 by 2, so a row is 2 * 4 = 8 bytes, the stride passed below.
  const std::uint8_t pixels[4 * 4] = {shade, 0, 0, 255, shade, 0, 0, 255, shade, 0, 0, 255, shade, 0, 0, 255};
  std::string png;
  stbi_write_png_to_func(AppendBytes, &png, 2, 2, 4, pixels, 8);
  return png;
}

std::string CubeDds() {
  ddstest::DdsSpec spec;
  spec.cube = true;
  spec.width = spec.height = 2;
  spec.mipCount = 2;
  // Each of the six faces has a 2x2 level of 16 bytes and a 1x1 level of 4, at 4 bytes a texel:
  // 120 bytes in all.
  const auto bytes = ddstest::BuildDds(spec, std::vector<std::uint8_t>(6 * (16 + 4), 0x80));
  return std::string(bytes.begin(), bytes.end());
}

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gpu.ready);
    cache.device = gpu.device;
    folder.Write("stone.png", Png(10));
    // Differs from the file above only in case, so the folder must be on a file system that tells
    // case apart, or this write would replace the first picture.
    folder.Write("Stone.png", Png(200));
    folder.Write("sky.dds", CubeDds());
  }
  void TearDown() override { cache.Shutdown(); }

  d3dxtest::ShaderFolder folder;
  d3dxtest::TargetDevice gpu{4, 4};
  TextureCache cache;
};

TEST_F(TextureCacheTest, SameNameGivesTheSameIndexWithoutOpeningTheFileAgain) {
  const int first = cache.LoadTexture(L"stone.png");
  ASSERT_EQ(first, 0);
  // With the file gone, the loads below can succeed only from the cache's own list.
  std::filesystem::remove(folder.root / "data" / "stone.png");
  EXPECT_EQ(cache.LoadTexture(L"stone.png"), first);
  EXPECT_EQ(cache.LoadTexture(std::wstring(L"stone.png")), first);
  EXPECT_EQ(cache.textures.size(), 1u);
  EXPECT_EQ(cache.textures[0]->name, L"stone.png");
  EXPECT_NE(cache.GetTexture(0), nullptr);
}

TEST_F(TextureCacheTest, NamesDifferingInCaseAreDistinctEntries) {
  EXPECT_EQ(cache.LoadTexture(L"stone.png"), 0);
  EXPECT_EQ(cache.LoadTexture(L"Stone.png"), 1);
  EXPECT_NE(cache.GetTexture(0), cache.GetTexture(1));
}

TEST_F(TextureCacheTest, WhatDoesNotLoadIsMinusOneAndAddsNothing) {
  folder.Write("broken.png", std::string(64, 'x'));
  for (const wchar_t* name : {L"", L"missing.png", L"broken.png", L"..\\stone.png", L"sky.dds\\x"})
    EXPECT_EQ(cache.LoadTexture(name), -1) << static_cast<int>(std::wstring(name).size());
  EXPECT_EQ(cache.LoadTexture(static_cast<const wchar_t*>(nullptr)), -1);
  // Failed names take no slot, so the next picture that loads would still get index 0.
  EXPECT_TRUE(cache.textures.empty());
}

TEST_F(TextureCacheTest, GetTextureIsNullOutsideTheList) {
  ASSERT_EQ(cache.LoadTexture(L"stone.png"), 0);
  EXPECT_NE(cache.GetTexture(0), nullptr);
  EXPECT_EQ(cache.GetTexture(1), nullptr);
  // The -1 of a failed load becomes 4294967295 as an unsigned index, so passing it on unchecked
  // gives null.
  EXPECT_EQ(cache.GetTexture(static_cast<unsigned int>(-1)), nullptr);
}

TEST_F(TextureCacheTest, CubeMapsLoadOnTheirOwnListAsCubeViews) {
  EXPECT_EQ(cache.LoadCubeTexture(L"sky.dds"), 0);
  // Indices count separately on each list: the cube map is 0 here whatever the flat list holds.
  EXPECT_EQ(cache.LoadCubeTexture(L"sky.dds"), 0);
  ASSERT_EQ(cache.cubeTextures.size(), 1u);
  EXPECT_TRUE(cache.textures.empty());
  D3D11_SHADER_RESOURCE_VIEW_DESC desc = {};
  cache.GetCubeTexture(0)->GetDesc(&desc);
  EXPECT_EQ(desc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);
  EXPECT_EQ(desc.TextureCube.MostDetailedMip, 0u);
  // The full chain for a 2x2 face: 2x2, then 1x1.
  EXPECT_EQ(desc.TextureCube.MipLevels, 2u);
  // A flat picture is not a cube map.
  EXPECT_EQ(cache.LoadCubeTexture(L"stone.png"), -1);
  EXPECT_EQ(cache.LoadCubeTexture(L""), -1);
  EXPECT_EQ(cache.GetCubeTexture(1), nullptr);
}

TEST_F(TextureCacheTest, ShutdownReleasesEverythingAndCanRunAgain) {
  cache.LoadTexture(L"stone.png");
  cache.LoadCubeTexture(L"sky.dds");
  cache.Shutdown();
  EXPECT_TRUE(cache.textures.empty());
  EXPECT_TRUE(cache.cubeTextures.empty());
  EXPECT_EQ(cache.GetTexture(0), nullptr);
  // TearDown makes a third call, so Shutdown has to accept lists that are already empty.
  cache.Shutdown();
}

}  // namespace
