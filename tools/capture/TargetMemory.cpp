/*
 * Adds up the bytes of the render targets for a given size and compares the sum with a fixed
 * budget, so the refusal and the figures in its message come from the same calculation.
 */
#include "tools/capture/TargetMemory.h"

#include <cstdio>

#include "demo/RenderTextureSizes.h"

namespace {

constexpr std::uint64_t kRenderTextureBytesPerPixel = 16;  // R32G32B32A32_FLOAT
constexpr std::uint64_t kBackBufferBytesPerPixel = 4;      // R8G8B8A8_UNORM
constexpr std::uint64_t kDepthBytesPerPixel = 4;           // D24_UNORM_S8_UINT

double GiB(std::uint64_t bytes) { return static_cast<double>(bytes) / double(std::uint64_t(1) << 30); }

}  // namespace

std::uint64_t RenderTargetBytes(int width, int height) {
  std::uint64_t bytes = 0;
  for (const TargetSize& t : RenderTextureSizes(width, height))
    bytes += std::uint64_t(t.width) * std::uint64_t(t.height) * kRenderTextureBytesPerPixel;
  // Back and depth buffer together take 8 bytes a pixel, 16,588,800 at 1920 x 1080. The sides are
  // widened before multiplying, so the product is not limited to int.
  return bytes + std::uint64_t(width) * std::uint64_t(height) * (kBackBufferBytesPerPixel + kDepthBytesPerPixel);
}

bool RenderTargetsFit(int width, int height, std::string& error) {
  const std::uint64_t need = RenderTargetBytes(width, height);
  if (need <= kRenderTargetBudgetBytes) return true;
  char text[200];
  std::snprintf(text, sizeof text, "%d x %d needs %.2f GiB of render targets; the limit is %.2f GiB (3840 x 2160 needs %.2f GiB)",
                width, height, GiB(need), GiB(kRenderTargetBudgetBytes), GiB(RenderTargetBytes(3840, 2160)));
  error = text;
  return false;
}
