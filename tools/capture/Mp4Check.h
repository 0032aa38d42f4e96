// Whether an MP4 that ffmpeg wrote can be played: its top-level boxes hold
// an index ('moov') and media data ('mdat') and end exactly at the end of the
// file. A file cut short by a full disk or a killed encoder fails this.
#pragma once

#include <string>

// False with the reason ("no index (moov box)", "cut short", ...) in `why`.
bool Mp4IsPlayable(const std::string& path, std::string& why);
