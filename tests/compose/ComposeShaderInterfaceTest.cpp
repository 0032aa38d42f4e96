// The post-process and depth HLSL in data/ compile and expose the interfaces
// their wrappers bind: inputs by semantic, constant buffers by slot and size,
// the quad's texture with its sampler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d11/ShaderCode.h"
#include "platform/d3dx/D3DX11Compile.h"

namespace {

// The flag is set only when the file compiled and its code was also parsed. Until then the code
// member stays empty, so tests assert the flag before looking at it.
struct Compiled {
  bool ok = false;
  std::string errors;
  shadercode::ShaderCode code;
};

// Compiles one entry point and parses the result into its interface. Both blobs start as null, so
// an output the compiler does not set is neither read nor released.
Compiled Compile(const wchar_t* file, const char* entry, const char* profile) {
  Compiled out;
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  const HRESULT hr = D3DX11CompileFromFileW(file, nullptr, nullptr, entry, profile, D3D10_SHADER_ENABLE_STRICTNESS,
                                            0, nullptr, &code, &errors, nullptr);
  // The text is copied before its blob is released. It is kept whatever the result, since a
  // compiler can also return warnings with a success.
  if (errors) {
    out.errors = static_cast<const char*>(errors->GetBufferPointer());
    errors->Release();
  }
  if (SUCCEEDED(hr) && code) {
    out.ok = shadercode::ParseShaderCode(code->GetBufferPointer(), code->GetBufferSize(), out.code);
  }
  if (code) code->Release();
  return out;
}

// Searches by bind slot, because position in the list need not equal the slot. The pointer leads
// into the caller's ShaderCode and is valid only as long as that lives; an unused slot gives null.
const shadercode::ConstantBuffer* Buffer(const shadercode::ShaderCode& code, std::uint32_t slot) {
  for (const auto& b : code.constantBuffers) {
    if (b.slot == slot) return &b;
  }
  return nullptr;
}

// Joins name and index, so semantic TEXCOORD with index 0 becomes "TEXCOORD0", the form the tests
// compare with.
std::vector<std::string> InputSemantics(const shadercode::ShaderCode& code) {
  std::vector<std::string> names;
  for (const auto& v : code.inputs) names.push_back(v.semanticName + std::to_string(v.semanticIndex));
  return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names) {
    if (n == name) return true;
  }
  return false;
}

TEST(ComposeShaders, PostProcessVertexShaderTakesTheQuadVertex) {
  const Compiled vs = Compile(L"data\\postprocess_VS.hlsl", "PostProcess_VS", "vs_5_0");
  ASSERT_TRUE(vs.ok) << vs.errors;
  const auto inputs = InputSemantics(vs.code);
  EXPECT_TRUE(Has(inputs, "POSITION0"));
  EXPECT_TRUE(Has(inputs, "COLOR0"));
  EXPECT_TRUE(Has(inputs, "TEXCOORD0"));
  const auto* matrices = Buffer(vs.code, 0);
  ASSERT_NE(matrices, nullptr);
  // 192 bytes is room for three 4 x 4 float matrices of 64 bytes each.
  EXPECT_EQ(matrices->size, 192u);
}

TEST(ComposeShaders, PostProcessPixelShaderReadsParamsCurveAndTexture) {
  const Compiled ps = Compile(L"data\\postprocess_PS.hlsl", "PostProcess_PS", "ps_5_0");
  ASSERT_TRUE(ps.ok) << ps.errors;
  const auto* params = Buffer(ps.code, 0);
  const auto* curve = Buffer(ps.code, 1);
  ASSERT_NE(params, nullptr);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(params->size, 48u);
  // 65536 bytes is 4096 entries of four floats, the most that a Direct3D 11 shader can see in one
  // constant buffer.
  EXPECT_EQ(curve->size, 65536u);
  // Exactly one sampler entry is required, so the indexing below is in range and a second texture
  // would fail the test.
  ASSERT_EQ(ps.code.samplers.size(), 1u);
  EXPECT_EQ(ps.code.samplers[0].textureSlot, 0u);
  EXPECT_EQ(ps.code.samplers[0].samplerSlot, 0u);
  // The words the wrapper writes, at the offsets it writes them.
  struct Member {
    const char* name;
    std::uint32_t offset;
  };
  // Constant buffers are laid out in 16-byte registers, so the member at 32 opens the third one
  // and still fits in the 48 bytes checked above. The word at offset 20 is not checked here.
  for (const Member m : {Member{"mode", 0}, Member{"textured", 4}, Member{"fading", 8}, Member{"fadeValue", 12},
                         Member{"shaderFlag", 16}, Member{"screenWidth", 24}, Member{"curveCount", 28},
                         Member{"elapsedMs", 32}}) {
    // Without this flag, a member renamed or missing in the shader would match nothing and the
    // loop would pass without a check.
    bool found = false;
    for (const auto& member : params->members) {
      if (member.name == m.name) {
        found = true;
        EXPECT_EQ(member.offset, m.offset) << m.name;
      }
    }
    EXPECT_TRUE(found) << m.name;
  }
}

TEST(ComposeShaders, DepthShadersTakePositionsOnly) {
  const Compiled vs = Compile(L"data\\depth_VS.hlsl", "Depth_VS", "vs_5_0");
  const Compiled ps = Compile(L"data\\depth_PS.hlsl", "Depth_PS", "ps_5_0");
  ASSERT_TRUE(vs.ok) << vs.errors;
  ASSERT_TRUE(ps.ok) << ps.errors;
  // The whole list is compared, not searched with Has, so an additional input would fail as well.
  EXPECT_EQ(InputSemantics(vs.code), std::vector<std::string>{"POSITION0"});
  const auto* matrices = Buffer(vs.code, 0);
  ASSERT_NE(matrices, nullptr);
  EXPECT_EQ(matrices->size, 192u);
  // The depth pixel shader must depend on no buffer, texture or sampler, so a depth pass has
  // nothing to bind for it.
  EXPECT_TRUE(ps.code.constantBuffers.empty());
  EXPECT_TRUE(ps.code.samplers.empty());
}

}  // namespace
