// The scene shader sources compile and expose the interface the renderer
// fills: input semantics, constant buffers laid out like the C++ blocks, and
// the texture and sampler slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/d3d11/ShaderCode.h"
#include "platform/d3dx/D3DX11Compile.h"
#include "scene/SceneShaderBlocks.h"

namespace {

// Compiles at once, without a thread pump, from a path relative to the working directory. Failures
// are reported with EXPECT because ASSERT needs a void function; the caller then gets an empty
// ShaderCode and stops at its own ASSERT on the blocks.
shadercode::ShaderCode Compile(const wchar_t* file, const char* entry, const char* profile) {
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  const HRESULT hr = D3DX11CompileFromFileW(file, nullptr, nullptr, entry, profile, D3D10_SHADER_ENABLE_STRICTNESS,
                                            0, nullptr, &code, &errors, nullptr);
  // The compiler's text is taken into a string before its blob is released, so it can still be
  // printed with the failed check.
  std::string message = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
  if (errors) errors->Release();
  EXPECT_TRUE(SUCCEEDED(hr)) << message;
  shadercode::ShaderCode parsed;
  if (code) {
    EXPECT_TRUE(shadercode::ParseShaderCode(code->GetBufferPointer(), code->GetBufferSize(), parsed));
    code->Release();
  }
  return parsed;
}

// The result points into `code`, so the caller must keep that object alive and unchanged while
// using it. Null means that no block is bound to the slot.
const shadercode::ConstantBuffer* Find(const shadercode::ShaderCode& code, std::uint32_t slot) {
  for (const auto& cb : code.constantBuffers)
    if (cb.slot == slot) return &cb;
  return nullptr;
}

// Byte offsets by member name. The tests look names up with operator[], which needs a non-const
// map and gives 0 for a name the shader does not have.
std::map<std::string, std::uint32_t> Offsets(const shadercode::ConstantBuffer& cb) {
  std::map<std::string, std::uint32_t> offsets;
  for (const auto& m : cb.members) offsets[m.name] = m.offset;
  return offsets;
}

TEST(SceneShaderSource, VertexShaderReadsTheMeshVertexAndItsTwoBlocks) {
  const auto vs = Compile(L"data\\c4e_VS.hlsl", "c4e_VS", "vs_5_0");
  std::vector<std::string> semantics;
  for (const auto& input : vs.inputs) semantics.push_back(input.semanticName + std::to_string(input.semanticIndex));
  // Only the set of inputs matters, not the order in which the shader declares them, so both sides
  // are compared sorted.
  std::sort(semantics.begin(), semantics.end());
  EXPECT_EQ(semantics, (std::vector<std::string>{"BINORMAL0", "COLOR0", "NORMAL0", "POSITION0", "TANGENT0",
                                                 "TEXCOORD0"}));
  const auto* matrices = Find(vs, 0);
  const auto* camera = Find(vs, 1);
  ASSERT_TRUE(matrices && camera);
  // Constant buffer sizes are multiples of 16 bytes, so the C++ struct has to include its trailing
  // padding for the sizes to agree.
  EXPECT_EQ(matrices->size, sizeof(SceneMatrices));
  auto m = Offsets(*matrices);
  EXPECT_EQ(m["worldMatrix"], offsetof(SceneMatrices, world));
  EXPECT_EQ(m["lightViewMatrix"], offsetof(SceneMatrices, lightView));
  EXPECT_EQ(m["lightProjectionMatrix"], offsetof(SceneMatrices, lightProjection));
  EXPECT_EQ(camera->size, sizeof(CameraBlock));
}

TEST(SceneShaderSource, PixelShaderBlocksMatchTheRenderersLayout) {
  const auto ps = Compile(L"data\\c4e_PS.hlsl", "c4e_PS", "ps_5_0");
  const auto* material = Find(ps, 0);
  const auto* lighting = Find(ps, 1);
  ASSERT_TRUE(material && lighting);
  EXPECT_EQ(material->size, sizeof(MaterialBlock));
  EXPECT_EQ(lighting->size, sizeof(LightingBlock));
  auto m = Offsets(*material);
  EXPECT_EQ(m["textureMixMode"], offsetof(MaterialBlock, textureMixMode));
  EXPECT_EQ(m["specularColor"], offsetof(MaterialBlock, specularColor));
  // The two sides name this value differently. Only the offset ties them together, so a rename on
  // one side has to be followed here.
  EXPECT_EQ(m["specularPower"], offsetof(MaterialBlock, specularWidthTerm));
  EXPECT_EQ(m["opacity"], offsetof(MaterialBlock, opacity));
  EXPECT_EQ(m["hasReflection"], offsetof(MaterialBlock, hasReflection));
  auto l = Offsets(*lighting);
  EXPECT_EQ(l["lightCount"], offsetof(LightingBlock, lightCount));
  EXPECT_EQ(l["lightTypes"], offsetof(LightingBlock, lightTypes));
  // Offsets behind an array depend on its length and on the 16 bytes each element takes, so a
  // different light limit on one side moves the members that follow it.
  EXPECT_EQ(l["lightDirections"], offsetof(LightingBlock, lightDirections));
  EXPECT_EQ(l["lightExtras"], offsetof(LightingBlock, lightExtras));
  EXPECT_EQ(l["shadowsEnabled"], offsetof(LightingBlock, shadowsEnabled));

  // t0..t4 2D, t5 a cube; the shadow map is read through the clamping sampler.
  std::map<std::uint32_t, const shadercode::SamplerPair*> byTexture;
  // The map holds pointers into `ps.samplers`. If a texture is sampled through several samplers,
  // the last pair listed is the one kept.
  for (const auto& pair : ps.samplers) byTexture[pair.textureSlot] = &pair;
  // Presence is asserted for all six slots first: operator[] on a missing slot would insert a null
  // pointer, and the checks below would dereference it.
  for (std::uint32_t t = 0; t <= 5; ++t) ASSERT_TRUE(byTexture.count(t)) << "t" << t;
  for (std::uint32_t t = 0; t <= 4; ++t) EXPECT_FALSE(byTexture[t]->cube) << "t" << t;
  EXPECT_TRUE(byTexture[5]->cube);
  EXPECT_EQ(byTexture[4]->samplerSlot, 1u);
  EXPECT_EQ(byTexture[0]->samplerSlot, 0u);
}

}  // namespace
