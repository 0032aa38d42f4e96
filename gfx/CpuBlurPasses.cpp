#include "gfx/CpuBlurPasses.h"

#include <algorithm>
#include <atomic>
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
// multiple of 4; an element is a texel, or a row of a column chunk): each
// float is the centre times its weight, then for each distance the tap ahead
// and the tap behind, as the shader adds them. `in` has kHalo elements before
// and after the line.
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

// Two lines with their halos, ping-ponged through the passes.
struct BlurRounds::Line {
  explicit Line(size_t floats) : a(floats), b(floats) {}
  std::vector<float> a, b;
};

BlurRounds::BlurRounds(int width, int height, WorkerPool& pool)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pool_(pool) {
  const size_t rowFloats = static_cast<size_t>(width_ + 2 * kHalo) * 4;
  const size_t columnFloats = static_cast<size_t>(height_ + 2 * kHalo) * 4 * kColumnsPerChunk;
  for (int i = 0; i < pool_.Size(); ++i) lines_.push_back(std::make_unique<Line>(std::max(rowFloats, columnFloats)));
}

BlurRounds::~BlurRounds() = default;

// `passes` passes over the line already in line.a, the halo left to fill;
// the result where the returned pointer points.
static const float* BlurLine(std::vector<float>& a, std::vector<float>& b, int count, int stride, int passes) {
  float* from = a.data() + kHalo * stride;
  float* to = b.data() + kHalo * stride;
  for (int p = 0; p < passes; ++p) {
    FillHalo(from, count, stride);
    Pass(from, to, count, stride);
    std::swap(from, to);
  }
  return from;
}

void BlurRounds::Rows(const float* source, std::size_t sourcePitch, float* texels, int row0, int row1, int passes,
                      Line& line) {
  const size_t rowFloats = static_cast<size_t>(width_) * 4;
  for (int y = row0; y < row1; ++y) {
    std::memcpy(line.a.data() + kHalo * 4, source + y * sourcePitch, rowFloats * sizeof(float));
    const float* blurred = BlurLine(line.a, line.b, width_, 4, passes);
    std::memcpy(texels + y * rowFloats, blurred, rowFloats * sizeof(float));
  }
}

void BlurRounds::Columns(float* texels, int column0, int column1, int passes, Line& line) {
  // The chunk's columns as a line of rows, each row of the chunk one element.
  const int stride = (column1 - column0) * 4;
  const size_t bytes = static_cast<size_t>(stride) * sizeof(float);
  const size_t rowFloats = static_cast<size_t>(width_) * 4;
  float* first = texels + static_cast<size_t>(column0) * 4;
  for (int y = 0; y < height_; ++y) std::memcpy(line.a.data() + (kHalo + y) * stride, first + y * rowFloats, bytes);
  const float* blurred = BlurLine(line.a, line.b, height_, stride, passes);
  for (int y = 0; y < height_; ++y) std::memcpy(first + y * rowFloats, blurred + y * stride, bytes);
}

void BlurRounds::Run(const float* source, std::size_t sourcePitch, float* texels, int rounds) {
  if (width_ == 0 || height_ == 0 || rounds <= 0) return;
  const int passes = 2 * rounds;
  const int rowChunks = (height_ + kRowsPerChunk - 1) / kRowsPerChunk;
  const int columnChunks = (width_ + kColumnsPerChunk - 1) / kColumnsPerChunk;
  std::atomic<int> nextRows{0}, nextColumns{0};
  pool_.Run([&](int runner) {
    Line& line = *lines_[static_cast<size_t>(runner)];
    for (int c; (c = nextRows.fetch_add(1)) < rowChunks;)
      Rows(source, sourcePitch, texels, c * kRowsPerChunk, std::min(height_, (c + 1) * kRowsPerChunk), passes, line);
  });
  pool_.Run([&](int runner) {
    Line& line = *lines_[static_cast<size_t>(runner)];
    for (int c; (c = nextColumns.fetch_add(1)) < columnChunks;)
      Columns(texels, c * kColumnsPerChunk, std::min(width_, (c + 1) * kColumnsPerChunk), passes, line);
  });
}

void RunBlurRounds(std::vector<float>& texels, int width, int height, int rounds, int threads) {
  if (width <= 0 || height <= 0 || rounds <= 0) return;
  if (texels.size() != static_cast<size_t>(width) * height * 4) return;
  WorkerPool pool(std::clamp(threads, 1, kMaxBlurRunners));
  BlurRounds blur(width, height, pool);
  blur.Run(texels.data(), static_cast<size_t>(width) * 4, texels.data(), rounds);
}
