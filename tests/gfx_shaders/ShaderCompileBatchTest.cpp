// Compiles side by side, taken in list order: each result is the one-by-one
// compile's, and each failure shows the very report the one-by-one step
// shows, when its turn comes and not before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/ShaderCompile.h"
#include "gfx/ShaderCompileBatch.h"
#include "platform/win32/MessageBox.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

class ShaderCompileBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetMessageBoxesQuiet(true); }
  d3dxtest::ShaderFolder folder;
};

std::string Bytes(ID3D10Blob* blob) {
  return std::string(static_cast<const char*>(blob->GetBufferPointer()), blob->GetBufferSize());
}

struct Box {
  int count;
  std::wstring caption, text;
};

Box LastBox() {
  const auto& box = platform::LastMessage();
  return {box.count, box.caption, box.text};
}

// What the one-by-one step gives for `job`: its code's bytes, or its box.
struct Alone {
  bool ok;
  std::string code;
  Box box;
};
Alone CompileAlone(const ShaderCompileJob& job) {
  ID3D10Blob* code = nullptr;
  Alone alone{CompileShaderFile(nullptr, job.fileName, job.entryPoint, job.profile, &code, job.defines), {}, {}};
  if (code != nullptr) {
    alone.code = Bytes(code);
    code->Release();
  }
  alone.box = LastBox();
  return alone;
}

TEST_F(ShaderCompileBatchTest, EachTakeIsTheOneByOneCompileAndFailuresShowAtTheirTurn) {
  // A macro decides whether the shader compiles, as the variant builds do.
  folder.Write("choose_PS.hlsl",
               "float4 Choose_PS() : SV_TARGET\n"
               "{\n"
               "#if BREAK\n"
               "    return undeclaredValue;\n"
               "#else\n"
               "    return float4(VALUE, 0, 0, 1);\n"
               "#endif\n"
               "}\n");
  const D3D10_SHADER_MACRO one[] = {{"BREAK", "0"}, {"VALUE", "1"}, {nullptr, nullptr}};
  const D3D10_SHADER_MACRO half[] = {{"BREAK", "0"}, {"VALUE", "0.5"}, {nullptr, nullptr}};
  const D3D10_SHADER_MACRO broken[] = {{"BREAK", "1"}, {nullptr, nullptr}};
  const std::vector<ShaderCompileJob> jobs = {
      {L"data\\colour_VS.hlsl", "Colour_VS", "vs_5_0", nullptr},
      {L"data\\choose_PS.hlsl", "Choose_PS", "ps_5_0", one},
      {L"data\\broken_PS.hlsl", "Broken_PS", "ps_5_0", nullptr},
      {L"data\\choose_PS.hlsl", "Choose_PS", "ps_5_0", half},
      {L"data\\nothere_PS.hlsl", "Nothere_PS", "ps_5_0", nullptr},
      {L"data\\choose_PS.hlsl", "Choose_PS", "ps_5_0", broken},
      {L"data\\points_GS.hlsl", "Points_GS", "gs_5_0", nullptr},
  };
  std::vector<Alone> alone;
  for (const ShaderCompileJob& job : jobs) alone.push_back(CompileAlone(job));

  const int before = LastBox().count;
  ShaderCompileBatch batch(jobs);
  ASSERT_EQ(batch.Count(), static_cast<int>(jobs.size()));
  // Nothing is shown while the batch compiles.
  EXPECT_EQ(LastBox().count, before);
  int shown = 0;
  for (int i = 0; i < batch.Count(); ++i) {
    SCOPED_TRACE("job " + std::to_string(i));
    ID3D10Blob* code = reinterpret_cast<ID3D10Blob*>(0x1);
    const bool ok = batch.Take(nullptr, i, &code);
    ASSERT_EQ(ok, alone[i].ok);
    if (ok) {
      ASSERT_NE(code, nullptr);
      EXPECT_EQ(Bytes(code), alone[i].code);
      code->Release();
      EXPECT_EQ(LastBox().count, before + shown);
    } else {
      EXPECT_EQ(code, nullptr);
      ++shown;
      const Box box = LastBox();
      EXPECT_EQ(box.count, before + shown);
      EXPECT_EQ(box.caption, alone[i].box.caption);
      EXPECT_EQ(box.text, alone[i].box.text);
    }
  }
  // The cases cover both reports and a macro-made failure.
  EXPECT_EQ(shown, 3);
  EXPECT_NE(alone[1].code, alone[3].code);
}

TEST_F(ShaderCompileBatchTest, WhatIsNotTakenIsReleasedQuietly) {
  const int before = LastBox().count;
  {
    ShaderCompileBatch batch({{L"data\\broken_PS.hlsl", "Broken_PS", "ps_5_0", nullptr},
                              {L"data\\colour_PS.hlsl", "Colour_PS", "ps_5_0", nullptr}});
  }
  // A failure never taken is never shown (ASan checks that the code goes).
  EXPECT_EQ(LastBox().count, before);
}

}  // namespace
