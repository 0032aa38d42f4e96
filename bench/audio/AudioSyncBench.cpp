// How closely the live show follows the music over 20 s of play, on a private
// PulseAudio null sink: every 10 ms the show time is compared with the music
// position the server has consumed by then (from the sink's monitor,
// recorded on the host clock, followed through the decoded track so that a
// stalled stream's silence counts as no music consumed). Prints the offset's median and worst, the
// clock's largest slew over one-second windows, and its largest step between
// two readings. Positive offsets: the show is behind the sound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/Timer.h"
#include "platform/bass/Bass.h"
#include "platform/win32/Clock.h"
#include "support/PrivatePulse.h"
#include "tools/assetgen/music/Mp3Decoder.h"

namespace {

constexpr std::int64_t kPlayUs = 20'000'000;
constexpr std::int64_t kReadEveryUs = 10'000;

struct Reading {
  double hostUs;
  double showUs;
};

// The whole track through libmpg123 (as SDL_mixer decodes it), left channel,
// lined up with SDL_mixer's own first frames.
bool DecodeWholeTrack(const audio_test::MusicStart& start, std::vector<std::int16_t>& left, std::string& error) {
  const std::filesystem::path path = "data/music.mp3";
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    if (file != nullptr) std::fclose(file);
    error = "cannot read data/music.mp3";
    return false;
  }
  std::fclose(file);
  music::DecodedMp3 decoded;
  if (!music::DecodeMp3(bytes, decoded, error)) return false;
  std::vector<std::int16_t> all;
  for (float x : decoded.pcm.left)
    all.push_back(static_cast<std::int16_t>(std::clamp(std::lround(x * 32768.0f), -32768L, 32767L)));
  double best = 0.0;
  std::int64_t lag = 0;
  for (std::int64_t l = -2048; l <= 2048; ++l) {
    const double m = audio_test::Match(all, start.onset + l, start.left, start.onset, 2048);
    if (m > best) best = m, lag = l;
  }
  if (best < 0.99) {
    error = "the decoded track does not line up with SDL_mixer's";
    return false;
  }
  left.assign(all.begin() + std::max<std::int64_t>(0, lag), all.end());
  return true;
}

// Music frame consumed at each frame of the recording from `first` on,
// following the recording through the silence a stalled stream leaves.
std::vector<std::int64_t> MusicPositions(const std::vector<std::int16_t>& recorded, std::int64_t first,
                                         const std::vector<std::int16_t>& reference) {
  std::vector<std::int64_t> positions;
  std::int64_t p = 0;
  for (std::int64_t k = first; k < static_cast<std::int64_t>(recorded.size()); ++k) {
    const int r = recorded[static_cast<std::size_t>(k)];
    const int f = p < static_cast<std::int64_t>(reference.size()) ? reference[static_cast<std::size_t>(p)] : 0;
    if (std::abs(r - f) <= 2) {
      ++p;
    } else if (std::abs(r) > 2) {
      // Lost the thread: find where the recording goes on in the music.
      for (std::int64_t q = p; q < p + 8192 && q < static_cast<std::int64_t>(reference.size()); ++q) {
        if (audio_test::Match(recorded, k, reference, q, 256) > 0.999) {
          p = q + 1;
          break;
        }
      }
    }
    positions.push_back(p);
  }
  return positions;
}

void BM_LiveSyncOverTwentySeconds(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    audio_test::MusicStart music;
    if (!std::filesystem::exists("data/music.mp3") || !audio_test::DecodeMusicStart("data/music.mp3", music, error)) {
      state.SkipWithError(("data/music.mp3: " + error).c_str());
      return;
    }
    audio_test::PrivatePulse pulse;
    if (!pulse.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    pulse.UseForThisProcess();
    audio_test::MonitorRecorder recorder;
    if (!recorder.Start(pulse.Server(), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::int64_t fromFrame = recorder.FramesSoFar();
    BASS_Init(-1, 44100, 0, nullptr, nullptr);
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, L"data\\music.mp3", 0, 0, BASS_UNICODE);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!BASS_ChannelPlay(stream, FALSE)) {
      BASS_Free();
      state.SkipWithError("the music did not start");
      return;
    }
    Timer timer;
    timer.Initialize();
    std::vector<Reading> readings;
    const std::int64_t start = platform::MonotonicMicroseconds();
    for (std::int64_t now = start; now - start < kPlayUs; now = platform::MonotonicMicroseconds()) {
      timer.Frame();
      // The counter itself, to the microsecond (elapsedMs is its millisecond).
      LARGE_INTEGER counter{};
      QueryPerformanceCounter(&counter);
      readings.push_back({static_cast<double>(now), static_cast<double>(counter.QuadPart) / 10.0});
      std::this_thread::sleep_for(std::chrono::microseconds(kReadEveryUs));
    }
    const double counterAtZeroUs = static_cast<double>(timer.startTime) * 1000.0;
    BASS_Free();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    recorder.Stop();

    const std::vector<std::int16_t> recorded = recorder.Left();
    const std::int64_t onset = audio_test::FindOnset(recorded, fromFrame);
    if (onset < 0) {
      state.SkipWithError("no music in the recording");
      return;
    }
    std::vector<std::int16_t> reference;
    if (!DecodeWholeTrack(music, reference, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const std::int64_t first = onset - music.onset;
    const std::vector<std::int64_t> positions = MusicPositions(recorded, first, reference);
    const double frameZeroUs = recorder.FrameZeroMicroseconds();
    std::vector<double> offsetsMs;
    double worstMs = 0.0;
    double largestJumpMs = 0.0;  // the show moving on faster than the host between two readings
    double largestHoldMs = 0.0;  // or slower (a hold for a stalled sound)
    for (std::size_t i = 0; i < readings.size(); ++i) {
      const double showUs = readings[i].showUs - counterAtZeroUs;
      const std::int64_t k =
          static_cast<std::int64_t>((readings[i].hostUs - frameZeroUs) * audio_test::kRate / 1e6) - first;
      if (showUs <= 0.0 || k < 0 || k >= static_cast<std::int64_t>(positions.size())) continue;
      const double consumedUs = static_cast<double>(positions[static_cast<std::size_t>(k)]) * 1e6 / audio_test::kRate;
      const double offsetMs = (consumedUs - showUs) / 1000.0;
      offsetsMs.push_back(offsetMs);
      if (std::getenv("TESSARY_BENCH_TRACE") != nullptr) std::printf("%.1f %.2f\n", showUs / 1000.0, offsetMs);
      worstMs = std::fabs(offsetMs) > std::fabs(worstMs) ? offsetMs : worstMs;
      if (i > 0) {
        const double step = (readings[i].showUs - readings[i - 1].showUs) - (readings[i].hostUs - readings[i - 1].hostUs);
        largestJumpMs = std::max(largestJumpMs, step / 1000.0);
        largestHoldMs = std::max(largestHoldMs, -step / 1000.0);
      }
    }
    // Slew: how much faster than the host the show runs over one second
    // (catching up; holds slow it and are counted as holds).
    double largestSlew = 0.0;
    for (std::size_t i = 0, j = 0; i < readings.size(); ++i) {
      while (j < readings.size() && readings[j].hostUs - readings[i].hostUs < 1e6) ++j;
      if (j >= readings.size()) break;
      const double host = readings[j].hostUs - readings[i].hostUs;
      const double show = readings[j].showUs - readings[i].showUs;
      if (readings[i].showUs - counterAtZeroUs > 0.0) largestSlew = std::max(largestSlew, (show - host) / host * 1000.0);
    }
    std::vector<double> magnitudes;
    for (double o : offsetsMs) magnitudes.push_back(std::fabs(o));
    std::sort(magnitudes.begin(), magnitudes.end());
    const double p99Ms = magnitudes.empty() ? 0.0 : magnitudes[magnitudes.size() * 99 / 100];
    state.counters["offset_p99_abs_ms"] = p99Ms;
    std::vector<double> sorted = offsetsMs;
    std::sort(sorted.begin(), sorted.end());
    const double medianMs = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    std::printf("live sync over 20 s (%zu readings): offset median %+.2f ms, worst %+.2f ms, p99 |offset| %.2f ms; "
                "largest slew %.2f ms/s; largest step between readings %.2f ms forward, %.2f ms held\n",
                offsetsMs.size(), medianMs, worstMs, p99Ms, largestSlew, largestJumpMs, largestHoldMs);
    state.counters["offset_median_ms"] = medianMs;
    state.counters["offset_worst_ms"] = worstMs;
    state.counters["largest_slew_ms_per_s"] = largestSlew;
    state.counters["largest_jump_ms"] = largestJumpMs;
    state.counters["largest_hold_ms"] = largestHoldMs;
  }
}
BENCHMARK(BM_LiveSyncOverTwentySeconds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
