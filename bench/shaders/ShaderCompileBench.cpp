// Start-up compile time of the program's shaders: each row of the shader table
// on its own, and the whole table as start-up compiles it (one after the other,
// one thread). Rows whose file is not in data/ yet are skipped. Run from
// build/release/test-run (where data/ is). Target: the whole table under 1 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3dx/D3DX11Compile.h"

namespace {

struct ShaderRow {
  const wchar_t* file;
  const char* entry;
  const char* profile;
};

const ShaderRow kProgramShaders[] = {
    {L"data\\billboard_VS.hlsl", "Billboard_VS", "vs_5_0"},
    {L"data\\billboard_PS.hlsl", "Billboard_PS", "ps_5_0"},
    {L"data\\c4e_VS.hlsl", "c4e_VS", "vs_5_0"},
    {L"data\\c4e_PS.hlsl", "c4e_PS", "ps_5_0"},
    {L"data\\depth_VS.hlsl", "Depth_VS", "vs_5_0"},
    {L"data\\depth_PS.hlsl", "Depth_PS", "ps_5_0"},
    {L"data\\instance_VS.hlsl", "Instance_VS", "vs_5_0"},
    {L"data\\instance_PS.hlsl", "Instance_PS", "ps_5_0"},
    {L"data\\line_VS.hlsl", "Line_VS", "vs_5_0"},
    {L"data\\line_PS.hlsl", "Line_PS", "ps_5_0"},
    {L"data\\postprocess_VS.hlsl", "PostProcess_VS", "vs_5_0"},
    {L"data\\postprocess_PS.hlsl", "PostProcess_PS", "ps_5_0"},
};

bool Exists(const wchar_t* file) {
  std::string path;
  for (const wchar_t* c = file; *c; ++c) path += *c == L'\\' ? '/' : static_cast<char>(*c);
  return std::filesystem::exists(path);
}

bool CompileRow(const ShaderRow& row) {
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  const HRESULT hr = D3DX11CompileFromFileW(row.file, nullptr, nullptr, row.entry, row.profile,
                                            D3D10_SHADER_ENABLE_STRICTNESS, 0, nullptr, &code, &errors, nullptr);
  if (code != nullptr) code->Release();
  if (errors != nullptr) errors->Release();
  return SUCCEEDED(hr);
}

void BM_CompileOne(benchmark::State& state, ShaderRow row) {
  for (auto _ : state) {
    if (!CompileRow(row)) {
      state.SkipWithError("compile failed");
      return;
    }
  }
}

void BM_CompileStartUpSet(benchmark::State& state) {
  std::vector<ShaderRow> rows;
  for (const ShaderRow& row : kProgramShaders)
    if (Exists(row.file)) rows.push_back(row);
  for (auto _ : state) {
    for (const ShaderRow& row : rows) {
      if (!CompileRow(row)) {
        state.SkipWithError("compile failed");
        return;
      }
    }
  }
  state.counters["shaders"] = static_cast<double>(rows.size());
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const ShaderRow& row : kProgramShaders) {
    if (!Exists(row.file)) continue;
    benchmark::RegisterBenchmark(("CompileOne/" + std::string(row.entry)).c_str(), BM_CompileOne, row)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("CompileStartUpSet", BM_CompileStartUpSet)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
