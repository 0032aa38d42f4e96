// The PNG writer's cost per 1280 x 720 frame, side by side in one run: the
// capture tool's encoder (libpng, light deflate) against a default-level
// encoder (stb_image_write, which the tool used before), on a real frame of
// the show (any PNG named by $TESSARY_PNG_FRAME, else a frame made here with
// the show's kind of content: dark, noisy, with bright strokes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tools/capture/PngFile.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

RgbImage Frame() {
  RgbImage image;
  if (const char* path = std::getenv("TESSARY_PNG_FRAME"); path != nullptr && ReadPng(path, image)) return image;
  image.width = 1280;
  image.height = 720;
  image.rgb.resize(size_t(1280) * 720 * 3);
  std::uint32_t seed = 12345;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const double stroke = std::exp(-std::pow((y - 360 - 200 * std::sin(x / 150.0)) / 30.0, 2));
      for (int c = 0; c < 3; ++c)
        image.rgb[(size_t(y) * 1280 + x) * 3 + c] =
            std::uint8_t(std::min(255.0, 20 + 200 * stroke * (c + 1) / 3 + (seed >> (24 + c)) % 24));
    }
  return image;
}

void BM_PngEncodeTool(benchmark::State& state) {
  const RgbImage image = Frame();
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    EncodePng(image, png);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = double(png.size());
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

void BM_PngEncodeStbDefault(benchmark::State& state) {
  const RgbImage image = Frame();
  std::vector<std::uint8_t> png;
  for (auto _ : state) {
    png.clear();
    stbi_write_png_to_func(Append, &png, image.width, image.height, 3, image.rgb.data(), image.width * 3);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = double(png.size());
}

// Interleaved, so both see the same load.
BENCHMARK(BM_PngEncodeTool)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PngEncodeStbDefault)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PngEncodeTool)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PngEncodeStbDefault)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
