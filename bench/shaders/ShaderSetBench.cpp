// Start-up cost of the whole shader set on the headless device: the 13
// compiles plus the device's own work on the generated GLSL (creating and
// linking programs, which a software GL does on the CPU). Run from the
// repository root.
#include <benchmark/benchmark.h>

#include "gfx/ShaderSet.h"
#include "platform/win32/MessageBox.h"

namespace {

void BM_ShaderSetInitialize(benchmark::State& state) {
  platform::SetMessageBoxesQuiet(true);
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  if (FAILED(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &device,
                               nullptr, &context))) {
    state.SkipWithError("no headless device");
    return;
  }
  for (auto _ : state) {
    ShaderSet set;
    const bool ok = set.Initialize(nullptr, device, context, nullptr);
    set.Shutdown();
    if (!ok) {
      state.SkipWithError("the shader set did not initialize");
      break;
    }
  }
  context->Release();
  device->Release();
}
BENCHMARK(BM_ShaderSetInitialize)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
