// The ShaderSet over the program's own shaders: all six wrappers in order, the
// stop at the first failure, and a teardown of whatever exists.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo/ShaderSet.h"
#include "platform/win32/MessageBox.h"
#include "tests/d3dx/TargetDevice.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

class ShaderSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The failure tests below raise message boxes on purpose and read them back through
    // LastMessage.
    platform::SetMessageBoxesQuiet(true);
    // A fatal failure here keeps the test body from running without a device.
    ASSERT_TRUE(gpu.ready);
  }

  d3dxtest::ShaderFolder folder{"data"};  // the program's HLSL files
  d3dxtest::TargetDevice gpu{4, 4};
  // Declared last and so destroyed first, while the device and context its wrappers point to still
  // exist.
  ShaderSet set;
};

TEST_F(ShaderSetTest, CreatesAllSixWrappersFromTheProgramsShaders) {
  // Success is judged by an unchanged count, so a message left by an earlier test does no harm.
  const int before = platform::LastMessage().count;
  ASSERT_TRUE(set.Initialize(nullptr, gpu.device, gpu.context, nullptr))
      << "caption: " << std::string(platform::LastMessage().caption.begin(), platform::LastMessage().caption.end());
  EXPECT_EQ(platform::LastMessage().count, before);
  ASSERT_NE(set.billboardShader, nullptr);
  ASSERT_NE(set.sceneShader, nullptr);
  ASSERT_NE(set.depthShader, nullptr);
  ASSERT_NE(set.instanceShader, nullptr);
  ASSERT_NE(set.lineShader, nullptr);
  ASSERT_NE(set.postProcessShader, nullptr);
  // Every wrapper got the borrowed pointers and built its shaders.
  EXPECT_EQ(set.depthShader->device, gpu.device);
  EXPECT_EQ(set.lineShader->context, gpu.context);
  EXPECT_NE(set.billboardShader->vertexShader, nullptr);
  EXPECT_NE(set.postProcessShader->pixelShader, nullptr);
  set.Shutdown();
  EXPECT_EQ(set.billboardShader, nullptr);
  EXPECT_EQ(set.postProcessShader, nullptr);
  set.Shutdown();  // nothing left to do
}

// The line wrapper is fifth of six: the four before it must exist afterwards, and the sixth must
// never be created.
TEST_F(ShaderSetTest, AFailureInTheLineWrapperStopsBeforeThePostProcessShader) {
  std::filesystem::remove(folder.root / "data" / "line_VS.hlsl");
  EXPECT_FALSE(set.Initialize(nullptr, gpu.device, gpu.context, nullptr));
  EXPECT_EQ(platform::LastMessage().caption, L"Missing Shader File");
  EXPECT_EQ(platform::LastMessage().text, L"data\\line_VS.hlsl");
  EXPECT_NE(set.billboardShader, nullptr);
  EXPECT_NE(set.sceneShader, nullptr);
  EXPECT_NE(set.depthShader, nullptr);
  EXPECT_NE(set.instanceShader, nullptr);
  ASSERT_NE(set.lineShader, nullptr);  // created; its Initialize failed
  EXPECT_EQ(set.lineShader->vertexShader, nullptr);
  EXPECT_EQ(set.postProcessShader, nullptr);
  // Shutdown has to cope with a half-built set, here a wrapper without a vertex shader and a null
  // pointer after it.
  set.Shutdown();
  EXPECT_EQ(set.lineShader, nullptr);
  EXPECT_EQ(set.billboardShader, nullptr);
}

TEST_F(ShaderSetTest, ABrokenFirstShaderStopsBeforeAnyOtherWrapper) {
  folder.Write("billboard_PS.hlsl", "this is not HLSL\n");
  EXPECT_FALSE(set.Initialize(nullptr, gpu.device, gpu.context, nullptr));
  // A compile error puts the path in the caption and the diagnostics in the text, whereas a
  // missing file has a fixed caption and the path as text.
  EXPECT_EQ(platform::LastMessage().caption, L"data\\billboard_PS.hlsl");
  // The bad text is the file's first line, hence the 1. Just this prefix is checked, because the
  // wording after it belongs to the compiler.
  EXPECT_NE(platform::LastMessage().text.find(L"data\\billboard_PS.hlsl:1:"), std::wstring::npos);
  EXPECT_NE(set.billboardShader, nullptr);
  EXPECT_EQ(set.sceneShader, nullptr);
  EXPECT_EQ(set.postProcessShader, nullptr);
  set.Shutdown();
}

}  // namespace
