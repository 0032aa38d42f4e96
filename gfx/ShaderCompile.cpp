/*
 * Compiles a single shader file and turns a failure into a message box. The report is a separate
 * function so that compiles run elsewhere can show the same message.
 */
#include "gfx/ShaderCompile.h"

#include <string>

#include "platform/win32/MessageBox.h"

// Takes over errorMessages: the caller must not use or release the blob afterwards.
void ReportShaderCompileFailure(HWND ownerWindow, const wchar_t* fileName, ID3D10Blob* errorMessages) {
  if (errorMessages != nullptr) {
    const char* text = static_cast<const char*>(errorMessages->GetBufferPointer());
    const SIZE_T size = errorMessages->GetBufferSize();
    std::wstring message;
    message.reserve(size);
    // Stops at the blob's end or at the first zero byte, whichever comes first. Going through
    // unsigned char keeps a byte such as 0xE9 at 0x00E9 where plain char is signed.
    for (SIZE_T i = 0; i < size && text[i] != '\0'; ++i)
      message += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    MessageBoxW(ownerWindow, message.c_str(), fileName, MB_OK | MB_ICONERROR);
    errorMessages->Release();
    return;
  }
  MessageBoxW(ownerWindow, fileName, L"Missing Shader File", MB_OK | MB_ICONERROR);
}

bool CompileShaderFile(HWND ownerWindow, const wchar_t* fileName, const char* entryPoint, const char* profile,
                       ID3D10Blob** code, const D3D10_SHADER_MACRO* defines) {
  *code = nullptr;
  ID3D10Blob* errorMessages = nullptr;
  const HRESULT result =
      D3DX11CompileFromFileW(fileName, defines, nullptr, entryPoint, profile, D3D10_SHADER_ENABLE_STRICTNESS, 0,
                             nullptr, code, &errorMessages, nullptr);
  if (FAILED(result)) {
    // Drops any code blob left by a failed compile, so the caller has nothing to release after
    // false.
    if (*code != nullptr) {
      (*code)->Release();
      *code = nullptr;
    }
    ReportShaderCompileFailure(ownerWindow, fileName, errorMessages);
    return false;
  }
  if (errorMessages != nullptr) errorMessages->Release();  // warnings only
  return true;
}
