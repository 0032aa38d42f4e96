// The soundtrack as the exporter muxes it: data/music.mp3 decoded the way the
// player decodes it (libmpg123, gapless), so its sample 0 is the show's time
// 0, handed out as interleaved 32-bit float stereo for any span of samples.
// Spans past the end of the music are silence: the video always gets exactly
// the sound of the frames it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/music/Mp3Decoder.h"

class SoundtrackPcm {
 public:
  // False with a one-line reason in `error` when the file cannot be read or
  // decoded.
  bool Load(const std::string& path, std::string& error);

  long SampleRate() const { return decoded_.rate; }
  std::int64_t Samples() const { return static_cast<std::int64_t>(decoded_.pcm.Frames()); }

  // Samples [first, first + count) as L, R, L, R, ...; silence outside the file.
  void Interleaved(std::int64_t first, std::int64_t count, std::vector<float>& out) const;

 private:
  music::DecodedMp3 decoded_;
};
