#include "platform/d3dx/D3DX11Compile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/crt/DataPath.h"
#include "platform/crt/RegularFile.h"
#include "platform/d3d11/ShaderCode.h"
#include "platform/d3dx/CompileCache.h"
#include "platform/d3dx/HlslToSpirv.h"
#include "platform/d3dx/IsolatedCompile.h"
#include "platform/d3dx/ShaderSourceLimits.h"
#include "platform/d3dx/SpirvToGlsl.h"
#include "platform/win32/StandInLog.h"
#include "platform/win32/Utf8.h"

// Under the address sanitizer the compiler runs in this process: a server
// forked from a process whose other threads (the GL driver's, the sound's)
// hold the sanitizer's locks can wait on them for ever. The source limits
// still stand in front of the compiler; release builds keep it apart.
#if defined(__SANITIZE_ADDRESS__)
static bool gCompileApart = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
static bool gCompileApart = false;
#else
static bool gCompileApart = true;
#endif
#else
static bool gCompileApart = true;
#endif

namespace {

// A shader source beyond this is not a shader; refuse it before reading.
constexpr std::size_t kMaxSourceBytes = std::size_t{4} << 20;

std::string& DumpDirectory() {
  static std::string directory;
  return directory;
}

// Unset: the default folder, read from the environment at each compile.
struct CacheFolder {
  bool set = false;
  std::string folder;
};
CacheFolder& CacheSetting() {
  static CacheFolder setting;
  return setting;
}
thread_local platform::ShaderCacheOutcome tLastCacheOutcome = platform::ShaderCacheOutcome::Off;

// Everything that decides the blob of a compile (see CompileCache.h).
d3dx::CompileKey KeyOf(const std::string& source, const std::string& fileName, const D3D10_SHADER_MACRO* defines,
                       const char* entryPoint, const char* profile, UINT flags1, UINT flags2) {
  d3dx::CompileKey key;
  key.Add(source);
  key.Add(fileName);
  key.Add(entryPoint);
  key.Add(profile);
  key.Add(flags1);
  key.Add(flags2);
  for (const D3D10_SHADER_MACRO* d = defines; d != nullptr && d->Name != nullptr; ++d) {
    key.Add(d->Name);
    // A macro without a definition reads as one defined empty.
    key.Add(d->Definition != nullptr ? d->Definition : "");
  }
  return key;
}

enum class SourceRead { Ok, Missing, Refused };

// The file's text. Missing: no such file (or a name outside data\\), which
// the caller reports as a missing shader; Refused: there is a file but it
// cannot be a shader source, with the reason.
SourceRead ReadSource(LPCWSTR name, std::string& text, std::string& reason) {
  const std::optional<std::string> path = platform::ResolveDataPath(name);
  if (!path) return SourceRead::Missing;
  std::vector<unsigned char> bytes;
  const platform::FileReadResult read = platform::ReadRegularFile(*path, kMaxSourceBytes, bytes);
  if (!read.ok) {
    reason = read.reason;
    return read.errorNumber == ENOENT ? SourceRead::Missing : SourceRead::Refused;
  }
  text.assign(bytes.begin(), bytes.end());
  return SourceRead::Ok;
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
  if (!out) platform::LogLine("d3dx", "D3DX11CompileFromFileW", "could not write %s", path.c_str());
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

// The limits, then the compiler; runs in the compile server.
d3dx::CompileOutcome Compile(const d3dx::CompileRequest& request) {
  const std::string& text = request.text;
  const std::string& original = request.original;
  const std::string& fileName = request.fileName;
  const char* entryPoint = request.entryPoint.c_str();
  const auto stage = static_cast<shadercode::Stage>(request.stage);
  DumpDirectory() = request.dumpDirectory;
  d3dx::CompileOutcome outcome;
  auto fail = [&](const std::string& message) {
    outcome.hr = E_FAIL;
    outcome.errors = message;
    return outcome;
  };
  std::string errors;
  bool hasMacros = false;
  if (!d3dx::CheckShaderSource(text, hasMacros, errors)) return fail(fileName + ": error: " + errors);
  if (hasMacros) {
    std::string preprocessed;
    if (!d3dx::PreprocessHlsl(text, fileName, entryPoint, stage, preprocessed, errors)) return fail(errors);
    if (preprocessed.size() > d3dx::kMaxPreprocessedBytes)
      return fail(fileName + ": error: preprocessor output over " +
                  platform::DescribeByteCount(d3dx::kMaxPreprocessedBytes));
    if (!d3dx::CheckPreprocessedShader(preprocessed, errors)) return fail(fileName + ": error: " + errors);
  }

  std::vector<std::uint32_t> spirv;
  if (!d3dx::CompileHlslToSpirv(text, fileName, entryPoint, stage, spirv, errors)) return fail(errors);

  shadercode::ShaderCode code;
  if (!d3dx::SpirvToGlsl(spirv, stage, fileName, entryPoint, original, code, errors)) return fail(errors);
  DumpGlsl(fileName, request.entryPoint + request.dumpTag, code.glsl);

  outcome.hr = S_OK;
  outcome.code = shadercode::SerializeShaderCode(code);
  return outcome;
}

// In this process compiles take turns: the compile step keeps state of its
// own (the folder it dumps to).
d3dx::CompileOutcome CompileHere(const d3dx::CompileRequest& request) {
  static std::mutex turn;
  const std::lock_guard<std::mutex> lock(turn);
  return Compile(request);
}

}  // namespace

HRESULT D3DX11CompileFromFileW(LPCWSTR pSrcFile, const D3D10_SHADER_MACRO* pDefines, LPD3D10INCLUDE pInclude,
                               LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags1, UINT Flags2,
                               ID3DX11ThreadPump* pPump, ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs,
                               HRESULT* pHResult) {
  tLastCacheOutcome = platform::ShaderCacheOutcome::Off;
  if (ppShader != nullptr) *ppShader = nullptr;
  if (ppErrorMsgs != nullptr) *ppErrorMsgs = nullptr;
  auto finish = [pHResult](HRESULT hr) {
    if (pHResult != nullptr) *pHResult = hr;
    return hr;
  };
  if (pSrcFile == nullptr || pFunctionName == nullptr || pProfile == nullptr || ppShader == nullptr)
    return finish(E_INVALIDARG);
  if (Flags1 & D3D10_SHADER_PACK_MATRIX_ROW_MAJOR)
    return finish(platform::LogRefusal("d3dx", E_NOTIMPL, "D3DX11CompileFromFileW",
                                       "D3D10_SHADER_PACK_MATRIX_ROW_MAJOR is not supported"));
  if (pInclude != nullptr || pPump != nullptr)
    return finish(platform::LogRefusal("d3dx", E_NOTIMPL, "D3DX11CompileFromFileW",
                                       "include handlers and thread pumps are not supported"));

  const std::string fileName = platform::Utf8FromWide(pSrcFile);
  auto fail = [&](const std::string& message) {
    if (ppErrorMsgs != nullptr) *ppErrorMsgs = TextBlob(message);
    return finish(E_FAIL);
  };

  std::string source;
  std::string reason;
  switch (ReadSource(pSrcFile, source, reason)) {
    case SourceRead::Ok: break;
    case SourceRead::Missing: return finish(D3DX11_ERR_FILE_NOT_FOUND);
    case SourceRead::Refused: return fail(fileName + ": error: " + reason);
  }

  shadercode::Stage stage;
  if (!d3dx::StageFromProfile(pProfile, stage))
    return fail(fileName + ": error: profile '" + pProfile + "' is not supported (vs_5_0, gs_5_0, ps_5_0)");

  // A good cache entry is the compile's result: no server, no compiler. With
  // a dump directory the compile runs, since its GLSL is what is asked for.
  const std::string cacheFolder = CacheSetting().set ? CacheSetting().folder : d3dx::DefaultCompileCacheFolder();
  const bool cached = !cacheFolder.empty();
  const d3dx::CompileKey key = KeyOf(source, fileName, pDefines, pFunctionName, pProfile, Flags1, Flags2);
  if (cached && DumpDirectory().empty()) {
    std::vector<std::uint8_t> code;
    const d3dx::CacheLookup lookup = d3dx::LoadCompiled(cacheFolder, key, code);
    if (lookup == d3dx::CacheLookup::Hit) {
      tLastCacheOutcome = platform::ShaderCacheOutcome::Hit;
      *ppShader = ID3D10Blob::Create(code.data(), code.size());
      return finish(*ppShader != nullptr ? S_OK : E_OUTOFMEMORY);
    }
    tLastCacheOutcome = lookup == d3dx::CacheLookup::Refused ? platform::ShaderCacheOutcome::Refused
                                                             : platform::ShaderCacheOutcome::Missing;
  }

  // The compiler underneath neither bounds its memory nor survives all of
  // its input: it runs apart, and whatever becomes of it is a report.
  d3dx::CompileRequest request;
  request.text = WithMacros(pDefines, source);
  request.original = source;
  request.fileName = fileName;
  request.entryPoint = pFunctionName;
  request.stage = static_cast<std::uint8_t>(stage);
  request.dumpDirectory = DumpDirectory();
  request.dumpTag = MacroTag(pDefines);
  const d3dx::CompileOutcome outcome = gCompileApart ? d3dx::CompileIsolated(request, Compile) : CompileHere(request);
  if (FAILED(outcome.hr)) return outcome.errors.empty() ? finish(outcome.hr) : fail(outcome.errors);
  if (cached) d3dx::StoreCompiled(cacheFolder, key, outcome.code);
  *ppShader = ID3D10Blob::Create(outcome.code.data(), outcome.code.size());
  if (*ppShader == nullptr) return finish(E_OUTOFMEMORY);
  return finish(S_OK);
}

namespace platform {

void SetShaderDumpDirectory(const std::string& directory) { DumpDirectory() = directory; }

void SetShaderCompileApart(bool apart) { gCompileApart = apart; }

int ShaderCompilesAtOnce() { return gCompileApart ? static_cast<int>(d3dx::CompileServersAtOnce()) : 1; }

void SetShaderCacheDirectory(const std::string& directory) { CacheSetting() = {true, directory}; }

void UseDefaultShaderCacheDirectory() { CacheSetting() = {}; }

ShaderCacheOutcome LastShaderCacheOutcome() { return tLastCacheOutcome; }

}  // namespace platform
