// Start-up cost of the pictures: reading and decoding every picture in data/
// with its mip chain (the part of texture loading before the device). Run from
// the repository root after the content is generated.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3dx/PictureDecode.h"

namespace {

std::vector<std::wstring> PictureNames() {
  std::vector<std::wstring> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("data", ec)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".png" || ext == ".jpg" || ext == ".dds" || ext == ".bmp" || ext == ".tga")
      names.push_back(L"data\\" + entry.path().filename().wstring());
  }
  return names;
}

void BM_DecodeAllPictures(benchmark::State& state) {
  const std::vector<std::wstring> names = PictureNames();
  if (names.empty()) {
    state.SkipWithError("no pictures in data/ (generate the content first)");
    return;
  }
  for (auto _ : state) {
    for (const std::wstring& name : names) {
      dds::DdsImage image;
      if (!d3dx::LoadPictureFile(name.c_str(), image, nullptr)) {
        state.SkipWithError("a picture did not decode");
        return;
      }
      benchmark::DoNotOptimize(image.levels.data());
    }
  }
  state.counters["pictures"] = static_cast<double>(names.size());
}
BENCHMARK(BM_DecodeAllPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
