// Real exports run as a person runs them, read back with ffprobe and ffmpeg:
// what the file holds (frames, size, rate, codecs, duration), the sound lined
// up with the picture (the white flash at 44900 ms against the music's hit,
// the encoder's priming samples dropped), a PNG sequence that is the same on
// every run, a Ctrl-C that leaves a playable file, and a missing ffmpeg.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tools/capture/FrameRate.h"
#include "tools/capture/SoundtrackPcm.h"
#include "tests/support/ToolRun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const FrameRate kNtsc{60000, 1001};
constexpr double kFrameMs = 1001.0 / 60.0;

std::string Capture(const std::string& arguments) { return "'" TESSARY_CAPTURE_BINARY "' " + arguments; }

fs::path Scratch(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("tessary-export-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ffprobe's key=value lines for one stream ("v:0", "a:0").
std::map<std::string, std::string> Probe(const fs::path& video, const char* stream) {
  const ToolRun r = RunCommand("ffprobe -v error -select_streams " + std::string(stream) +
                               " -show_entries stream=codec_name,width,height,pix_fmt,r_frame_rate,start_time,"
                               "duration,nb_frames,sample_rate,channels,bit_rate -of default=nw=1 '" +
                               video.string() + "'");
  std::map<std::string, std::string> out;
  size_t start = 0;
  while (start < r.output.size()) {
    const size_t end = r.output.find('\n', start);
    const std::string line = r.output.substr(start, end - start);
    const size_t eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

double Number(const std::map<std::string, std::string>& probe, const char* key) {
  const auto it = probe.find(key);
  return it == probe.end() ? std::nan("") : std::atof(it->second.c_str());
}

// Mean brightness of every decoded frame.
std::vector<double> FrameBrightness(const fs::path& video, const fs::path& scratch, int width, int height) {
  const fs::path gray = scratch / "frames.gray";
  RunCommand("ffmpeg -v error -y -i '" + video.string() + "' -f rawvideo -pix_fmt gray '" + gray.string() + "'");
  const std::vector<char> bytes = ReadAll(gray);
  const size_t size = static_cast<size_t>(width) * height;
  std::vector<double> means;
  for (size_t f = 0; f + size <= bytes.size(); f += size) {
    double sum = 0.0;
    for (size_t i = 0; i < size; ++i) sum += static_cast<unsigned char>(bytes[f + i]);
    means.push_back(sum / static_cast<double>(size));
  }
  return means;
}

// The decoded sound of the file, mixed to mono at 44.1 kHz.
std::vector<float> DecodedSound(const fs::path& video, const fs::path& scratch) {
  const fs::path pcm = scratch / "sound.f32";
  RunCommand("ffmpeg -v error -y -i '" + video.string() + "' -f f32le -ac 1 -ar 44100 '" + pcm.string() + "'");
  const std::vector<char> bytes = ReadAll(pcm);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * sizeof(float)),
            reinterpret_cast<char*>(samples.data()));
  return samples;
}

// The millisecond where the sound rises the most: the energy of the 20 ms
// after it against the 100 ms before it. A big hit after a held breath is
// the largest such rise; the loud bars after it are not.
double OnsetMs(const std::vector<float>& samples) {
  constexpr size_t kWindow = 44;  // about 1 ms
  std::vector<double> energy;
  for (size_t i = 0; i + kWindow <= samples.size(); i += kWindow) {
    double e = 0.0;
    for (size_t k = 0; k < kWindow; ++k) e += static_cast<double>(samples[i + k]) * samples[i + k];
    energy.push_back(e);
  }
  constexpr size_t kBefore = 100;
  constexpr size_t kAfter = 20;
  double bestRise = 0.0;
  size_t onset = 0;
  for (size_t w = kBefore; w + kAfter <= energy.size(); ++w) {
    double before = 0.0;
    double after = 0.0;
    for (size_t k = w - kBefore; k < w; ++k) before += energy[k];
    for (size_t k = w; k < w + kAfter; ++k) after += energy[k];
    const double rise = (after / kAfter) / (before / kBefore + 1e-9);
    if (rise > bestRise) {
      bestRise = rise;
      onset = w;
    }
  }
  return static_cast<double>(onset * kWindow) * 1000.0 / 44100.0;
}

// 44400 to 45400 ms at 60000/1001: frames 2662 (44411.4 ms) to 2721, 60 in all.
// One export, read back three ways.
TEST(ShortExport, IsWhatWasAskedForAndSoundsWithThePicture) {
  if (std::system("ffprobe -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffprobe";
  constexpr std::int64_t kFirstFrame = 2662;
  constexpr int kFrames = 60;
  const fs::path scratch = Scratch("short");
  const fs::path video = scratch / "flash at 44900.mp4";  // a name with spaces goes through as it is
  const ToolRun run = RunCommand(Capture("--width 320 --height 180 --fps 60000/1001 --from 44400 --to 45400 "
                                         "--lead-in-fps 2 --video '" + video.string() + "' --out '" +
                                         scratch.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(scratch / "seq_000000.png"));  // the frames went into the video

  {
    SCOPED_TRACE("frames, size, rate, codecs and duration");
    const auto v = Probe(video, "v:0");
    EXPECT_EQ(v.at("codec_name"), "h264");
    EXPECT_EQ(v.at("pix_fmt"), "yuv420p");
    EXPECT_EQ(v.at("width"), "320");
    EXPECT_EQ(v.at("height"), "180");
    EXPECT_EQ(v.at("r_frame_rate"), "60000/1001");
    EXPECT_EQ(v.at("nb_frames"), std::to_string(kFrames));
    EXPECT_NEAR(Number(v, "start_time"), 0.0, 1e-6);
    EXPECT_NEAR(Number(v, "duration"), kFrames * 1001.0 / 60000.0, 1e-3);

    const auto a = Probe(video, "a:0");
    EXPECT_EQ(a.at("codec_name"), "aac");
    EXPECT_EQ(a.at("sample_rate"), "44100");
    EXPECT_EQ(a.at("channels"), "2");
    EXPECT_NEAR(Number(a, "bit_rate"), 192000.0, 12000.0);
    // The priming samples are in the edit list: the sound starts with frame 0.
    EXPECT_NEAR(Number(a, "start_time"), 0.0, 1e-6);
    EXPECT_NEAR(Number(a, "duration"), kFrames * 1001.0 / 60000.0, 2e-3);
  }

  const std::vector<float> sound = DecodedSound(video, scratch);
  {
    SCOPED_TRACE("the white flash and the music's hit at most one frame apart");
    const std::vector<double> brightness = FrameBrightness(video, scratch, 320, 180);
    ASSERT_EQ(brightness.size(), static_cast<size_t>(kFrames));
    // The flash: the frame that turns white after a darker one.
    int flash = -1;
    for (int i = 1; i < kFrames; ++i) {
      if (brightness[i] > 200.0 && brightness[i - 1] < 150.0) flash = i;
    }
    ASSERT_GE(flash, 0) << "no white flash in the export";
    const double flashMs = static_cast<double>(FrameTimeUs(kNtsc, kFirstFrame + flash)) / 1000.0;
    EXPECT_GE(flashMs, 44900.0);  // the first frame of the show at or after 44900
    EXPECT_LT(flashMs, 44900.0 + kFrameMs);
    const double onsetMs = static_cast<double>(FrameTimeUs(kNtsc, kFirstFrame)) / 1000.0 + OnsetMs(sound);
    EXPECT_LE(std::abs(onsetMs - flashMs), kFrameMs) << "flash at " << flashMs << " ms, hit at " << onsetMs << " ms";
  }
  {
    SCOPED_TRACE("the sound is the soundtrack from the first frame's sample on");
    // The decoded AAC against the decoded MP3: the best match is at no shift,
    // so neither the MP3's nor the AAC encoder's delay moved the sound.
    SoundtrackPcm soundtrack;
    std::string error;
    ASSERT_TRUE(soundtrack.Load("data/music.mp3", error)) << error;
    const std::int64_t first = FrameStartSample(kNtsc, kFirstFrame, 44100);
    constexpr int kSpan = 16384;
    constexpr int kMaxLag = 2048;
    std::vector<float> source;
    soundtrack.Interleaved(first, kSpan + 2 * kMaxLag, source);
    ASSERT_GE(sound.size(), static_cast<size_t>(kSpan + 2 * kMaxLag));
    int bestLag = 0;
    double best = -1e300;
    for (int lag = -kMaxLag; lag <= kMaxLag; ++lag) {
      // sound[i] against source[i + lag]
      double sum = 0.0;
      for (int i = kMaxLag; i < kMaxLag + kSpan; ++i) {
        const size_t s = static_cast<size_t>(i + lag) * 2;
        sum += static_cast<double>(sound[static_cast<size_t>(i)]) * 0.5 * (source[s] + source[s + 1]);
      }
      if (sum > best) {
        best = sum;
        bestLag = lag;
      }
    }
    EXPECT_LE(std::abs(bestLag), 1) << "the exported sound is shifted by " << bestLag << " samples";
  }
  fs::remove_all(scratch);
}

TEST(PngSequenceExport, IsTheSameOnEveryRun) {
  const fs::path scratch = Scratch("png");
  const std::string args = "--width 160 --height 90 --fps 60000/1001 --from 44850 --to 44950 --lead-in-fps 2 --out ";
  // The two runs side by side: each is a whole show up to the range.
  ToolRun first;
  std::thread other([&] { first = RunCommand(Capture(args + "'" + (scratch / "a").string() + "'")); });
  const ToolRun second = RunCommand(Capture(args + "'" + (scratch / "b").string() + "'"));
  other.join();
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;
  // 44850 to 44950 at 60000/1001: frames 2689 to 2694.
  for (int i = 0; i < 7; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "seq_%06d.png", i);
    if (i == 6) {
      EXPECT_FALSE(fs::exists(scratch / "a" / name));
      continue;
    }
    ASSERT_TRUE(fs::exists(scratch / "a" / name)) << name;
    EXPECT_EQ(ReadAll(scratch / "a" / name), ReadAll(scratch / "b" / name)) << name << " differs between runs";
  }
  fs::remove_all(scratch);
}

TEST(VideoExportStop, CtrlCLeavesAPlayableFileWithSoundAndPicture) {
  if (std::system("ffprobe -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ffprobe";
  const fs::path scratch = Scratch("stop");
  const fs::path video = scratch / "stopped.mp4";
  const std::string binary = TESSARY_CAPTURE_BINARY;
  std::vector<std::string> args = {binary, "--width", "160", "--height", "90", "--from", "0", "--to", "60000",
                                   "--video", video.string(), "--out", scratch.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  ASSERT_EQ(posix_spawn(&child, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  // Once ffmpeg has begun the file, a little later, interrupt as a terminal would.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  std::error_code ec;
  while (std::chrono::steady_clock::now() < deadline && !(fs::exists(video) && fs::file_size(video, ec) > 0)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);  // stopped on request, not finished

  const auto v = Probe(video, "v:0");
  const auto a = Probe(video, "a:0");
  ASSERT_EQ(v.count("nb_frames"), 1u) << "no playable video";
  const double frames = Number(v, "nb_frames");
  EXPECT_GT(frames, 0.0);
  EXPECT_LT(frames, 3601.0);
  // The sound ends with the picture, within the writer's lead of 2048 samples.
  EXPECT_NEAR(Number(a, "duration"), Number(v, "duration"), 0.05);
  fs::remove_all(scratch);
}

TEST(VideoExportStart, MissingFfmpegIsAClearErrorBeforeAnyWork) {
  const fs::path scratch = Scratch("noffmpeg");
  const fs::path out = scratch / "never made";
  const ToolRun r = RunCommand("PATH='" + scratch.string() + "' " +
                               Capture("--from 0 --to 100 --video '" + (scratch / "v.mp4").string() + "' --out '" +
                                       out.string() + "'"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("ffmpeg was not found"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(out));  // nothing was started
  EXPECT_FALSE(fs::exists(scratch / "v.mp4"));
  fs::remove_all(scratch);
}

}  // namespace
