#include "gfx/CpuBlurPasses.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/WorkerPool.h"

namespace {

// The shader's Gaussian (sigma 2 texels): the centre, then taps 1 to 4 on
// each side.
constexpr float kWeights[5] = {0.2270270f, 0.1945946f, 0.1216216f, 0.0540540f, 0.0162162f};
constexpr int kTaps = 5;
// Copies of the edge element on each side of a line: what the clamp sampler
// gives for the taps that fall outside.
constexpr int kHalo = kTaps - 1;
// Chunks of work that any runner takes next, so that a runner the system has
// paused holds the others up by one chunk only: rows, and columns (a column
// chunk's lines stay within the first cache levels).
constexpr int kRowsPerChunk = 4;
constexpr int kColumnsPerChunk = 8;

// Four floats at once; the compiler keeps each lane's arithmetic in order.
typedef float Lanes __attribute__((vector_size(16)));

inline Lanes Load(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// One pass along a line of `count` elements of `stride` floats each (a
// multiple of 4; in the filters made below an element holds one lane per
// unit impulse): each float is the centre times its weight, then for each
// distance the tap ahead and the tap behind, as the shader adds them. `in`
// has kHalo elements before and after the line.
void Pass(const float* in, float* out, int count, int stride) {
  const int floats = count * stride;
  for (int j = 0; j < floats; j += 4) {
    const float* c = in + j;
    Lanes s = Load(c) * kWeights[0];
    for (int i = 1; i < kTaps; ++i) {
      s += Load(c + i * stride) * kWeights[i];
      s += Load(c - i * stride) * kWeights[i];
    }
    Store(out + j, s);
  }
}

// The halo of a line from its first and last elements.
void FillHalo(float* line, int count, int stride) {
  const size_t bytes = static_cast<size_t>(stride) * sizeof(float);
  for (int k = 1; k <= kHalo; ++k) {
    std::memcpy(line - k * stride, line, bytes);
    std::memcpy(line + (count - 1 + k) * stride, line + (count - 1) * stride, bytes);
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

// The passes along one axis as one linear filter: output i is the sum over j
// of weights[offset[i] + j] x input[first[i] + j], j < length[i], the
// weights of all `passes` passes together (the edge repeats included), less
// those too small to matter.
struct BlurRounds::LineFilter {
  std::vector<int> first, length;
  std::vector<std::size_t> offset;
  std::vector<float> weights;
};

namespace {

// Weights below this (the filter's far tails) move no texel of values up to
// a thousand by a hundredth of a level.
constexpr float kNegligible = 1e-8f;

// The filter of `passes` passes along a line of `count` texels: the passes
// run over every unit impulse at once, one impulse per lane, so the weights
// come from the same taps and edge rule as the texels would.
void MakeLineFilter(int count, int passes, BlurRounds::LineFilter& filter) {
  const int stride = (count + 3) / 4 * 4;  // lanes per element, whole vectors
  std::vector<float> a(static_cast<size_t>(count + 2 * kHalo) * stride, 0.0f), b(a.size(), 0.0f);
  float* from = a.data() + kHalo * stride;
  float* to = b.data() + kHalo * stride;
  for (int k = 0; k < count; ++k) from[static_cast<size_t>(k) * stride + k] = 1.0f;
  for (int p = 0; p < passes; ++p) {
    FillHalo(from, count, stride);
    Pass(from, to, count, stride);
    std::swap(from, to);
  }
  // Element i, lane k: the weight of input k in output i.
  filter.first.assign(static_cast<size_t>(count), 0);
  filter.length.assign(static_cast<size_t>(count), 0);
  filter.offset.assign(static_cast<size_t>(count), 0);
  filter.weights.clear();
  for (int i = 0; i < count; ++i) {
    const float* row = from + static_cast<size_t>(i) * stride;
    int lo = 0, hi = count - 1;
    while (lo < hi && std::fabs(row[lo]) < kNegligible) ++lo;
    while (hi > lo && std::fabs(row[hi]) < kNegligible) --hi;
    filter.first[static_cast<size_t>(i)] = lo;
    filter.length[static_cast<size_t>(i)] = hi - lo + 1;
    filter.offset[static_cast<size_t>(i)] = filter.weights.size();
    filter.weights.insert(filter.weights.end(), row + lo, row + hi + 1);
  }
}

}  // namespace

BlurRounds::BlurRounds(int width, int height, int rounds, WorkerPool& pool)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rounds_(std::max(rounds, 0)),
      pool_(pool),
      alongRows_(std::make_unique<LineFilter>()),
      alongColumns_(std::make_unique<LineFilter>()),
      between_(static_cast<size_t>(width_) * height_ * 4) {
  if (width_ == 0 || height_ == 0 || rounds_ == 0) return;
  MakeLineFilter(width_, 2 * rounds_, *alongRows_);
  MakeLineFilter(height_, 2 * rounds_, *alongColumns_);
}

BlurRounds::~BlurRounds() = default;

void BlurRounds::Rows(const float* source, std::size_t sourcePitch, int row0, int row1) {
  const LineFilter& f = *alongRows_;
  for (int y = row0; y < row1; ++y) {
    const float* in = source + y * sourcePitch;
    float* out = between_.data() + static_cast<size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x) {
      const float* w = f.weights.data() + f.offset[static_cast<size_t>(x)];
      const float* tap = in + static_cast<size_t>(f.first[static_cast<size_t>(x)]) * 4;
      Lanes s = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int j = 0, n = f.length[static_cast<size_t>(x)]; j < n; ++j) s += Load(tap + j * 4) * w[j];
      Store(out + x * 4, s);
    }
  }
}

void BlurRounds::Columns(float* texels, int column0, int column1) {
  const LineFilter& f = *alongColumns_;
  const size_t rowFloats = static_cast<size_t>(width_) * 4;
  const int lanes = (column1 - column0) * 4;  // a multiple of 4, at most kColumnsPerChunk x 4
  for (int y = 0; y < height_; ++y) {
    const float* w = f.weights.data() + f.offset[static_cast<size_t>(y)];
    const float* in = between_.data() + static_cast<size_t>(f.first[static_cast<size_t>(y)]) * rowFloats +
                      static_cast<size_t>(column0) * 4;
    Lanes s[kColumnsPerChunk] = {};
    for (int j = 0, n = f.length[static_cast<size_t>(y)]; j < n; ++j, in += rowFloats)
      for (int v = 0; v < lanes / 4; ++v) s[v] += Load(in + v * 4) * w[j];
    float* out = texels + static_cast<size_t>(y) * rowFloats + static_cast<size_t>(column0) * 4;
    for (int v = 0; v < lanes / 4; ++v) Store(out + v * 4, s[v]);
  }
}

void BlurRounds::Run(const float* source, std::size_t sourcePitch, float* texels) {
  if (width_ == 0 || height_ == 0 || rounds_ == 0) return;
  const int rowChunks = (height_ + kRowsPerChunk - 1) / kRowsPerChunk;
  const int columnChunks = (width_ + kColumnsPerChunk - 1) / kColumnsPerChunk;
  std::atomic<int> nextRows{0}, nextColumns{0};
  pool_.Run([&](int) {
    for (int c; (c = nextRows.fetch_add(1)) < rowChunks;)
      Rows(source, sourcePitch, c * kRowsPerChunk, std::min(height_, (c + 1) * kRowsPerChunk));
  });
  pool_.Run([&](int) {
    for (int c; (c = nextColumns.fetch_add(1)) < columnChunks;)
      Columns(texels, c * kColumnsPerChunk, std::min(width_, (c + 1) * kColumnsPerChunk));
  });
}

void RunBlurRounds(std::vector<float>& texels, int width, int height, int rounds, int threads) {
  if (width <= 0 || height <= 0 || rounds <= 0) return;
  if (texels.size() != static_cast<size_t>(width) * height * 4) return;
  WorkerPool pool(std::clamp(threads, 1, kMaxBlurRunners));
  BlurRounds blur(width, height, rounds, pool);
  blur.Run(texels.data(), static_cast<size_t>(width) * 4, texels.data());
}
