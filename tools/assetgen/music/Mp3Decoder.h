// MP3 decoding the way the player does it: libmpg123 with its default flags
// (gapless on), every rate and encoding allowed, reading through replaced I/O
// and seeking to sample 0 before the first read, as SDL2_mixer's mpg123 music
// backend does. Samples come out as float for analysis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/music/Dsp.h"

namespace music {

struct DecodedMp3 {
  StereoBuffer pcm;
  long rate = 0;
  int channels = 0;
};

// False on failure, with a message in `error`.
bool DecodeMp3(const std::vector<uint8_t>& file, DecodedMp3& out, std::string& error);

}  // namespace music
