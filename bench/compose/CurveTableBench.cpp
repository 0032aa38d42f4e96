// The per-quad curve-table work: two loops and a copy proportional to the
// target width, done for every screen quad (67 of them in a glow frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/CurveTable.h"
#include "platform/crt/Rand.h"

namespace {

void BM_CurveTable(benchmark::State& state) {
  std::vector<CurveEntry> table(kCurveTableEntries);
  const int width = static_cast<int>(state.range(0));
  crt::srand(1337);
  std::int32_t t = 1000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeCurveTable(table.data(), width, t));
    benchmark::ClobberMemory();
    t += 16;
  }
  state.SetItemsProcessed(state.iterations() * width);
}
BENCHMARK(BM_CurveTable)->Arg(320)->Arg(1280)->Arg(1920)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
