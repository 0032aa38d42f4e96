// How long the soundtrack takes to make (the build runs it; target: under
// 30 s for the whole file), stage by stage.
#include <benchmark/benchmark.h>

#include "tools/assetgen/music/Mp3Decoder.h"
#include "tools/assetgen/music/Mp3Encoder.h"
#include "tools/assetgen/music/MusicFile.h"
#include "tools/assetgen/music/Soundtrack.h"

namespace {

void BM_MixSoundtrack(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(music::MixSoundtrack());
}
BENCHMARK(BM_MixSoundtrack)->Unit(benchmark::kSecond)->Iterations(1);

void BM_MasterSoundtrack(benchmark::State& state) {
  const music::StereoBuffer mix = music::MixSoundtrack();
  for (auto _ : state) benchmark::DoNotOptimize(music::MasterSoundtrack(mix, music::kCeilingDb));
}
BENCHMARK(BM_MasterSoundtrack)->Unit(benchmark::kSecond)->Iterations(1);

void BM_EncodeAndDecode(benchmark::State& state) {
  const music::Soundtrack track = music::RenderSoundtrack();
  std::string error;
  for (auto _ : state) {
    std::vector<uint8_t> mp3 = music::EncodeMp3(track.pcm, error);
    music::DecodedMp3 decoded;
    benchmark::DoNotOptimize(music::DecodeMp3(mp3, decoded, error));
  }
}
BENCHMARK(BM_EncodeAndDecode)->Unit(benchmark::kSecond)->Iterations(1);

// The whole of what `assetgen --only music` does but the file write.
void BM_BuildMusicFile(benchmark::State& state) {
  std::string error;
  for (auto _ : state) {
    music::MusicFile file;
    benchmark::DoNotOptimize(music::BuildMusicFile(file, error));
  }
}
BENCHMARK(BM_BuildMusicFile)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
