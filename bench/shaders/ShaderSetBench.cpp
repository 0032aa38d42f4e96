// Start-up cost of the whole shader set on the headless device: the 13
// compiles plus the device's own work on the generated GLSL (creating and
// linking programs, which a software GL does on the CPU). Run from the
// repository root.
#include <benchmark/benchmark.h>

#include "demo/ShaderSet.h"
#include "support/HeadlessDevice.h"

namespace {

void BM_ShaderSetInitialize(benchmark::State& state) {
  HeadlessDevice headless;
  if (!headless.ok()) {
    state.SkipWithError("no headless device");
    return;
  }
  ID3D11Device* device = headless.device;
  ID3D11DeviceContext* context = headless.context;
  for (auto _ : state) {
    ShaderSet set;
    const bool ok = set.Initialize(nullptr, device, context, nullptr);
    set.Shutdown();
    if (!ok) {
      state.SkipWithError("the shader set did not initialize");
      break;
    }
  }
}
BENCHMARK(BM_ShaderSetInitialize)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
