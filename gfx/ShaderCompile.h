// The one compile step every shader wrapper uses: compile one HLSL file of the
// program and, when that fails, tell the user before start-up ends.
//
// Failure reports (message boxes owned by the wrapper's window, MB_ICONERROR):
// - the compiler returned messages: their text, caption the shader's file name;
// - no messages (typically a missing file): text the file name, caption
//   "Missing Shader File".
#pragma once

#include "platform/d3dx/D3DX11Compile.h"
#include "platform/win32/WinTypes.h"

// Compiles `fileName` ("data\\..." wide) with the given macros (a list ended
// by a null name; null for none), no include handler, the strictness flag and
// no effect flags. True with *code set on success; false after the report,
// with *code null.
bool CompileShaderFile(HWND ownerWindow, const wchar_t* fileName, const char* entryPoint, const char* profile,
                       ID3D10Blob** code, const D3D10_SHADER_MACRO* defines = nullptr);

// The report alone: the compiler's narrow text widened character by character.
// Releases `errorMessages` when given.
void ReportShaderCompileFailure(HWND ownerWindow, const wchar_t* fileName, ID3D10Blob* errorMessages);
