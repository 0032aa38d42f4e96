// The shared wrapper steps: compile-then-create in the fixed order, the
// matrix buffer upload (transposed), and the shared release.
#include <gtest/gtest.h>

#include "gfx/ShaderWrapper.h"
#include "platform/win32/MessageBox.h"
#include "tests/d3dx/TargetDevice.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

// Takes a shader wrapper through its life on a small test device: attach, compile and create the
// stages with their input layout, upload matrices, release. The wrapper borrows its device and
// context but owns the objects it creates, so the tests check both what appears in its members and
// what is null afterwards. Failures are told apart by the message box count, since a shader that
// does not compile raises a box and a layout that does not fit raises none. Pixel shader variants
// follow the same path but live in arrays the caller holds and releases.
const D3D11_INPUT_ELEMENT_DESC kColourLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

// TearDown runs even when the gpu.ready check in SetUp fails, so ReleaseSharedMembers must cope
// with a wrapper that was never attached and holds only nulls. It also runs before the members are
// destroyed, while the device still exists.
class ShaderWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageBoxesQuiet(true);
    ASSERT_TRUE(gpu.ready);
    wrapper.Attach(nullptr, gpu.device, gpu.context, nullptr);
  }
  void TearDown() override { wrapper.ReleaseSharedMembers(); }

  d3dxtest::ShaderFolder folder;
  d3dxtest::TargetDevice gpu{4, 4};
  ShaderWrapper wrapper;
};

TEST_F(ShaderWrapperTest, AllMembersStartNull) {
  // A second wrapper is needed here because SetUp has already attached the fixture's own to a
  // device.
  ShaderWrapper fresh;
  EXPECT_EQ(fresh.vertexShader, nullptr);
  EXPECT_EQ(fresh.geometryShader, nullptr);
  EXPECT_EQ(fresh.pixelShader, nullptr);
  EXPECT_EQ(fresh.inputLayout, nullptr);
  EXPECT_EQ(fresh.extraSamplerState, nullptr);
  EXPECT_EQ(fresh.samplerState, nullptr);
  EXPECT_EQ(fresh.ownerWindow, nullptr);
  EXPECT_EQ(fresh.device, nullptr);
  EXPECT_EQ(fresh.context, nullptr);
  EXPECT_EQ(fresh.timer, nullptr);
  EXPECT_EQ(fresh.matrixBuffer, nullptr);
}

TEST_F(ShaderWrapperTest, CreatesEveryStageAndTheLayout) {
  ShaderFiles files;
  files.vertexFile = L"data\\points_VS.hlsl";
  files.vertexEntry = "Points_VS";
  files.geometryFile = L"data\\points_GS.hlsl";
  files.geometryEntry = "Points_GS";
  files.pixelFile = L"data\\colour_PS.hlsl";
  files.pixelEntry = "Colour_PS";
  // The appended elements follow on without gaps: POSITION takes bytes 0 to 11, SIZE 12 to 19 and
  // COLOR 20 to 35, so a vertex is 36 bytes.
  const D3D11_INPUT_ELEMENT_DESC layout[] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"SIZE", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
  };
  ASSERT_TRUE(wrapper.CreateShaders(files, layout, 3));
  EXPECT_NE(wrapper.vertexShader, nullptr);
  EXPECT_NE(wrapper.geometryShader, nullptr);
  EXPECT_NE(wrapper.pixelShader, nullptr);
  EXPECT_NE(wrapper.inputLayout, nullptr);
  ASSERT_TRUE(wrapper.CreateMatrixBuffer());
  D3D11_BUFFER_DESC desc = {};
  wrapper.matrixBuffer->GetDesc(&desc);
  // Three matrices of 16 floats, 4 bytes each: 3 * 64 = 192. Dynamic usage with CPU write access
  // is what lets the buffer be mapped and rewritten for each upload.
  EXPECT_EQ(desc.ByteWidth, 192u);
  EXPECT_EQ(desc.Usage, D3D11_USAGE_DYNAMIC);
  EXPECT_EQ(desc.BindFlags, static_cast<UINT>(D3D11_BIND_CONSTANT_BUFFER));
  EXPECT_EQ(desc.CPUAccessFlags, static_cast<UINT>(D3D11_CPU_ACCESS_WRITE));

  D3DXMATRIX world, view, projection;
  D3DXMatrixTranslation(&world, 1, 2, 3);
  D3DXMatrixIdentity(&view);
  D3DXMatrixScaling(&projection, 2, 2, 2);
  EXPECT_TRUE(wrapper.UploadMatrices(world, view, projection));

  // The members must be nulled as well as released, because TearDown calls this again and would
  // otherwise release the same objects twice.
  wrapper.ReleaseSharedMembers();
  EXPECT_EQ(wrapper.vertexShader, nullptr);
  EXPECT_EQ(wrapper.geometryShader, nullptr);
  EXPECT_EQ(wrapper.pixelShader, nullptr);
  EXPECT_EQ(wrapper.inputLayout, nullptr);
  EXPECT_EQ(wrapper.matrixBuffer, nullptr);
  EXPECT_EQ(wrapper.device, gpu.device);  // borrowed pointers stay
}

TEST_F(ShaderWrapperTest, ACompileFailureCreatesNothingAndIsReported) {
  const int before = platform::LastMessage().count;
  ShaderFiles files;
  files.vertexFile = L"data\\colour_VS.hlsl";
  files.vertexEntry = "Colour_VS";
  files.pixelFile = L"data\\broken_PS.hlsl";
  files.pixelEntry = "Broken_PS";
  // The vertex shader compiles, yet its member stays null: every stage has to compile before the
  // first one is created.
  EXPECT_FALSE(wrapper.CreateShaders(files, kColourLayout, 3));
  EXPECT_EQ(wrapper.vertexShader, nullptr);
  EXPECT_EQ(wrapper.pixelShader, nullptr);
  EXPECT_EQ(wrapper.inputLayout, nullptr);
  EXPECT_EQ(platform::LastMessage().count, before + 1);
  EXPECT_EQ(platform::LastMessage().caption, L"data\\broken_PS.hlsl");
}

TEST_F(ShaderWrapperTest, VariantsAreCreatedInOrderUpToTheFirstThatFailsToCompile) {
  folder.Write("choose_PS.hlsl",
               "float4 Choose_PS() : SV_TARGET\n"
               "{\n"
               "#if BREAK\n"
               "    return undeclaredValue;\n"
               "#else\n"
               "    return float4(1, 0, 0, 1);\n"
               "#endif\n"
               "}\n");
  // The null pair ends the macro list. BREAK decides which branch the compiler sees, so one source
  // file gives both a good and a failing build.
  const D3D10_SHADER_MACRO fine[] = {{"BREAK", "0"}, {nullptr, nullptr}};
  const D3D10_SHADER_MACRO broken[] = {{"BREAK", "1"}, {nullptr, nullptr}};
  ShaderFiles files;
  files.vertexFile = L"data\\colour_VS.hlsl";
  files.vertexEntry = "Colour_VS";
  files.pixelFile = L"data\\choose_PS.hlsl";
  files.pixelEntry = "Choose_PS";
  files.pixelDefines = fine;
  PixelVariant variants[3];
  variants[0].defines = fine;
  variants[1].defines = broken;
  variants[2].defines = fine;
  const int before = platform::LastMessage().count;
  // The wrapper's own pixel shader and variant 0 are created, variant 1 fails and stops the run,
  // and variant 2 stays null although its macros would compile. What was made before the failure
  // is kept, so the caller still has to release it.
  EXPECT_FALSE(wrapper.CreateShaders(files, kColourLayout, 3, variants, 3));
  EXPECT_NE(wrapper.pixelShader, nullptr);
  EXPECT_NE(variants[0].shader, nullptr);
  EXPECT_EQ(variants[1].shader, nullptr);
  EXPECT_EQ(variants[2].shader, nullptr);
  EXPECT_EQ(platform::LastMessage().count, before + 1);
  EXPECT_EQ(platform::LastMessage().caption, L"data\\choose_PS.hlsl");
  EXPECT_NE(platform::LastMessage().text.find(L"undeclaredValue"), std::wstring::npos);
  ShaderWrapper::ReleaseVariants(variants, 3);

  // Later builds, after the wrapper's own, stop at the first that fails too.
  PixelVariant later[2];
  later[0].defines = fine;
  later[1].defines = broken;
  // The list holds pointers, so variants can be built in any grouping: list with count 1 builds
  // later[0], and list + 1 with count 1 builds later[1].
  PixelVariant* list[] = {&later[0], &later[1]};
  EXPECT_TRUE(wrapper.CreatePixelVariants(files, list, 1));
  EXPECT_NE(later[0].shader, nullptr);
  EXPECT_FALSE(wrapper.CreatePixelVariants(files, list + 1, 1));
  EXPECT_EQ(later[1].shader, nullptr);
  // One box from the failed variant above and one from later[1]; the successful build of later[0]
  // adds none.
  EXPECT_EQ(platform::LastMessage().count, before + 2);
  // later[1] is still null here, so the release must skip null entries.
  ShaderWrapper::ReleaseVariants(later, 2);
  EXPECT_EQ(later[0].shader, nullptr);
}

TEST_F(ShaderWrapperTest, ALayoutTheVertexShaderCannotTakeFailsWithoutAMessage) {
  const int before = platform::LastMessage().count;
  ShaderFiles files;
  files.vertexFile = L"data\\colour_VS.hlsl";
  files.vertexEntry = "Colour_VS";
  files.pixelFile = L"data\\colour_PS.hlsl";
  files.pixelEntry = "Colour_PS";
  const D3D11_INPUT_ELEMENT_DESC wrong[] = {
      {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
  };
  // Both shaders compile; it is the layout that fails, since NORMAL alone does not supply the
  // inputs the vertex shader declares.
  EXPECT_FALSE(wrapper.CreateShaders(files, wrong, 1));
  EXPECT_EQ(platform::LastMessage().count, before);
}

}  // namespace
