#include "gfx/CpuBlurPasses.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "gfx/ReleaseAndClear.h"
#include "gfx/RenderTexture.h"

namespace {

// The shader's Gaussian (sigma 2 texels): the centre, then taps 1 to 4 on
// each side.
constexpr float kWeights[5] = {0.2270270f, 0.1945946f, 0.1216216f, 0.0540540f, 0.0162162f};
constexpr int kTaps = 5;
// More workers than this only wait for each other at the hand-offs.
constexpr int kMaxThreads = 8;
// Chunks of work: rows for the horizontal passes, columns for the vertical.
constexpr int kRowsPerChunk = 8;
constexpr int kColumnsPerChunk = 32;

// One output texel: the centre times its weight, then for each distance the
// tap ahead and the tap behind, as the shader adds them.
inline void BlurTexel(const float* centre, const float* const ahead[kTaps], const float* const behind[kTaps],
                      float* out) {
  float s[4];
  for (int c = 0; c < 4; ++c) s[c] = centre[c] * kWeights[0];
  for (int i = 1; i < kTaps; ++i) {
    for (int c = 0; c < 4; ++c) s[c] += ahead[i][c] * kWeights[i];
    for (int c = 0; c < 4; ++c) s[c] += behind[i][c] * kWeights[i];
  }
  for (int c = 0; c < 4; ++c) out[c] = s[c];
}

// Rows [row0, row1) of `src` blurred along x into `dst`.
void HorizontalPass(const float* src, float* dst, int width, int row0, int row1) {
  for (int y = row0; y < row1; ++y) {
    const float* row = src + static_cast<size_t>(y) * width * 4;
    float* out = dst + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const float* ahead[kTaps];
      const float* behind[kTaps];
      for (int i = 1; i < kTaps; ++i) {
        ahead[i] = row + std::min(x + i, width - 1) * 4;
        behind[i] = row + std::max(x - i, 0) * 4;
      }
      BlurTexel(row + x * 4, ahead, behind, out + x * 4);
    }
  }
}

// Columns [col0, col1) of `src` blurred along y into `dst`.
void VerticalPass(const float* src, float* dst, int width, int height, int col0, int col1) {
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const float* aheadRows[kTaps];
    const float* behindRows[kTaps];
    for (int i = 1; i < kTaps; ++i) {
      aheadRows[i] = src + std::min(y + i, height - 1) * stride;
      behindRows[i] = src + std::max(y - i, 0) * stride;
    }
    const float* row = src + y * stride;
    float* out = dst + y * stride;
    for (int x = col0; x < col1; ++x) {
      const float* ahead[kTaps];
      const float* behind[kTaps];
      for (int i = 1; i < kTaps; ++i) {
        ahead[i] = aheadRows[i] + x * 4;
        behind[i] = behindRows[i] + x * 4;
      }
      BlurTexel(row + x * 4, ahead, behind, out + x * 4);
    }
  }
}

std::string Lower(const char* text) {
  std::string out = text != nullptr ? text : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

BlurPassDevice BlurPassDeviceFromEnvironment() {
  const char* value = std::getenv("TESSARY_BLUR_PASSES");
  if (value == nullptr || value[0] == '\0') return BlurPassDevice::Auto;
  if (std::strcmp(value, "gpu") == 0) return BlurPassDevice::Gpu;
  if (std::strcmp(value, "cpu") == 0) return BlurPassDevice::Cpu;
  static bool reported = false;
  if (!reported) {
    std::fprintf(stderr, "TESSARY_BLUR_PASSES: '%s' is neither gpu nor cpu; the device decides\n", value);
    reported = true;
  }
  return BlurPassDevice::Auto;
}

bool IsSoftwareAdapter(const char* description) {
  const std::string text = Lower(description);
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "lavapipe", "swiftshader", "warp"})
    if (text.find(name) != std::string::npos) return true;
  return false;
}

bool BlurPassesOnCpu(BlurPassDevice choice, const char* adapterDescription) {
  if (choice == BlurPassDevice::Auto) return IsSoftwareAdapter(adapterDescription);
  return choice == BlurPassDevice::Cpu;
}

void RunBlurRounds(std::vector<float>& texels, int width, int height, int rounds, int threads) {
  if (width <= 0 || height <= 0 || rounds <= 0) return;
  if (texels.size() != static_cast<size_t>(width) * height * 4) return;
  const int workers = std::clamp(threads, 1, std::min({kMaxThreads, width, height}));
  std::vector<float> scratch(texels.size());
  float* a = texels.data();
  float* b = scratch.data();
  // Work is handed out in small chunks that any worker takes next, so that
  // a worker the system has paused holds up a hand-off by one chunk only.
  const int rowChunks = (height + kRowsPerChunk - 1) / kRowsPerChunk;
  const int columnChunks = (width + kColumnsPerChunk - 1) / kColumnsPerChunk;
  std::vector<std::atomic<int>> taken(static_cast<size_t>(rounds) * 2);
  for (std::atomic<int>& t : taken) t.store(0, std::memory_order_relaxed);
  std::barrier sync(workers);
  auto work = [&] {
    for (int r = 0; r < rounds; ++r) {
      // Rows need no one else's rows within a horizontal pair, columns none
      // else's columns within a vertical pair: hand-offs only between pairs.
      for (int c; (c = taken[2 * r].fetch_add(1)) < rowChunks;) {
        const int row0 = c * kRowsPerChunk, row1 = std::min(height, row0 + kRowsPerChunk);
        HorizontalPass(a, b, width, row0, row1);
        HorizontalPass(b, a, width, row0, row1);
      }
      sync.arrive_and_wait();
      for (int c; (c = taken[2 * r + 1].fetch_add(1)) < columnChunks;) {
        const int col0 = c * kColumnsPerChunk, col1 = std::min(width, col0 + kColumnsPerChunk);
        VerticalPass(a, b, width, height, col0, col1);
        VerticalPass(b, a, width, height, col0, col1);
      }
      sync.arrive_and_wait();
    }
  };
  std::vector<std::jthread> pool;
  pool.reserve(static_cast<size_t>(workers - 1));
  for (int i = 1; i < workers; ++i) pool.emplace_back(work);
  work();
}

bool ReadRenderTexels(ID3D11Device* device, ID3D11DeviceContext* context, const RenderTexture& texture,
                      std::vector<float>& texels) {
  texels.clear();
  D3D11_TEXTURE2D_DESC desc{};
  texture.texture->GetDesc(&desc);
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  ID3D11Texture2D* staging = nullptr;
  if (FAILED(device->CreateTexture2D(&desc, nullptr, &staging))) return false;
  context->CopyResource(staging, texture.texture);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
    ReleaseAndClear(staging);
    return false;
  }
  const size_t rowFloats = static_cast<size_t>(texture.width) * 4;
  texels.resize(rowFloats * texture.height);
  for (int y = 0; y < texture.height; ++y)
    std::memcpy(texels.data() + y * rowFloats, static_cast<const char*>(mapped.pData) + y * mapped.RowPitch,
                rowFloats * sizeof(float));
  context->Unmap(staging, 0);
  ReleaseAndClear(staging);
  return true;
}

void WriteRenderTexels(ID3D11DeviceContext* context, const RenderTexture& texture, const std::vector<float>& texels) {
  if (texels.size() != static_cast<size_t>(texture.width) * texture.height * 4) return;
  context->UpdateSubresource(texture.texture, 0, nullptr, texels.data(),
                             static_cast<UINT>(texture.width * 4 * sizeof(float)), 0);
}
