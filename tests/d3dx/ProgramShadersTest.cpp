// The program's own shaders (data/*.hlsl) compile and accept what their
// wrappers bind: vertex inputs by semantic, constant buffers by slot within
// the sizes the wrappers create. The generated GLSL of each is written to
// <build>/glsl for inspection (TESSARY_GLSL_DUMP_DIR, set by the build).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/d3d11/ShaderCode.h"
#include "platform/d3dx/D3DX11Compile.h"

namespace {

struct Row {
  const wchar_t* file;
  const char* entry;
  const char* profile;
  std::vector<const char*> inputs;                               // vertex shaders: semantics the layout gives
  std::vector<std::pair<std::uint32_t, std::uint32_t>> buffers;  // (slot, bytes the wrapper's buffer has)
};

const Row kRows[] = {
    {L"data\\billboard_VS.hlsl", "Billboard_VS", "vs_5_0", {"POSITION", "SIZE", "COLOR"}, {{0, 192}, {1, 288}}},
    {L"data\\billboard_PS.hlsl", "Billboard_PS", "ps_5_0", {}, {}},
    {L"data\\c4e_VS.hlsl", "c4e_VS", "vs_5_0", {"POSITION", "NORMAL", "COLOR", "TEXCOORD", "TANGENT", "BINORMAL"}, {}},
    {L"data\\c4e_PS.hlsl", "c4e_PS", "ps_5_0", {}, {}},
    {L"data\\depth_VS.hlsl", "Depth_VS", "vs_5_0", {"POSITION"}, {{0, 192}}},
    {L"data\\depth_PS.hlsl", "Depth_PS", "ps_5_0", {}, {}},
    {L"data\\instance_VS.hlsl",
     "Instance_VS",
     "vs_5_0",
     {"POSITION", "NORMAL", "COLOR", "INSTANCEPOS", "INSTANCECOL", "INSTANCESCALE"},
     {{0, 192}}},
    {L"data\\instance_PS.hlsl", "Instance_PS", "ps_5_0", {}, {}},
    {L"data\\line_VS.hlsl", "Line_VS", "vs_5_0", {"POSITION", "COLOR"}, {{0, 192}}},
    {L"data\\line_PS.hlsl", "Line_PS", "ps_5_0", {}, {}},
    {L"data\\postprocess_VS.hlsl", "PostProcess_VS", "vs_5_0", {"POSITION", "COLOR", "TEXCOORD"}, {{0, 192}}},
    {L"data\\postprocess_PS.hlsl", "PostProcess_PS", "ps_5_0", {}, {{0, 48}, {1, 65536}}},
};

std::string Narrow(const wchar_t* w) {
  std::string s;
  for (; *w; ++w) s += static_cast<char>(*w);
  return s;
}

TEST(ProgramShaders, CompileAndAcceptTheirWrappersBindings) {
  platform::SetShaderDumpDirectory(TESSARY_GLSL_DUMP_DIR);
  for (const Row& row : kRows) {
    const std::string name = Narrow(row.file);
    SCOPED_TRACE(name);
    std::string path = name;
    path[4] = '/';
    if (!std::filesystem::exists(path)) {
      ADD_FAILURE() << "missing program shader";
      continue;
    }
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    const HRESULT hr = D3DX11CompileFromFileW(row.file, nullptr, nullptr, row.entry, row.profile,
                                              D3D10_SHADER_ENABLE_STRICTNESS, 0, nullptr, &code, &errors, nullptr);
    if (errors != nullptr) {
      ADD_FAILURE() << static_cast<const char*>(errors->GetBufferPointer());
      errors->Release();
    }
    ASSERT_TRUE(SUCCEEDED(hr));
    shadercode::ShaderCode parsed;
    ASSERT_TRUE(shadercode::ParseShaderCode(code->GetBufferPointer(), code->GetBufferSize(), parsed));
    code->Release();
    // Every input a vertex shader reads must come from its layout.
    for (const auto& in : parsed.inputs) {
      if (parsed.stage != shadercode::Stage::Vertex) break;
      bool given = false;
      for (const char* s : row.inputs) given = given || in.semanticName == s;
      EXPECT_TRUE(given) << "vertex input " << in.semanticName << in.semanticIndex << " is not in the input layout";
    }
    // Every cbuffer must fit the buffer the wrapper binds at its slot (rows
    // without a list are checked by their own wrapper's tests).
    for (const auto& cb : parsed.constantBuffers) {
      if (row.buffers.empty()) continue;
      bool fits = false;
      for (const auto& [slot, bytes] : row.buffers) fits = fits || (cb.slot == slot && cb.size <= bytes);
      EXPECT_TRUE(fits) << "cbuffer " << cb.name << " b" << cb.slot << " of " << cb.size << " bytes";
    }
  }
  platform::SetShaderDumpDirectory("");
}

}  // namespace
