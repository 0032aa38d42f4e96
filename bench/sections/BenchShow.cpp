/*
 * Drives the show off screen in fixed clock steps and makes the caller wait for its frames. The
 * constructor prepares folder, clock, timer, window and demo in that order, and ok must be checked
 * before anything else is called. Step and JumpTo share clockUs, but only Step passes it on to the
 * virtual clock. Finish and ReadBack then read the frame that Step left in the back buffer.
 */
#include "bench/sections/BenchShow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/AllocatorPolicy.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/ReleaseAndClear.h"
#include "platform/win32/Clock.h"
#include "tools/capture/BackBufferReader.h"

namespace {

namespace fs = std::filesystem;

bool RealContentPresent() {
  for (const char* file : {"alien.c4e", "balls.c4e", "jupiter.c4e", "blob.c4e", "greeble.c4e", "mengerL1.c4o"}) {
    if (!fs::exists(fs::path("data") / file)) return false;
  }
  return true;
}

}  // namespace

bool ParseBenchSize(const char* program, const char* value, int& width, int& height) {
  if (std::sscanf(value, "%dx%d", &width, &height) == 2 && width >= 16 && height >= 16 && width <= 7680 &&
      height <= 4320)
    return true;
  std::fprintf(stderr, "%s: --size wants WIDTHxHEIGHT (16x16 to 7680x4320), not '%s'\n", program, value);
  return false;
}

BenchShow::BenchShow(int widthIn, int heightIn) : width(widthIn), height(heightIn) {
  // As the programs that play the show do.
  base::UseShowAllocatorPolicy();
  // The content check uses relative paths, so the directory is changed first.
  fs::current_path(TESSARY_SOURCE_DIR);
  realContent = RealContentPresent();
  if (!realContent) folder = std::make_unique<ShowFolder>("bench");
  platform::SetVirtualClockMicroseconds(0);
  timer.Initialize();
  HWND window = headless.Create(width, height);
  // The demo is given pointers to timer and keys, which are members, so this object must stay
  // where it is.
  ok = window != nullptr && demo.Initialize(width, height, false, false, window, &timer, &keys);
  std::fprintf(stderr, "bench: %s content at %dx%d\n", realContent ? "generated" : "small test", width, height);
}

BenchShow::~BenchShow() {
  // The textures come from the demo's device, so they are released before it shuts down.
  ReleaseAndClear(staging);
  ReleaseAndClear(backBuffer);
  demo.Shutdown();
  headless.Destroy();
  platform::DisableVirtualClock();
}

void BenchShow::Step() {
  clockUs += kStepUs;
  platform::SetVirtualClockMicroseconds(clockUs);
  timer.Frame();
  demo.Frame();
}

// JumpTo(1000) sets 966 667, and the next step adds 33 333 to reach 1 000 000. The maximum keeps
// the clock from moving backwards.
void BenchShow::JumpTo(std::int64_t ms) { clockUs = std::max(clockUs, ms * 1000 - kStepUs); }

void BenchShow::ReadBack() {
  RgbImage image;
  ReadBackBuffer(demo.graphicsDevice->swapChain, demo.graphicsDevice->device, demo.graphicsDevice->context, image);
  volatile std::uint8_t sink = image.rgb.empty() ? 0 : image.rgb[0];
  (void)sink;
}

void BenchShow::Finish() {
  // One staging copy of the back buffer kept for the run: the wait for the
  // frame, not the making of a frame-sized picture, is what is timed.
  ID3D11DeviceContext* context = demo.graphicsDevice->context;
  if (backBuffer == nullptr) {
    D3D11_TEXTURE2D_DESC desc{};
    if (!BackBufferStaging(demo.graphicsDevice->swapChain, backBuffer, desc) ||
        FAILED(demo.graphicsDevice->device->CreateTexture2D(&desc, nullptr, &staging)))
      return;
  }
  if (staging == nullptr) return;
  context->CopyResource(staging, backBuffer);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // CopyResource only queues the copy; Map without the do-not-wait flag blocks until it is done.
  if (FAILED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) return;
  volatile std::uint8_t sink = *static_cast<const std::uint8_t*>(mapped.pData);
  (void)sink;
  context->Unmap(staging, 0);
}
