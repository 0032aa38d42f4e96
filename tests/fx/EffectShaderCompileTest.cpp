// The effects' HLSL compiles with the program's compile step, and what each
// stage declares is what the wrappers bind: input semantics for the input
// layouts, constant buffers by slot and size, the texture/sampler pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d11/ShaderCode.h"
#include "platform/d3dx/D3DX11Compile.h"

namespace {

// What one shader stage is expected to declare, checked against its compiled code.
struct ShaderFile {
  const wchar_t* file;
  const char* entry;
  const char* profile;
  std::vector<std::string> inputs;  // vertex stage only
  // The position in the list is the slot, so the buffers must fill the slots from 0 without gaps.
  std::vector<std::uint32_t> bufferSizes;  // by slot 0, 1, ...
  int samplerPairs;
};

// Paths are relative to the working directory, so the test must run where the data folder is.
// Buffer sizes are in bytes and are multiples of 16, as constant buffers require.
const ShaderFile kShaders[] = {
    {L"data\\billboard_VS.hlsl", "Billboard_VS", "vs_5_0", {"POSITION", "SIZE", "COLOR"}, {192, 288}, 0},
    {L"data\\billboard_PS.hlsl", "Billboard_PS", "ps_5_0", {}, {}, 1},
    {L"data\\instance_VS.hlsl", "Instance_VS", "vs_5_0",
     {"POSITION", "NORMAL", "COLOR", "INSTANCEPOS", "INSTANCECOL", "INSTANCESCALE"}, {192}, 0},
    {L"data\\instance_PS.hlsl", "Instance_PS", "ps_5_0", {}, {32}, 0},
    {L"data\\line_VS.hlsl", "Line_VS", "vs_5_0", {"POSITION", "COLOR"}, {192}, 0},
    {L"data\\line_PS.hlsl", "Line_PS", "ps_5_0", {}, {}, 0},
};

TEST(EffectShaders, CompileAndDeclareWhatTheWrappersBind) {
  for (const ShaderFile& s : kShaders) {
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    const HRESULT hr = D3DX11CompileFromFileW(s.file, nullptr, nullptr, s.entry, s.profile,
                                              D3D10_SHADER_ENABLE_STRICTNESS, 0, nullptr, &code, &errors, nullptr);
    // Copied before the blob is released, because the assertion below prints it. The blob can be
    // null when the compiler has nothing to say.
    std::string message = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
    if (errors) errors->Release();
    ASSERT_GE(hr, 0) << s.entry << ": " << message;
    shadercode::ShaderCode parsed;
    // Found without its namespace through the type of its third argument.
    ASSERT_TRUE(ParseShaderCode(code->GetBufferPointer(), code->GetBufferSize(), parsed));
    // The parsed result is used from here on, so it must not point into this blob.
    code->Release();

    std::vector<std::string> inputs;
    for (const shadercode::Varying& v : parsed.inputs) inputs.push_back(v.semanticName);
    // Pixel stages list no inputs and are skipped. For vertex stages the order is free and extra
    // inputs are accepted; only a missing semantic fails.
    if (!s.inputs.empty()) {
      for (const std::string& semantic : s.inputs) {
        EXPECT_NE(std::find(inputs.begin(), inputs.end(), semantic), inputs.end()) << s.entry << " " << semantic;
      }
    }
    // Must stop the test on a mismatch, since the loop indexes the parsed buffers by the expected
    // count.
    ASSERT_EQ(parsed.constantBuffers.size(), s.bufferSizes.size()) << s.entry;
    for (std::size_t k = 0; k < s.bufferSizes.size(); ++k) {
      EXPECT_EQ(parsed.constantBuffers[k].slot, k) << s.entry;
      EXPECT_EQ(parsed.constantBuffers[k].size, s.bufferSizes[k]) << s.entry;
    }
    ASSERT_EQ(parsed.samplers.size(), static_cast<std::size_t>(s.samplerPairs)) << s.entry;
    // The texture and its sampler are both expected in slot 0; the count asserted above makes
    // index 0 valid.
    if (s.samplerPairs == 1) {
      EXPECT_EQ(parsed.samplers[0].textureSlot, 0u);
      EXPECT_EQ(parsed.samplers[0].samplerSlot, 0u);
    }
  }
}

}  // namespace
