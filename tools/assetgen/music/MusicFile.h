// The finished soundtrack file: render, then encode. Shared by the content
// generator and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/music/Soundtrack.h"

namespace music {

struct MusicFile {
  Soundtrack track;          // the mastered PCM that was encoded
  std::vector<uint8_t> mp3;  // the bytes of music.mp3
};

// False on failure, with a message in `error`.
bool BuildMusicFile(MusicFile& out, std::string& error);

}  // namespace music
