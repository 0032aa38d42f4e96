// MP3 decoding the way the player does it: libmpg123 with its default flags
// (gapless on), every rate allowed, reading through replaced I/O and seeking
// to sample 0 before the first read, as SDL2_mixer's mpg123 music backend
// does. SDL2_mixer lets mpg123 pick the encoding (16-bit, in practice); here
// it is float, the same samples before rounding, so analysis sees any
// overshoot instead of a clipped 16-bit value.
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

// False on failure, with a message in `error`; never throws. With
// `maxSeconds` above 0, a stream that decodes to more than that is refused
// before its samples fill memory.
bool DecodeMp3(const std::vector<uint8_t>& file, DecodedMp3& out, std::string& error, double maxSeconds = 0);

}  // namespace music
