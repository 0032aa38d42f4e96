/*
 * Carries a scene document through the whole path a test needs: written to a file, loaded by the
 * library, drawn with one fixed projection and read back as float pixels. SetUp has to succeed
 * first, since it creates the targets and the projection that drawing uses.
 */
#include "tests/scene/RenderFixture.h"

#include <cstring>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

void SceneRenderFixture::SetUp() {
  std::string error;
  ASSERT_TRUE(Initialize(kSize, kSize, error)) << error;
  // A 45 degree field of view; the aspect is 1 because the targets are square.
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4.0f, 1.0f, 1.0f, 10000.0f);
  ready = true;
}

Scene* SceneRenderFixture::Load(const c4e::SceneDocument& doc, const std::string& file) {
  std::string error;
  EXPECT_TRUE(c4e::WriteC4eFile(folder.PathOf(file), doc, &error)) << error;
  if (!library.Load(folder.NameOf(file))) return nullptr;
  // The library keeps ownership; the caller gets a plain pointer that must not outlive the
  // library's entry.
  Scene* scene = library.scenes.back().get();
  // Scene time 0 is the clock's reading here, so a test sets the virtual clock before it calls
  // Load.
  scene->RestartClock();
  scene->cameraIndex = 0;
  return scene;
}

void SceneRenderFixture::Draw(Scene& scene, bool depthOnly, bool shadowsEnabled) {
  Render(scene, depthOnly, shadowsEnabled, projection);
}

void SceneRenderFixture::ExpectVariantsDrawTheSame(Scene& scene, bool shadowsEnabled) {
  const FLOAT black[4] = {0, 0, 0, 1};
  // Builds left from an earlier call would otherwise draw the first picture too, and the
  // comparison would prove nothing.
  sceneShader.DropVariants();
  Begin(sceneTarget, black);
  Draw(scene, false, shadowsEnabled);
  const std::vector<Pixel> runTime = Read(sceneTarget);
  ASSERT_TRUE(sceneShader.PrepareVariants(scene, shadowsEnabled));
  EXPECT_GT(sceneShader.VariantCount(), 0);
  Begin(sceneTarget, black);
  Draw(scene, false, shadowsEnabled);
  const std::vector<Pixel> built = Read(sceneTarget);
  sceneShader.DropVariants();
  ASSERT_EQ(runTime.size(), built.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < runTime.size(); ++i)
    if (std::memcmp(runTime[i].data(), built[i].data(), sizeof(Pixel)) != 0) ++differing;
  EXPECT_EQ(differing, 0u) << "pixels differ between the run-time shader and its builds";
}

std::vector<Pixel> SceneRenderFixture::Read(const RenderTexture& target) {
  std::vector<Pixel> pixels;
  if (!ReadBack(target, pixels)) ADD_FAILURE() << "read-back map failed";
  return pixels;
}

bool SceneRenderFixture::SavePng(const std::vector<Pixel>& pixels, const std::string& path) const {
  return WriteRgbPng(path, kSize, kSize, ToRgb8(pixels));
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  // The last argument is the row stride in bytes: rows are packed without padding.
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
