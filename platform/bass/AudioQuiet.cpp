#include "platform/bass/AudioQuiet.h"

#include <alsa/asoundlib.h>
#include <SDL2/SDL.h>

#include <cstdlib>

namespace bass {

namespace {
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietAudioLibraries() {
  // SDL opens the same libasound.so.2 at run time, so this handler is the one
  // its ALSA backend reaches.
  snd_lib_error_set_handler(IgnoreAlsaError);
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_LOG_PRIORITY_CRITICAL);
  // libpulse logs to standard error at "error" and above unless told; a
  // user's own setting wins.
  setenv("PULSE_LOG", "0", 0);
}

}  // namespace bass
