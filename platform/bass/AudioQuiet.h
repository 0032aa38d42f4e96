// The sound libraries underneath SDL print their own complaints (ALSA lists
// every card it could not open); the stand-in says in one line what matters.
#pragma once

namespace bass {

// Silences ALSA's error printer and asks SDL and libpulse not to log. Safe to
// call more than once.
void QuietAudioLibraries();

}  // namespace bass
