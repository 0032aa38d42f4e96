// The "music" content family: writes music.mp3, and on --spectrogram FILE a
// review picture of what the player will decode.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tools/assetgen/Registry.h"
#include "tools/assetgen/music/Mp3Decoder.h"
#include "tools/assetgen/music/MusicFile.h"
#include "tools/assetgen/music/Spectrogram.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Write beside the target and rename, so a reader never sees half a file
  // (and two builds writing at once never share a temporary).
  std::string temp = path + ".tmp." + std::to_string(getpid());
  {
    // The inner scope closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

// Builds the whole file in memory before touching outDir, so a failed build leaves an earlier
// music.mp3 as it was.
bool Generate(const std::string& outDir) {
  auto start = std::chrono::steady_clock::now();
  music::MusicFile file;
  std::string error;
  if (!music::BuildMusicFile(file, error)) {
    std::fprintf(stderr, "music: %s\n", error.c_str());
    return false;
  }
  std::error_code ec;
  // ec is not examined: if the directory cannot be made, the write below fails and reports the
  // path.
  std::filesystem::create_directories(outDir, ec);
  std::string path = outDir + "/music.mp3";
  if (!WriteFile(path, file.mp3)) {
    std::fprintf(stderr, "music: cannot write %s\n", path.c_str());
    return false;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("music: %s, %zu bytes, %.1f LUFS, true peak %.2f dBTP decoded (limiter at %.1f dB), %.1f s to generate\n",
              path.c_str(), file.mp3.size(), file.track.loudness.integratedLufs, file.decodedTruePeakDb,
              file.track.ceilingDb, seconds);
  return true;
}

// Returns 0 for an option that is not this family's, 1 when the picture was written and -1 on
// failure. It builds the track afresh and does not need Generate to have run.
int Option(const std::string& option, const std::string& value, const std::string&) {
  if (option != "--spectrogram") return 0;
  music::MusicFile file;
  music::DecodedMp3 decoded;
  std::string error;
  // The steps stop at the first failure, so `error` holds that step's message. The picture is
  // drawn from the decoded MP3 rather than the mastered samples, so it includes what the encoding
  // changed.
  if (!music::BuildMusicFile(file, error) || !music::DecodeMp3(file.mp3, decoded, error) ||
      !music::WriteSpectrogram(decoded.pcm, value, error)) {
    std::fprintf(stderr, "music: %s\n", error.c_str());
    return -1;
  }
  std::printf("music: spectrogram of the decoded track in %s\n", value.c_str());
  return 1;
}

// Registration happens as a side effect of initialising this constant, during static
// initialisation; nothing here reads its value.
const bool registered = assetgen::RegisterFamily({"music", Generate, Option});

}  // namespace
