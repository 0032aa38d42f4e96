// D3DX11CompileFromFileW: HLSL from a file to a shader blob the device
// creates shaders from. Underneath: shaderc's HLSL front end to SPIR-V (with
// the semantic decorations and HLSL legalization), SPIRV-Cross to GLSL 4.50
// with Direct3D's per-stage bindings, and a check of every cbuffer's layout.
// The code blob holds shadercode::SerializeShaderCode bytes.
//
// Results, as D3DX reports them:
// - success: S_OK, *ppShader set, *ppErrorMsgs null;
// - the source does not compile (including a cbuffer the GL backend cannot lay
//   out as HLSL does): a failure code and an error blob of narrow text, the
//   compiler's messages "file:line: error: ...", NUL-terminated;
// - the file is missing or its name is refused by the data path rule: a
//   failure code and no error blob.
#pragma once

#include <string>

#include "platform/d3dx/D3DBlob.h"
#include "platform/win32/WinTypes.h"

struct D3D10_SHADER_MACRO {
  LPCSTR Name;
  LPCSTR Definition;
};
using D3D_SHADER_MACRO = D3D10_SHADER_MACRO;

// Include handlers and thread pumps are not supported: pass null (a non-null
// one makes the call fail with E_NOTIMPL).
class ID3D10Include;
using LPD3D10INCLUDE = ID3D10Include*;
class ID3DX11ThreadPump;

// Compile flags are accepted and change nothing in the generated code, except
// D3D10_SHADER_PACK_MATRIX_ROW_MAJOR, which is not supported (E_NOTIMPL): the
// HLSL default, column-major, is what the program uploads for.
constexpr UINT D3D10_SHADER_DEBUG = 0x1;
constexpr UINT D3D10_SHADER_SKIP_VALIDATION = 0x2;
constexpr UINT D3D10_SHADER_SKIP_OPTIMIZATION = 0x4;
constexpr UINT D3D10_SHADER_PACK_MATRIX_ROW_MAJOR = 0x8;
constexpr UINT D3D10_SHADER_PACK_MATRIX_COLUMN_MAJOR = 0x10;
constexpr UINT D3D10_SHADER_ENABLE_STRICTNESS = 0x800;
constexpr UINT D3D10_SHADER_OPTIMIZATION_LEVEL3 = 0x8000;

// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
constexpr HRESULT D3DX11_ERR_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);

HRESULT D3DX11CompileFromFileW(LPCWSTR pSrcFile, const D3D10_SHADER_MACRO* pDefines, LPD3D10INCLUDE pInclude,
                               LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags1, UINT Flags2,
                               ID3DX11ThreadPump* pPump, ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs,
                               HRESULT* pHResult);

namespace platform {

// For tools and tests, never set by the program: when `directory` is not
// empty, every successful compile also writes its generated GLSL there as
// "<file stem>.<entry point>.glsl" for inspection. Empty turns it off.
void SetShaderDumpDirectory(const std::string& directory);

// Whether compiles run in the forked compile server. On by default, except
// under the address sanitizer, where a server forked beside other threads can
// wait on a lock for ever; a single-threaded program (the compile fuzzer)
// turns it on there.
void SetShaderCompileApart(bool apart);

// How many compiles from different threads make progress at once: the
// compile servers that may run side by side, or 1 when compiles run in this
// process (they take turns there, the compiler's state being shared).
int ShaderCompilesAtOnce();

// Successful compiles are kept in a cache folder and taken from it on the
// next start (see CompileCache.h). By default the folder beside the program
// cache ($XDG_CACHE_HOME/tessary/shaders); tools and tests may name another,
// and an empty one turns the cache off.
void SetShaderCacheDirectory(const std::string& directory);
void UseDefaultShaderCacheDirectory();

// What the last compile on this thread did with the cache: Off (no cache, or
// it failed before the cache was asked), Hit (no compile ran), Missing or
// Refused (a damaged, truncated or foreign entry; compiled and written anew).
enum class ShaderCacheOutcome { Off, Hit, Missing, Refused };
ShaderCacheOutcome LastShaderCacheOutcome();

}  // namespace platform
