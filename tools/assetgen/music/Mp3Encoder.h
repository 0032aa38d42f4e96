// MP3 encoding through libmp3lame: constant bit rate with the LAME/Info tag
// in the first frame, which carries the encoder delay and the padding so a
// gapless decoder (libmpg123, under SDL2_mixer) returns exactly the input
// samples: the first decoded sample is the first rendered one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/music/Dsp.h"

namespace music {

constexpr int kBitrateKbps = 256;

// Empty on failure, after a message in `error`.
std::vector<uint8_t> EncodeMp3(const StereoBuffer& pcm, std::string& error);

}  // namespace music
