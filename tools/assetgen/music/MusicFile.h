// The finished soundtrack file: render, master, encode, and check the
// encoding's peak level. Shared by the content generator and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/music/Soundtrack.h"

namespace music {

// The highest true peak the decoded file may reach: below the -1 dBTP that
// players and the tests ask for, with some room.
constexpr double kMaxDecodedTruePeakDb = -1.5;

struct MusicFile {
  Soundtrack track;          // the mastered PCM that was encoded
  std::vector<uint8_t> mp3;  // the bytes of music.mp3
  double decodedTruePeakDb;  // of the file as libmpg123 decodes it
};

// False on failure, with a message in `error`.
bool BuildMusicFile(MusicFile& out, std::string& error);

}  // namespace music
