// The compile step's two failure reports, as the user sees them.
#include <gtest/gtest.h>

#include "gfx/ShaderCompile.h"
#include "platform/win32/MessageBox.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

// Runs the compile step on shaders from the fixture's folder and reads back the last message box
// it raised. SetUp turns the boxes quiet before any compile, and the tests then look at the box's
// count, caption and text. Where the count matters it is compared with one taken at the start of
// the test, because earlier tests may have raised boxes too.
class ShaderCompileReport : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetMessageBoxesQuiet(true); }
  d3dxtest::ShaderFolder folder;
};

TEST_F(ShaderCompileReport, BrokenShaderShowsTheCompilerTextCaptionedWithItsFile) {
  const int before = platform::LastMessage().count;
  // A junk pointer to start from: the null check below passes only if the failing call writes null
  // itself.
  ID3D10Blob* code = reinterpret_cast<ID3D10Blob*>(0x1);
  EXPECT_FALSE(CompileShaderFile(nullptr, L"data\\broken_PS.hlsl", "Broken_PS", "ps_5_0", &code));
  EXPECT_EQ(code, nullptr);
  const auto& box = platform::LastMessage();
  EXPECT_EQ(box.count, before + 1);
  EXPECT_EQ(box.caption, L"data\\broken_PS.hlsl");
  EXPECT_NE(box.text.find(L"data\\broken_PS.hlsl:6:"), std::wstring::npos);
  EXPECT_NE(box.text.find(L"undeclaredValue"), std::wstring::npos);
}

TEST_F(ShaderCompileReport, MissingFileShowsItsNameCaptionedMissingShaderFile) {
  const int before = platform::LastMessage().count;
  ID3D10Blob* code = nullptr;
  EXPECT_FALSE(CompileShaderFile(nullptr, L"data\\nothere_VS.hlsl", "Nothere_VS", "vs_5_0", &code));
  EXPECT_EQ(code, nullptr);
  const auto& box = platform::LastMessage();
  EXPECT_EQ(box.count, before + 1);
  EXPECT_EQ(box.caption, L"Missing Shader File");
  EXPECT_EQ(box.text, L"data\\nothere_VS.hlsl");
}

TEST_F(ShaderCompileReport, SuccessShowsNothing) {
  const int before = platform::LastMessage().count;
  ID3D10Blob* code = nullptr;
  ASSERT_TRUE(CompileShaderFile(nullptr, L"data\\colour_VS.hlsl", "Colour_VS", "vs_5_0", &code));
  ASSERT_NE(code, nullptr);
  EXPECT_GT(code->GetBufferSize(), 0u);
  code->Release();
  EXPECT_EQ(platform::LastMessage().count, before);
}

TEST_F(ShaderCompileReport, ErrorTextBytesAreWidenedOneByOne) {
  // Latin-1 bytes in the message stay single characters.
  ID3D10Blob* errors = ID3D10Blob::Create("caf\xe9 line 3\0", 12);
  // The blob holds 12 bytes, 11 characters and a closing zero, and the zero must not reach the
  // box's text. Byte 0xE9 has to come out as the one character U+00E9; read as UTF-8 it would be
  // an invalid sequence.
  ReportShaderCompileFailure(nullptr, L"data\\x.hlsl", errors);
  EXPECT_EQ(platform::LastMessage().text, std::wstring(L"caf\u00e9 line 3"));
  EXPECT_EQ(platform::LastMessage().caption, L"data\\x.hlsl");
}

}  // namespace
