// libFuzzer target for the whole shader compile step as start-up runs it: the
// input is written as data/fuzz.hlsl in a scratch folder and compiled for the
// three stages. Any text must give a blob or a failure with a readable report,
// never a crash, a hang or an unbounded allocation (libFuzzer's -rss_limit_mb
// and -timeout watch those).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/d3dx/D3DX11Compile.h"

namespace {

std::string gPath;

void WriteInput(const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(gPath.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The compile stand-in reads data\\<name> under the working directory.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("shader-compile-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch / "data");
  std::filesystem::current_path(scratch);
  gPath = (scratch / "data" / "fuzz.hlsl").string();
  // The compiler crashes on some input; the server it runs in turns that into
  // a report. This program has no other threads, so the server is safe here
  // under the sanitizer too.
  platform::SetShaderCompileApart(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput(data, size);
  static const char* const kProfiles[] = {"vs_5_0", "gs_5_0", "ps_5_0"};
  const char* profile = kProfiles[size % 3];
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  const HRESULT hr = D3DX11CompileFromFileW(L"data\\fuzz.hlsl", nullptr, nullptr, "Main", profile,
                                            D3D10_SHADER_ENABLE_STRICTNESS, 0, nullptr, &code, &errors, nullptr);
  if (SUCCEEDED(hr) != (code != nullptr)) std::abort();
  if (FAILED(hr) && (errors == nullptr || errors->GetBufferSize() <= 1)) std::abort();
  if (code != nullptr) code->Release();
  if (errors != nullptr) errors->Release();
  return 0;
}
