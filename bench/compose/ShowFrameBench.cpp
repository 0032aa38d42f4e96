// The composition path on the headless device (llvmpipe in CI): the 67 quads
// of the blur composite and a whole overlay frame, each finished by reading
// the back buffer back (which waits for the GPU); BM_ReadBack alone gives the
// share of that wait so it can be subtracted.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <map>
#include <memory>
#include <utility>

#include "app/KeyState.h"
#include "base/Timer.h"
#include "demo/DemoGraphics.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/RenderTexture.h"
#include "fx/Sprite.h"
#include "platform/win32/Clock.h"
#include "tools/capture/BackBufferReader.h"
#include "support/HeadlessWindow.h"

namespace {

struct Show {
  ~Show() { demo.Shutdown(); }
  Timer timer;
  KeyState keys;
  HeadlessWindow headless;
  DemoGraphics demo;
  bool ok = false;
};

// One show per size, started once and kept for the whole run; shut down by
// main before the process's own teardown begins.
std::map<std::pair<int, int>, std::unique_ptr<Show>> shows;

Show& ShowAt(int width, int height) {
  auto& slot = shows[{width, height}];
  if (!slot) {
    // The show opens data/ below the folder the tests run in, as in the tests.
    static const bool inSource = chdir(TESSARY_SOURCE_DIR) == 0;
    platform::SetVirtualClockMicroseconds(0);
    slot = std::make_unique<Show>();
    slot->timer.Initialize();
    HWND window = slot->headless.Create(width, height);
    slot->ok = inSource && slot->demo.Initialize(width, height, false, false, window, &slot->timer, &slot->keys);
  }
  return *slot;
}

void Finish(Show& show) {
  RgbImage image;
  GraphicsDevice* device = show.demo.graphicsDevice;
  ReadBackBuffer(device->swapChain, device->device, device->context, image);
  benchmark::DoNotOptimize(image.rgb.data());
}

void BM_BlurComposite(benchmark::State& state) {
  Show& show = ShowAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!show.ok) {
    state.SkipWithError("start-up failed");
    return;
  }
  show.timer.elapsedMs = 20000;
  for (auto _ : state) {
    show.demo.BlurComposite();
    Finish(show);
  }
}
BENCHMARK(BM_BlurComposite)->Args({320, 180})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_OverlayFrame(benchmark::State& state) {
  Show& show = ShowAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!show.ok) {
    state.SkipWithError("start-up failed");
    return;
  }
  for (auto _ : state) {
    show.timer.elapsedMs = 132000;  // flash, greetings: the busiest overlay frame
    show.demo.Frame();
    Finish(show);
  }
}
BENCHMARK(BM_OverlayFrame)->Args({320, 180})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_ReadBack(benchmark::State& state) {
  Show& show = ShowAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!show.ok) {
    state.SkipWithError("start-up failed");
    return;
  }
  for (auto _ : state) Finish(show);
}
BENCHMARK(BM_ReadBack)->Args({320, 180})->Args({1280, 720})->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 64 ping-pong passes between the two quarter targets alone, by mode and with
// or without the clears: what one pass costs when each samples the last.
void BM_QuarterPass(benchmark::State& state) {
  Show& show = ShowAt(320, 180);
  const int mode = static_cast<int>(state.range(0));
  ID3D11DeviceContext* context = show.demo.graphicsDevice->context;
  for (auto _ : state) {
    for (int i = 0; i < 64; ++i) {
      RenderTexture* target = (i & 1) ? show.demo.glowTexture1 : show.demo.glowTexture2;
      RenderTexture* source = (i & 1) ? show.demo.glowTexture2 : show.demo.glowTexture1;
      target->Bind(context, show.demo.graphicsDevice->depthStencilView);
      if (state.range(1)) {
        const FLOAT black[4] = {0, 0, 0, 1};
        target->Clear(context, show.demo.graphicsDevice->depthStencilView, black);
      }
      show.demo.glowDownSprite->texture = source->shaderResourceView;
      show.demo.glowDownSprite->textured = true;
      show.demo.glowDownSprite->Render(mode);
    }
    Finish(show);
  }
}
BENCHMARK(BM_QuarterPass)->Args({0, 0})->Args({9, 0})->Args({9, 1})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  shows.clear();
  benchmark::Shutdown();
  return 0;
}
