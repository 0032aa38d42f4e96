#include "platform/d3dx/D3DX11Compile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/crt/DataPath.h"
#include "platform/d3d11/ShaderCode.h"
#include "platform/d3dx/HlslToSpirv.h"
#include "platform/d3dx/SpirvToGlsl.h"
#include "platform/win32/Utf8.h"

namespace {

// A shader source beyond this is not a shader; refuse it before reading.
constexpr std::uintmax_t kMaxSourceBytes = 4u << 20;

std::string& DumpDirectory() {
  static std::string directory;
  return directory;
}

// The file's text; false when it is missing, refused or unreadable.
bool ReadSource(LPCWSTR name, std::string& text, bool& tooLarge) {
  tooLarge = false;
  const std::optional<std::string> path = platform::ResolveDataPath(name);
  if (!path) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(*path, ec);
  if (ec) return false;
  if (size > kMaxSourceBytes) {
    tooLarge = true;
    return true;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// "data\\depth_VS.hlsl" -> "depth_VS".
std::string FileStem(const std::string& name) {
  std::size_t start = name.find_last_of("\\/");
  start = start == std::string::npos ? 0 : start + 1;
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < start) dot = name.size();
  return name.substr(start, dot - start);
}

void DumpGlsl(const std::string& fileName, const std::string& entryPoint, const std::string& glsl) {
  const std::string& dir = DumpDirectory();
  if (dir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string path = dir + "/" + FileStem(fileName) + "." + entryPoint + ".glsl";
  std::ofstream out(path, std::ios::binary);
  out << glsl;
  if (!out) std::fprintf(stderr, "D3DX11CompileFromFileW: could not write %s\n", path.c_str());
}

ID3D10Blob* TextBlob(const std::string& text) { return ID3D10Blob::Create(text.c_str(), text.size() + 1); }

// Macro definitions become a prefix of #define lines, as the HLSL
// preprocessor would see them.
std::string WithMacros(const D3D10_SHADER_MACRO* defines, const std::string& source) {
  if (defines == nullptr) return source;
  std::string prefix;
  for (const D3D10_SHADER_MACRO* d = defines; d->Name != nullptr; ++d)
    prefix += std::string("#define ") + d->Name + " " + (d->Definition != nullptr ? d->Definition : "") + "\n";
  if (prefix.empty()) return source;
  // Keep the file's own line numbers in messages.
  return prefix + "#line 1\n" + source;
}

// ".NAME=VALUE" per macro, so that builds of one file with different macros
// dump to different files.
std::string MacroTag(const D3D10_SHADER_MACRO* defines) {
  std::string tag;
  for (const D3D10_SHADER_MACRO* d = defines; d != nullptr && d->Name != nullptr; ++d)
    tag += std::string(".") + d->Name + "=" + (d->Definition != nullptr ? d->Definition : "");
  return tag;
}

}  // namespace

HRESULT D3DX11CompileFromFileW(LPCWSTR pSrcFile, const D3D10_SHADER_MACRO* pDefines, LPD3D10INCLUDE pInclude,
                               LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags1, UINT /*Flags2*/,
                               ID3DX11ThreadPump* pPump, ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs,
                               HRESULT* pHResult) {
  if (ppShader != nullptr) *ppShader = nullptr;
  if (ppErrorMsgs != nullptr) *ppErrorMsgs = nullptr;
  auto finish = [pHResult](HRESULT hr) {
    if (pHResult != nullptr) *pHResult = hr;
    return hr;
  };
  if (pSrcFile == nullptr || pFunctionName == nullptr || pProfile == nullptr || ppShader == nullptr)
    return finish(E_INVALIDARG);
  if (Flags1 & D3D10_SHADER_PACK_MATRIX_ROW_MAJOR) {
    std::fprintf(stderr, "D3DX11CompileFromFileW: D3D10_SHADER_PACK_MATRIX_ROW_MAJOR is not supported\n");
    return finish(E_NOTIMPL);
  }
  if (pInclude != nullptr || pPump != nullptr) {
    std::fprintf(stderr, "D3DX11CompileFromFileW: include handlers and thread pumps are not supported\n");
    return finish(E_NOTIMPL);
  }

  const std::string fileName = platform::Utf8FromWide(pSrcFile);
  auto fail = [&](const std::string& message) {
    if (ppErrorMsgs != nullptr) *ppErrorMsgs = TextBlob(message);
    return finish(E_FAIL);
  };

  std::string source;
  bool tooLarge = false;
  if (!ReadSource(pSrcFile, source, tooLarge)) return finish(D3DX11_ERR_FILE_NOT_FOUND);
  if (tooLarge) return fail(fileName + ": error: the file is larger than a shader source can be (4 MiB)");

  shadercode::Stage stage;
  if (!d3dx::StageFromProfile(pProfile, stage))
    return fail(fileName + ": error: profile '" + pProfile + "' is not supported (vs_5_0, gs_5_0, ps_5_0)");

  std::vector<std::uint32_t> spirv;
  std::string errors;
  if (!d3dx::CompileHlslToSpirv(WithMacros(pDefines, source), fileName, pFunctionName, stage, spirv, errors))
    return fail(errors);

  shadercode::ShaderCode code;
  if (!d3dx::SpirvToGlsl(spirv, stage, fileName, pFunctionName, source, code, errors)) return fail(errors);
  DumpGlsl(fileName, pFunctionName + MacroTag(pDefines), code.glsl);

  const std::vector<std::uint8_t> bytes = shadercode::SerializeShaderCode(code);
  *ppShader = ID3D10Blob::Create(bytes.data(), bytes.size());
  if (*ppShader == nullptr) return finish(E_OUTOFMEMORY);
  return finish(S_OK);
}

namespace platform {

void SetShaderDumpDirectory(const std::string& directory) { DumpDirectory() = directory; }

}  // namespace platform
