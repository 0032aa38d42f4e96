// The show's soundtrack as the player decodes it, loaded once per test
// process: data/music.mp3 when the build has made it, otherwise generated
// in-process (what the build would have written).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/music/Mp3Decoder.h"

namespace music_test {

struct ShowTrack {
  std::string source;           // where the bytes came from
  std::vector<uint8_t> mp3;     // the file
  music::DecodedMp3 decoded;    // through libmpg123, gapless, as the player
};

// Fails the calling test (and returns null) when the file cannot be had.
const ShowTrack* LoadShowTrack();

// Mono mix of a decoded stereo buffer.
std::vector<float> Mono(const music::StereoBuffer& pcm);

}  // namespace music_test
