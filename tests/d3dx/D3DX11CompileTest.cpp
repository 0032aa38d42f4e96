// The HLSL compile stand-in: what the code blob carries (bindings by stage and
// register, varyings by semantic, cbuffer layout), and how failures come back
// (error blob with the file and line, no blob for a missing file, cbuffers
// GLSL cannot express refused by name).
#include "platform/d3dx/D3DX11Compile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/d3d11/ShaderCode.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

using shadercode::ShaderCode;
using shadercode::Stage;

struct CompileResult {
  HRESULT hr = S_OK;
  HRESULT reported = S_OK;
  ShaderCode code;
  bool hasCode = false;
  bool hasErrors = false;
  std::string errors;
};

// Releases whichever blobs come back before returning. hasCode is false both when no code blob
// arrived and when one arrived but did not parse, so r.code may be read only after hasCode has
// been checked.
CompileResult Compile(const wchar_t* file, const char* entry, const char* profile) {
  CompileResult r;
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  // The result code comes back twice, as the return value and through the last argument. reported
  // starts as S_OK, so a failing call that never wrote it shows up as a mismatch with hr.
  r.hr = D3DX11CompileFromFileW(file, nullptr, nullptr, entry, profile, D3D10_SHADER_ENABLE_STRICTNESS, 0, nullptr,
                                &code, &errors, &r.reported);
  if (code != nullptr) {
    // Parsing has to come before Release, because the bytes belong to the blob. Tests read r.code
    // long after that, so it must not point into the blob's buffer.
    r.hasCode = shadercode::ParseShaderCode(code->GetBufferPointer(), code->GetBufferSize(), r.code);
    code->Release();
  }
  if (errors != nullptr) {
    r.hasErrors = true;
    // Reads up to the first NUL, so the blob has to be terminated.
    r.errors.assign(static_cast<const char*>(errors->GetBufferPointer()));
    // Ten characters of text must come in an eleven-byte buffer: the terminator is the last byte,
    // and no earlier NUL cuts the message short.
    EXPECT_EQ(r.errors.size() + 1, errors->GetBufferSize()) << "error text is NUL-terminated narrow text";
    errors->Release();
  }
  return r;
}

// Matches on name and index together, so TEXCOORD0 and TEXCOORD1 are different varyings. The
// pointer refers into the list and lasts only as long as the CompileResult that owns it; nullptr
// means no match.
const shadercode::Varying* Find(const std::vector<shadercode::Varying>& list, const std::string& name,
                                std::uint32_t index = 0) {
  for (const auto& v : list)
    if (v.semanticName == name && v.semanticIndex == index) return &v;
  return nullptr;
}

class D3DX11Compile : public ::testing::Test {
 protected:
  // gtest constructs a new fixture for each test, so the folder exists before the body runs and is
  // destroyed after it.
  d3dxtest::ShaderFolder folder;
};

TEST_F(D3DX11Compile, VertexShaderCarriesGlslInputsAndMatrixBuffer) {
  const CompileResult r = Compile(L"data\\colour_VS.hlsl", "Colour_VS", "vs_5_0");
  ASSERT_TRUE(SUCCEEDED(r.hr)) << r.errors;
  EXPECT_EQ(r.reported, r.hr);
  ASSERT_TRUE(r.hasCode);
  EXPECT_FALSE(r.hasErrors);
  EXPECT_EQ(r.code.stage, Stage::Vertex);
  EXPECT_EQ(r.code.entryPoint, "Colour_VS");
  EXPECT_EQ(r.code.sourceName, "data\\colour_VS.hlsl");
  // rfind with a start position of 0 can match only at the very beginning, which makes this a
  // starts-with check.
  EXPECT_EQ(r.code.glsl.rfind("#version 450", 0), 0u);

  ASSERT_EQ(r.code.inputs.size(), 3u);
  const auto* pos = Find(r.code.inputs, "POSITION");
  const auto* col = Find(r.code.inputs, "COLOR");
  const auto* uv = Find(r.code.inputs, "TEXCOORD");
  // Stops here if a semantic is missing, since the lines below dereference all three pointers.
  ASSERT_TRUE(pos && col && uv);
  EXPECT_EQ(pos->components, 3u);
  EXPECT_EQ(col->components, 4u);
  EXPECT_EQ(uv->components, 2u);
  EXPECT_NE(pos->location, col->location);

  // Outputs at their semantic's location; SV_Position is not a varying.
  ASSERT_EQ(r.code.outputs.size(), 2u);
  // The location is computed from the semantic's name and index alone. Two stages compiled in
  // separate calls therefore agree on it without knowing of each other.
  EXPECT_EQ(Find(r.code.outputs, "COLOR")->location, shadercode::VaryingLocation("COLOR", 0));
  EXPECT_EQ(Find(r.code.outputs, "TEXCOORD")->location, shadercode::VaryingLocation("TEXCOORD", 0));

  ASSERT_EQ(r.code.constantBuffers.size(), 1u);
  const auto& cb = r.code.constantBuffers[0];
  EXPECT_EQ(cb.name, "MatrixBuffer");
  EXPECT_EQ(cb.slot, 0u);
  EXPECT_EQ(cb.binding, shadercode::UniformBinding(Stage::Vertex, 0));
  // Three 4x4 float matrices of 64 bytes each: 3 * 64 = 192.
  EXPECT_EQ(cb.size, 192u);
  ASSERT_EQ(cb.members.size(), 3u);
  const char* names[] = {"worldMatrix", "viewMatrix", "projectionMatrix"};
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cb.members[i].name, names[i]);
    // Offsets 0, 64 and 128: the matrices follow each other without gaps, in declaration order.
    EXPECT_EQ(cb.members[i].offset, 64 * i);
    EXPECT_EQ(cb.members[i].size, 64u);
  }
  EXPECT_NE(r.code.glsl.find("binding = 0"), std::string::npos);
}

TEST_F(D3DX11Compile, PixelShaderBindsByStageRegisterAndPair) {
  const CompileResult r = Compile(L"data\\colour_PS.hlsl", "Colour_PS", "ps_5_0");
  ASSERT_TRUE(SUCCEEDED(r.hr)) << r.errors;
  ASSERT_TRUE(r.hasCode);
  EXPECT_EQ(r.code.stage, Stage::Pixel);

  // Inputs declared in the other order still land on the semantic's location.
  EXPECT_EQ(Find(r.code.inputs, "COLOR")->location, shadercode::VaryingLocation("COLOR", 0));
  EXPECT_EQ(Find(r.code.inputs, "TEXCOORD")->location, shadercode::VaryingLocation("TEXCOORD", 0));
  ASSERT_EQ(r.code.outputs.size(), 1u);
  EXPECT_EQ(r.code.outputs[0].semanticName, "SV_TARGET");
  EXPECT_EQ(r.code.outputs[0].location, 0);

  ASSERT_EQ(r.code.constantBuffers.size(), 1u);
  const auto& cb = r.code.constantBuffers[0];
  EXPECT_EQ(cb.name, "TintBuffer");
  EXPECT_EQ(cb.slot, 1u);
  // The binding depends on the stage as well as the register, so both go into the expected value.
  EXPECT_EQ(cb.binding, shadercode::UniformBinding(Stage::Pixel, 1));
  EXPECT_EQ(cb.size, 32u);
  ASSERT_EQ(cb.members.size(), 4u);
  EXPECT_EQ(cb.members[1].name, "textureWeight");
  // The first member fills bytes 0 to 15 and the other three share the next 16-byte register at
  // 16, 20 and 24. The size of 32 above is two whole registers.
  EXPECT_EQ(cb.members[1].offset, 16u);
  EXPECT_EQ(cb.members[2].offset, 20u);
  EXPECT_EQ(cb.members[3].offset, 24u);

  ASSERT_EQ(r.code.samplers.size(), 2u);
  bool sawPicture = false, sawSky = false;
  // Units count texture and sampler pairs in list order, 0 then 1, although the texture registers
  // are 0 and 2. Which pair comes first is left open, so each entry is recognised by its texture
  // register.
  for (std::uint32_t i = 0; i < 2; ++i) {
    const auto& s = r.code.samplers[i];
    EXPECT_EQ(s.unit, shadercode::TextureUnit(Stage::Pixel, i));
    if (s.textureSlot == 0) {
      sawPicture = true;
      EXPECT_EQ(s.samplerSlot, 0u);
      EXPECT_FALSE(s.cube);
    } else {
      sawSky = true;
      EXPECT_EQ(s.textureSlot, 2u);
      EXPECT_EQ(s.samplerSlot, 3u);
      EXPECT_TRUE(s.cube);
    }
  }
  // Two entries for the same texture would satisfy the size check, but would leave one of these
  // flags false.
  EXPECT_TRUE(sawPicture && sawSky);
}

TEST_F(D3DX11Compile, GeometryStageLinksBySemantic) {
  const CompileResult vs = Compile(L"data\\points_VS.hlsl", "Points_VS", "vs_5_0");
  const CompileResult gs = Compile(L"data\\points_GS.hlsl", "Points_GS", "gs_5_0");
  ASSERT_TRUE(SUCCEEDED(vs.hr)) << vs.errors;
  ASSERT_TRUE(SUCCEEDED(gs.hr)) << gs.errors;
  EXPECT_EQ(gs.code.stage, Stage::Geometry);
  // SIZE is accepted here because it is a vertex shader input. The same name is refused as an
  // output to the next stage in SemanticsWithoutAnInterStageLocationAreRefused.
  ASSERT_NE(Find(vs.code.inputs, "SIZE"), nullptr);
  for (const char* semantic : {"POSITION", "TEXCOORD", "COLOR"}) {
    // These shaders link through TEXCOORD1, so a lookup or location that ignored the index would
    // not pair them up.
    const std::uint32_t index = std::string(semantic) == "TEXCOORD" ? 1 : 0;
    const auto* out = Find(vs.code.outputs, semantic, index);
    const auto* in = Find(gs.code.inputs, semantic, index);
    ASSERT_TRUE(out && in) << semantic;
    EXPECT_EQ(out->location, in->location) << semantic;
  }
  ASSERT_EQ(gs.code.constantBuffers.size(), 1u);
  EXPECT_EQ(gs.code.constantBuffers[0].binding, shadercode::UniformBinding(Stage::Geometry, 0));
  EXPECT_NE(gs.code.glsl.find("triangle_strip"), std::string::npos);
}

TEST_F(D3DX11Compile, CompileErrorGivesFileAndLineInAnErrorBlob) {
  const CompileResult r = Compile(L"data\\broken_PS.hlsl", "Broken_PS", "ps_5_0");
  EXPECT_TRUE(FAILED(r.hr));
  EXPECT_EQ(r.reported, r.hr);
  EXPECT_FALSE(r.hasCode);
  ASSERT_TRUE(r.hasErrors);
  // The message quotes the file name just as the caller passed it, backslash included, followed by
  // the line within that file.
  EXPECT_NE(r.errors.find("data\\broken_PS.hlsl:6:"), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find("undeclaredValue"), std::string::npos) << r.errors;
}

TEST_F(D3DX11Compile, WrongEntryPointOrProfileIsACompileError) {
  // expect is the text the error has to quote. The first case names a function the file lacks; the
  // second names a function that exists, so only the profile can be the cause.
  const struct {
    const char* entry;
    const char* profile;
    const char* expect;
  } cases[] = {
      {"NoSuchEntry", "ps_5_0", "NoSuchEntry"},
      {"Colour_PS", "cs_5_0", "cs_5_0"},
  };
  for (const auto& c : cases) {
    const CompileResult r = Compile(L"data\\colour_PS.hlsl", c.entry, c.profile);
    EXPECT_TRUE(FAILED(r.hr));
    ASSERT_TRUE(r.hasErrors) << c.entry;
    EXPECT_NE(r.errors.find(c.expect), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("data\\colour_PS.hlsl"), std::string::npos) << r.errors;
  }
}

TEST_F(D3DX11Compile, MissingOrRefusedFileFailsWithoutAnErrorBlob) {
  // The second name would reach an existing file if its \".." were followed, so it is the form of
  // the path that is refused. All five give the same code, and a caller cannot tell a refused path
  // from a missing file.
  for (const wchar_t* name : {L"data\\missing_PS.hlsl", L"data\\..\\data\\colour_PS.hlsl", L"colour_PS.hlsl",
                              L"/etc/passwd", L"data\\"}) {
    const CompileResult r = Compile(name, "Colour_PS", "ps_5_0");
    EXPECT_TRUE(FAILED(r.hr));
    EXPECT_EQ(r.hr, D3DX11_ERR_FILE_NOT_FOUND);
    EXPECT_FALSE(r.hasCode);
    EXPECT_FALSE(r.hasErrors);
  }
}

TEST_F(D3DX11Compile, CbuffersGlslCannotExpressAreRefusedByName) {
  // HLSL can place a float2 at byte 4, right after a float, where std140 aligns it to 8. It can
  // also put a scalar in the unused end of an array's last 16-byte element, where std140 moves on
  // to the next 16 bytes. Values uploaded with HLSL offsets would then be read from the wrong
  // place, so the error names the buffer, the member and the line.
  const struct {
    const wchar_t* file;
    const char* entry;
    const char* buffer;
    const char* member;
    const char* line;
  } cases[] = {
      {L"data\\scalar_then_vector_PS.hlsl", "Packed_PS", "'Packed'", "'offset'", ":6:"},
      {L"data\\after_array_PS.hlsl", "Weights_PS", "'Weights'", "'total'", ":6:"},
  };
  for (const auto& c : cases) {
    const CompileResult r = Compile(c.file, c.entry, "ps_5_0");
    EXPECT_TRUE(FAILED(r.hr));
    EXPECT_FALSE(r.hasCode);
    ASSERT_TRUE(r.hasErrors) << c.entry;
    EXPECT_NE(r.errors.find(c.buffer), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(c.member), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(c.line), std::string::npos) << r.errors;
  }
}

TEST_F(D3DX11Compile, TexturesReadWithoutASamplerPairWithSamplerSlotZero) {
  // GetDimensions and Load take no sampler, yet the texture still needs an entry in the samplers
  // list to get a unit. The modulo keeps the coordinates inside the texture.
  folder.Write("load_PS.hlsl",
               "Texture2D picture : register(t3);\n"
               "float4 Load_PS(float4 p : SV_POSITION) : SV_TARGET\n"
               "{\n"
               "    uint w, h;\n"
               "    picture.GetDimensions(w, h);\n"
               "    return picture.Load(int3(int(p.x) % int(w), int(p.y) % int(h), 0));\n"
               "}\n");
  const CompileResult r = Compile(L"data\\load_PS.hlsl", "Load_PS", "ps_5_0");
  ASSERT_TRUE(SUCCEEDED(r.hr)) << r.errors;
  ASSERT_EQ(r.code.samplers.size(), 1u);
  EXPECT_EQ(r.code.samplers[0].textureSlot, 3u);
  EXPECT_EQ(r.code.samplers[0].samplerSlot, 0u);
  // The unit is 0 although the register is t3: it counts pairs, not registers.
  EXPECT_EQ(r.code.samplers[0].unit, shadercode::TextureUnit(Stage::Pixel, 0));
}

TEST_F(D3DX11Compile, SemanticsWithoutAnInterStageLocationAreRefused) {
  // POSITION is fine as a vertex input; the refusal comes from SIZE, which would have to travel to
  // the next stage.
  folder.Write("odd_VS.hlsl",
               "float4 Odd_VS(float3 p : POSITION, out float2 s : SIZE) : SV_POSITION\n"
               "{ s = p.xy; return float4(p, 1.0f); }\n");
  const CompileResult r = Compile(L"data\\odd_VS.hlsl", "Odd_VS", "vs_5_0");
  EXPECT_TRUE(FAILED(r.hr));
  ASSERT_TRUE(r.hasErrors);
  EXPECT_NE(r.errors.find("SIZE"), std::string::npos) << r.errors;
}

TEST_F(D3DX11Compile, MacrosAreDefinedAndLinesStayTheFiles) {
  // missingThing is left undeclared so that the compile fails on the line that uses the macro,
  // which gives the test a line number to check.
  folder.Write("macro_PS.hlsl",
               "float4 Macro_PS(float4 p : SV_POSITION) : SV_TARGET\n"
               "{\n"
               "    return float4(BRIGHTNESS, 0, 0, 1) * missingThing;\n"
               "}\n");
  // The array carries no count; the pair of null pointers ends it.
  const D3D10_SHADER_MACRO macros[] = {{"BRIGHTNESS", "0.5"}, {nullptr, nullptr}};
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  HRESULT hr = D3DX11CompileFromFileW(L"data\\macro_PS.hlsl", macros, nullptr, "Macro_PS", "ps_5_0", 0, 0, nullptr,
                                      &code, &errors, nullptr);
  EXPECT_TRUE(FAILED(hr));
  ASSERT_NE(errors, nullptr);
  // Copied into a string before Release, as the text belongs to the blob.
  const std::string text = static_cast<const char*>(errors->GetBufferPointer());
  errors->Release();
  // The error is on the file's third line. Anything put in front of the source to define macros
  // must not shift that number.
  EXPECT_NE(text.find(":3:"), std::string::npos) << text;
  EXPECT_EQ(text.find("BRIGHTNESS' : undeclared"), std::string::npos) << text;
}

TEST_F(D3DX11Compile, UnsupportedRequestsFailWithNotImplemented) {
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  // Capture has to start before the call, and GetCapturedStderr ends it, so only the first
  // refusal's message is checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(D3DX11CompileFromFileW(L"data\\colour_VS.hlsl", nullptr, nullptr, "Colour_VS", "vs_5_0",
                                   D3D10_SHADER_PACK_MATRIX_ROW_MAJOR, 0, nullptr, &code, &errors, nullptr),
            E_NOTIMPL);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("d3dx: D3DX11CompileFromFileW: E_NOTIMPL: ", 0), 0u) << said;
  EXPECT_EQ(code, nullptr);
  EXPECT_EQ(errors, nullptr);
  int notAPump = 0;  // any non-null pump is refused before it is used
  EXPECT_EQ(D3DX11CompileFromFileW(L"data\\colour_VS.hlsl", nullptr, nullptr, "Colour_VS", "vs_5_0", 0, 0,
                                   reinterpret_cast<ID3DX11ThreadPump*>(&notAPump), &code, &errors, nullptr),
            E_NOTIMPL);
  // A null file name is a bad argument and gets its own code, unlike a name that leads to no file.
  EXPECT_EQ(D3DX11CompileFromFileW(nullptr, nullptr, nullptr, "Colour_VS", "vs_5_0", 0, 0, nullptr, &code, &errors,
                                   nullptr),
            E_INVALIDARG);
}

TEST_F(D3DX11Compile, DumpDirectoryReceivesTheGeneratedGlsl) {
  const std::filesystem::path dir = folder.root / "glsl";
  platform::SetShaderDumpDirectory(dir.string());
  const CompileResult r = Compile(L"data\\colour_VS.hlsl", "Colour_VS", "vs_5_0");
  // Reset before the first ASSERT: a failing ASSERT returns at once and would leave the dump
  // setting pointing at this test's folder for the tests that follow.
  platform::SetShaderDumpDirectory("");
  ASSERT_TRUE(SUCCEEDED(r.hr));
  // The file name is the source's name without folder or extension, then the entry point, then
  // .glsl.
  std::ifstream in(dir / "colour_VS.Colour_VS.glsl");
  ASSERT_TRUE(in.is_open());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), r.code.glsl);
}

TEST_F(D3DX11Compile, OversizedSourceIsACompileErrorNotARead) {
  // 5 << 20 is 5,242,880 spaces, or 5 MiB. Unlike a missing file, a file over the limit does
  // produce an error blob.
  folder.Write("huge_PS.hlsl", std::string(5u << 20, ' '));
  const CompileResult r = Compile(L"data\\huge_PS.hlsl", "Huge_PS", "ps_5_0");
  EXPECT_TRUE(FAILED(r.hr));
  ASSERT_TRUE(r.hasErrors);
  EXPECT_NE(r.errors.find("larger"), std::string::npos);
}

}  // namespace
