// Several shader files compiled side by side: the compiler runs in compile
// servers of its own, a few of which work at once, so a wrapper's files and
// builds cost about the longest compile rather than their sum. The results
// are taken in list order afterwards, and a failure is reported as the
// one-by-one compile step (ShaderCompile.h) would have reported it when its
// turn came, so that what the user sees does not depend on which compile
// finished first.
#pragma once

#include <vector>

#include "platform/d3dx/D3DX11Compile.h"
#include "platform/win32/WinTypes.h"

// One compile of the batch, as CompileShaderFile takes it. The file name,
// entry point, profile and macros are borrowed and must outlive the batch.
struct ShaderCompileJob {
  const wchar_t* fileName = nullptr;
  const char* entryPoint = nullptr;
  const char* profile = nullptr;
  const D3D10_SHADER_MACRO* defines = nullptr;
};

class ShaderCompileBatch {
 public:
  // Compiles every job before returning, several at once (at most as many as
  // run side by side, see platform::ShaderCompilesAtOnce).
  explicit ShaderCompileBatch(std::vector<ShaderCompileJob> jobs);
  // Releases whatever was not taken.
  ~ShaderCompileBatch();
  ShaderCompileBatch(const ShaderCompileBatch&) = delete;
  ShaderCompileBatch& operator=(const ShaderCompileBatch&) = delete;

  // Job `index`'s code, handed over (the caller releases it): true with *code
  // set; false after the compile failure report, with *code null. Each job
  // is taken once.
  bool Take(HWND ownerWindow, int index, ID3D10Blob** code);

  int Count() const { return static_cast<int>(results_.size()); }

 private:
  struct Result {
    ShaderCompileJob job;
    HRESULT hr = E_FAIL;
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
  };
  std::vector<Result> results_;
};
