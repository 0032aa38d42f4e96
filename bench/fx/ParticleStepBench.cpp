// One simulation step plus vertex fill of the 100 000-particle box system, in
// its two phases (bounce box with gravity; one attractor without either),
// against the memory floor: a plain copy of the bytes the step must touch
// (the particle array and the vertex array), measured in the same run.
//
// Counters: ms_per_frame, ns_per_particle, floor_ms (median copy of the same
// bytes), x_floor (step time / copy time), MB_touched.
//
// BM_BoxPhaseWithUpload adds what the frame does next on the CPU: the 3.6 MB
// write-discard upload of the vertices into the dynamic vertex buffer of a
// headless device (its floor adds a copy of those bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "fx/ParticleEmitter.h"
#include "fx/ParticleStep.h"
#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "platform/crt/Rand.h"
#include "platform/d3d11/D3D11.h"
#include "support/HeadlessDevice.h"

namespace {

constexpr float kFrameMs = 16.0f;

struct BoxSystem {
  ParticleSettings settings = ParticleSettings::LoadPreset(0);
  std::vector<Particle> particles;
  std::vector<BillboardVertex> vertices;
  std::vector<std::uint32_t> bounces;
  float seconds = 82.0f;

  explicit BoxSystem(bool attractorPhase)
      : particles(settings.particleCount), vertices(settings.particleCount),
        bounces(BounceCapacity(settings.particleCount)) {
    crt::srand(12345);
    for (Particle& p : particles) EmitParticle(settings, p);
    crt::srand(1337);
    // Settle into the phase's steady state (particles resting on the floor,
    // rebirths spread out) before anything is timed.
    for (int frame = 0; frame < 600; ++frame) Frame();
    if (attractorPhase) {
      settings.boxEnabled = false;
      settings.gravityEnabled = false;
      settings.attractorAEnabled = true;
      settings.attractorBEnabled = false;
      for (int frame = 0; frame < 300; ++frame) Frame();
    }
  }

  // What section 5 does to the settings each frame, then the step itself.
  void Frame() {
    const float ts = seconds;
    settings.emitterPosition = D3DXVECTOR3(4 * std::sin(0.6f * ts) + 4 * std::sin(0.33f * ts),
                                           3 * std::sin(1.2f * ts) + 3 * std::sin(0.66f * ts),
                                           3 * std::sin(0.76f * ts) + 3 * std::sin(0.83f * ts));
    settings.attractorAPosition = D3DXVECTOR3(5 * std::sin(1.11f * ts), 5 * std::sin(ts), 5 * std::sin(1.22f * ts));
    StepParticles(settings, kFrameMs, particles.data(), static_cast<int>(particles.size()), vertices.data(),
                  bounces.data());
    seconds += kFrameMs / 1000.0f;
  }

  std::size_t TouchedBytes() const {
    return particles.size() * sizeof(Particle) + vertices.size() * sizeof(BillboardVertex);
  }
};

// Median time of a plain copy of `bytes` bytes, in seconds.
double CopyFloorSeconds(std::size_t bytes) {
  std::vector<unsigned char> from(bytes, 1), to(bytes, 0);
  std::vector<double> runs;
  for (int rep = 0; rep < 200; ++rep) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    from[rep % bytes] ^= to[(rep * 7) % bytes];
  }
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2];
}

// A headless device and a dynamic vertex buffer for the vertices.
struct UploadTarget : HeadlessDevice {
  ID3D11Buffer* buffer = nullptr;

  explicit UploadTarget(const BoxSystem& system) {
    if (!ok()) return;
    CreateVertexBuffer(device, system.vertices.data(), system.vertices.size() * sizeof(BillboardVertex), true,
                       &buffer);
  }
  ~UploadTarget() { ReleaseAndClear(buffer); }
};

void RunPhase(benchmark::State& state, bool attractorPhase, bool upload = false) {
  BoxSystem system(attractorPhase);
  std::size_t bytes = system.TouchedBytes();
  std::unique_ptr<UploadTarget> gpu;
  if (upload) {
    gpu = std::make_unique<UploadTarget>(system);
    if (!gpu->buffer) {
      state.SkipWithError("no headless device");
      return;
    }
    bytes += system.vertices.size() * sizeof(BillboardVertex);
  }
  const double floor = CopyFloorSeconds(bytes);
  double stepSeconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    system.Frame();
    if (gpu) {
      UploadDiscard(gpu->context, gpu->buffer, system.vertices.data(), system.vertices.size() * sizeof(BillboardVertex));
    }
    benchmark::DoNotOptimize(system.vertices.data());
    benchmark::ClobberMemory();
    stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double perFrame = stepSeconds / frames;
  state.counters["ms_per_frame"] = perFrame * 1e3;
  state.counters["ns_per_particle"] = perFrame * 1e9 / static_cast<double>(system.particles.size());
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = perFrame / floor;
  state.counters["MB_touched"] = static_cast<double>(bytes) / 1e6;
}

void BM_BoxPhase(benchmark::State& state) { RunPhase(state, false); }
void BM_AttractorPhase(benchmark::State& state) { RunPhase(state, true); }
void BM_BoxPhaseWithUpload(benchmark::State& state) { RunPhase(state, false, true); }

void BM_CopyFloor(benchmark::State& state) {
  const std::size_t bytes = BoxSystem(false).TouchedBytes();
  std::vector<unsigned char> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_BoxPhase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AttractorPhase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoxPhaseWithUpload)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
