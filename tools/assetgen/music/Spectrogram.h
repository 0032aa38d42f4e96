// Review picture of the soundtrack: a log-frequency spectrogram of the whole
// track with the show's sync times and ramps marked, written as PNG (cairo).
#pragma once

#include <string>

#include "tools/assetgen/music/Dsp.h"

namespace music {

// False on failure, with a message in `error`.
bool WriteSpectrogram(const StereoBuffer& pcm, const std::string& path, std::string& error);

}  // namespace music
