// Whether bytes hold MPEG audio that SDL_mixer's decoder will take, found out
// with a quiet decoder of our own: the decoder underneath SDL_mixer prints its
// own complaints about junk, and the stand-in says what matters in one line.
#pragma once

#include <string>
#include <vector>

namespace bass {

// True when a frame of MPEG audio (after any tag) is found within the first
// few megabytes; else false with `reason` in words.
bool ProbeMp3(const std::vector<unsigned char>& bytes, std::string& reason);

}  // namespace bass
