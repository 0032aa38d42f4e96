// Review picture of the soundtrack: a log-frequency spectrogram of the whole
// track with the show's sync times and ramps marked, written as PNG (cairo).
#pragma once

#include <string>

#include "tools/assetgen/music/Dsp.h"

namespace music {

// False on failure, with a message in `error`. `startMs` is the show time of
// the buffer's first frame (for the marks); the whole track reads well at
// 20 pixels a second, an excerpt at a few hundred.
bool WriteSpectrogram(const StereoBuffer& pcm, const std::string& path, std::string& error, double startMs = 0.0,
                      int pixelsPerSecond = 20);

}  // namespace music
